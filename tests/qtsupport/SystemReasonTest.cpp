/*
 * Checks that SystemReason turns an errno code into a QString: the twelve codes listed first must
 * give fixed texts, while EILSEQ and EXDEV must equal std::strerror, so a code outside the message
 * table falls through to the system's own wording.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "common/Language.h"
#include "qtsupport/SystemReason.h"
#include "tests/platform/TempDir.h"

namespace vqz {
namespace {

TEST(SystemReason, CommonReasonsComeFromTheMessageTableTheRestFromTheSystem) {
    test::TempDir folder;
    // The language is set up before any SystemReason call, with its ini path inside the temporary
    // folder.
    InitLanguage("Test", folder.file("language.ini"));
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {ENOENT, "Нет такого файла или каталога"},
        {EACCES, "Нет прав доступа"},
        {EPERM, "Операция не разрешена"},
        {EROFS, "Файловая система доступна только для чтения"},
        {ENOSPC, "На устройстве не осталось свободного места"},
        {ENAMETOOLONG, "Слишком длинное имя файла"},
        {EISDIR, "Это каталог"},
        {EMFILE, "Слишком много открытых файлов"},
        {ENFILE, "Слишком много открытых файлов в системе"},
        {ECONNREFUSED, "В соединении отказано"},
        {ECONNRESET, "Соединение сброшено другой стороной"},
        {ETIMEDOUT, "Время ожидания истекло"},
        {EILSEQ, std::strerror(EILSEQ)},
        {EXDEV, std::strerror(EXDEV)},
    };
    // The code is streamed into the failure message so that a mismatch names the errno that
    // failed.
    for (const auto& c : cases) EXPECT_EQ(SystemReason(c.code), QString::fromUtf8(c.text)) << c.code;
}

}  // namespace
}  // namespace vqz
