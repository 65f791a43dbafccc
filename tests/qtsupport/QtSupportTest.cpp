/*
 * Tests for the Qt support pieces: CP1251 conversion and its refusal of characters the code page
 * cannot hold, turning pipe-separated file filters into Qt's form, GuardedCall and
 * GuardedApplication showing an escaped exception and going on, and Qt's own texts in Russian.
 * Every box goes through ScriptedPrompts, whose shown list the tests read for text and icon. Each
 * test that needs an application object builds its own from a one-element argv.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "platform/Cp1251.h"
#include "qtsupport/GuardedApplication.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtTranslations.h"
#include "qtsupport/ScriptedPrompts.h"

namespace vqz {
namespace {

TEST(QtCp1251, EveryByteRoundTripsThroughQString) {
    std::string all;
    // Every byte value from 0 to 255 must come back unchanged, so no two bytes share a character
    // and none is lost.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(ToCp1251(FromCp1251(all)), all);
    EXPECT_EQ(FromCp1251("\xCF\xF0\xE8\xE2\xE5\xF2"), QStringLiteral("Привет"));
}

TEST(QtCp1251, RefusesWhatTheCodePageCannotHold) {
    // The euro sign and the numero sign are in the code page, so nothing is reported.
    EXPECT_FALSE(FirstUnencodable(QStringLiteral("Привет, € №")).has_value());
    const QString text = QStringLiteral("ab中c");
    ASSERT_TRUE(FirstUnencodable(text).has_value());
    // 'a' and 'b' pass, so the first character reported is the one that cannot be encoded.
    EXPECT_EQ(*FirstUnencodable(text), U'中');
    EXPECT_THROW(ToCp1251(text), EncodingError);
    const char32_t emoji = 0x1F600;  // outside the basic plane: one character, not two halves
    EXPECT_EQ(*FirstUnencodable(QString::fromUcs4(&emoji, 1)), emoji);
    EXPECT_EQ(DescribeCharacter(U'中'), QStringLiteral("'中' (U+4E2D)"));
}

TEST(QtFileFilter, PipeFilterBecomesQtFilterList) {
    // A description that already names its patterns is kept as it is, and the pairs are joined
    // with ";;".
    EXPECT_EQ(QtFileFilter(QStringLiteral("Сценарий Merovan (*.mv)|*.mv|Модель Merovan (*.mmd)|*.mmd")),
              QStringLiteral("Сценарий Merovan (*.mv);;Модель Merovan (*.mmd)"));
    // Without patterns in the description, the semicolons become spaces and the patterns are added
    // in parentheses.
    EXPECT_EQ(QtFileFilter(QStringLiteral("Text|*.txt;*.log")), QStringLiteral("Text (*.txt *.log)"));
}

TEST(GuardedCall, ShowsWhatEscapesAHandlerAndGoesOn) {
    ScriptedPrompts prompts;
    // True when the callable returns normally, false when anything escapes it.
    EXPECT_TRUE(GuardedCall(prompts, [] {}));
    EXPECT_FALSE(GuardedCall(prompts, [] { throw std::runtime_error("Диск <b>полон</b>"); }));
    // A thrown value that is not an exception is caught too, and its box has empty text (checked
    // below).
    EXPECT_FALSE(GuardedCall(prompts, [] { throw 42; }));
    ASSERT_EQ(prompts.shown.size(), 2u);
    // The markup reaches the box as it was thrown.
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Диск <b>полон</b>"));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Error);
    EXPECT_EQ(prompts.shown[1].text, QString());
}

TEST(GuardedApplication, ShowsAnExceptionFromAnEventHandlerAndGoesOn) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    ScriptedPrompts prompts;
    GuardedApplication app(argc, argv, prompts);
    bool after = false;
    // The box for this throw must not end the loop: the second timer still runs and quits, so exec
    // returns 0.
    QTimer::singleShot(0, [] { throw std::runtime_error("boom"); });
    QTimer::singleShot(5, [&] {
        after = true;
        QCoreApplication::quit();
    });
    EXPECT_EQ(app.exec(), 0);
    EXPECT_TRUE(after);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "boom");
}

// A key handler that throws may sit inside another that still holds its widget: the box waits
// until the key's event has been handled; other events show theirs at once.
TEST(GuardedApplication, ShowsAnExceptionFromAKeyHandlerOnceTheKeyIsHandled) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    ScriptedPrompts prompts;
    GuardedApplication app(argc, argv, prompts);
    struct Throwing : QWidget {
        void keyPressEvent(QKeyEvent*) override { throw std::runtime_error("key"); }
        void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("mouse"); }
    } widget;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&widget, &key);
    // The key handler has thrown, but its box waits until events are processed again.
    EXPECT_TRUE(prompts.shown.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "key");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A mouse event's exception is shown at once, without processing events.
    QCoreApplication::sendEvent(&widget, &press);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].text, "mouse");
}

TEST(QtTranslations, QtsOwnButtonsAndDialogsSpeakRussian) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // A plain QApplication is enough here; only the translations are looked at.
    QApplication app(argc, argv);
    ASSERT_TRUE(LoadQtTranslations());
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Да"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Нет"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Открыть"));
    // Qt's own dialogs are translated too, not only the button box.
    QColorDialog colours;
    EXPECT_EQ(colours.windowTitle(), QStringLiteral("Выбор цвета"));
}

}  // namespace
}  // namespace vqz
