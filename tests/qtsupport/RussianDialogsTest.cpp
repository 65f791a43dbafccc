// The window programs' own look whatever the system is set to: Russian as the default locale and
// Qt's own texts in Russian (the test machine has no Russian locale installed), Qt's file dialog
// with Russian type names and dates, and boxes and dialogs as wide as their captions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTreeView>

#include "qtsupport/CaptionWidth.h"
#include "qtsupport/LivePrompts.h"
#include "qtsupport/QtTranslations.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/ModalCloser.h"

namespace vqz {
namespace {

struct RussianLook : ::testing::Test {
    ~RussianLook() override { QLocale::setDefault(QLocale::c()); }

    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
};

TEST_F(RussianLook, DatesAndQtsOwnTextsAreRussianWhateverTheSystemLocale) {
    ASSERT_NE(QLocale::system().language(), QLocale::Russian) << "the test means a system without Russian";
    ASSERT_TRUE(UseRussian());
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 14), QLocale::ShortFormat), "14.12.2026");
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 14), "d MMMM yyyy"), QString::fromUtf8("14 декабря 2026"));
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QString::fromUtf8("&Да"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Отмена"));
    // The type names of Qt's file lists.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QString::fromUtf8("Папка"));
}

// The folder dialog of the live prompts lists a folder's subfolder and file with Russian type,
// size and date, not the system's, in columns wide enough for them: the date keeps its year, the type its middle.
TEST_F(RussianLook, TheFileDialogListsTypesSizesAndDatesInRussian) {
    ASSERT_TRUE(UseRussian());
    test::TempDir tmp;
    QDir(QString::fromStdString(tmp.path())).mkdir("Проекты");
    QFile file(QString::fromStdString(tmp.file("prompt.wav")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    file.close();

    struct Row {
        QString type, size, date;
    };
    std::map<QString, Row> rows;
    // Qt's file dialog keeps its column widths among the user's settings: the test starts with none.
    test::TempDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings.path()));
    std::map<int, std::pair<int, int>> widths;  // of the size, type and date columns: as shown, as needed
    int looks = 0, unseen = 0;
    test::ModalCloser closer([&rows, &widths, &looks, &unseen](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (!dialog) return true;
        auto* view = dialog->findChild<QTreeView*>("treeView");
        if (!view || !view->model()) return true;
        const QModelIndex root = view->rootIndex();
        if (view->model()->rowCount(root) < 2) return false;  // still reading the folder
        for (int r = 0; r < view->model()->rowCount(root); ++r) {
            const auto cell = [&](int column) { return view->model()->index(r, column, root).data().toString(); };
            rows[cell(0)] = {cell(2), cell(1), cell(3)};
        }
        // The columns are given a second (the closer's 50 ticks) to fit what they show, in sight.
        bool fit = true;
        for (const int column : {1, 2, 3}) {  // the widest text as the list draws it
            widths[column] = {view->header()->sectionSize(column),
                              static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column)};
            fit = fit && widths[column].first >= widths[column].second;
        }
        unseen = view->header()->length() - view->viewport()->width();  // beyond the list's right edge
        return (fit && unseen <= 0) || ++looks == 50;
    });
    LivePrompts prompts;
    EXPECT_EQ(prompts.OpenFileName("Открыть", QString::fromStdString(tmp.path()), "Wave (*.wav)|*.wav"), QString());
    ASSERT_EQ(closer.seen.size(), 1u);
    ASSERT_EQ(rows.count(QString::fromUtf8("Проекты")), 1u);
    ASSERT_EQ(rows.count("prompt.wav"), 1u);
    EXPECT_EQ(rows[QString::fromUtf8("Проекты")].type, QString::fromUtf8("Папка"));
    const QDateTime modified = QFileInfo(file).lastModified();
    EXPECT_EQ(rows["prompt.wav"].date, QLocale(QLocale::Russian).toString(modified, QLocale::ShortFormat));
    EXPECT_TRUE(rows["prompt.wav"].date.startsWith(modified.toString("dd.MM.yyyy"))) << rows["prompt.wav"].date.toStdString();
    EXPECT_EQ(rows["prompt.wav"].size, QString::fromUtf8("1,5 кБ"));
    for (const auto& [column, width] : widths) {
        EXPECT_GT(width.second, 0) << column;
        EXPECT_GE(width.first, width.second) << column;
    }
    EXPECT_LE(unseen, 0);  // the dialog grew to show them
}

// A box whose caption is longer than its text is as wide as the caption needs; a fixed-size
// dialog grows to a long caption and keeps its width for a short one.
TEST_F(RussianLook, BoxesAndDialogsAreAsWideAsTheirCaptions) {
    const QString caption = QString::fromUtf8("VQZ Flowsmith - Изменение имени сценария проекта...");
    test::ModalCloser closer;
    LivePrompts prompts;
    EXPECT_EQ(prompts.Message(caption, "Да?", PromptIcon::Question, PromptButtons::Ok), PromptAnswer::Ok);
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].caption, caption);
    QMessageBox probe;
    probe.setWindowTitle(caption);
    EXPECT_GE(closer.seen[0].width, CaptionWidth(probe));
    EXPECT_GT(CaptionWidth(probe), 300);

    for (const auto& [title, wide] : {std::pair(caption, true), std::pair(QString("Rec"), false)}) {
        QDialog dialog;
        dialog.setFixedSize(192, 89);
        dialog.setWindowTitle(title);
        FitCaption(dialog);
        EXPECT_EQ(dialog.width(), wide ? CaptionWidth(dialog) : 192) << title.toStdString();
        EXPECT_EQ(dialog.minimumWidth(), dialog.maximumWidth());
    }
}

}  // namespace
}  // namespace vqz
