#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "ide/core/CPage.h"
#include "ide/model/CLink.h"
#include "ide/model/CModelPage.h"
#include "ide/ui/ModelCanvasWidget.h"
#include "ide/ui/ModelTabCommands.h"
#include "ide/ui/ModelTabView.h"
#include "ide/ui/PropertyGridWidget.h"
#include "ide/ui/TMainForm.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/ide/TestCompilerTexts.h"
#include "tests/platform/TempDir.h"

namespace vqz::ide {
namespace {

class ModelTab : public ::testing::Test {
protected:
    ModelTab() {
        form.resize(1000, 700);
        form.show();
    }
    template <typename T>
    T* Find(const QString& name) const {
        return form.findChild<T*>(name);
    }
    CModelPage& Tab() const { return static_cast<CModelPage&>(*page.Model()); }
    // A message action linked to an end action; an undo goes back to before the link.
    CLink& PlayLinkedToEnd() const {
        CModel& m = Tab().Model();
        CAction& play = m.AddAction(100, 40, akPlayMessage);
        CAction& end = m.AddAction(300, 40, akHangOff);
        Tab().Changed();
        play.Outputs()[0]->Connect(&end);
        return *play.Outputs()[0];
    }
    QWidget* PaintBox() const { return Find<QWidget>(QStringLiteral("IMA%1_%2").arg(page.Number()).arg(Tab().TabIndex())); }

    test::TempDir tmp;
    ScriptedPrompts prompts;
    TMainForm form{prompts, test::CompilerTexts(), QString::fromStdString(tmp.file("flowsmith"))};
    CPage& page = form.NewDocument(QString::fromStdString(tmp.file("Greeting")), dkModel);
};

TEST_F(ModelTab, BuildsItsNamedControlsAndEditsTheModelWithTheMouse) {
    const QString suffix = QStringLiteral("%1_%2").arg(page.Number()).arg(Tab().TabIndex());
    for (const char* prefix : {"LEFT_PC", "SPLITTER", "LEFT_COMPONENTS", "LEFT_PARAMETERS", "TREE", "SETTINTS", "SBX",
                               "PNL", "IMA"})
        EXPECT_NE(Find<QWidget>(QString::fromLatin1(prefix) + suffix), nullptr) << prefix;
    auto* palette = Find<QTreeWidget>("TREE" + suffix);
    ASSERT_EQ(palette->topLevelItemCount(), 6);
    EXPECT_EQ(palette->topLevelItem(0)->text(0), QString::fromUtf8("Указатель"));
    auto* view = Find<ModelTabView>("MODEL" + suffix);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Tab().View(), &view->Canvas());

    // Choose "Условие" in the palette and click on the canvas.
    QTreeWidgetItem* condition = palette->topLevelItem(4);
    QTest::mouseClick(palette->viewport(), Qt::LeftButton, {}, palette->visualItemRect(condition).center());
    EXPECT_EQ(form.Ide().CurrentTool, 5);
    QTest::mouseClick(PaintBox(), Qt::LeftButton, {}, QPoint(200, 120));
    ASSERT_EQ(Tab().Model().Actions().size(), 2u);
    CAction& placed = *Tab().Model().Actions().back();
    EXPECT_EQ(QPoint(placed.Left(), placed.Top()), QPoint(188, 120));
    EXPECT_EQ(form.Ide().CurrentTool, 0);
    EXPECT_TRUE(palette->selectedItems().isEmpty());
    EXPECT_TRUE(Tab().IsModified());
    // The picture shows it: its icon is not blank.
    const QImage shot = PaintBox()->grab().toImage();
    EXPECT_NE(shot.pixelColor(placed.IconRect().center()), QColor(Qt::white));

    // A double click on its icon shows its properties on the properties page.
    QTest::mouseDClick(PaintBox(), Qt::LeftButton, {}, placed.IconRect().center());
    EXPECT_EQ(view->LeftPages()->currentIndex(), 1);
    PropertyGridWidget* grid = view->Grid();
    ASSERT_EQ(grid->rowCount(), 6 + static_cast<int>(placed.Parameters().size()));
    EXPECT_EQ(grid->item(1, 1)->text(), "IF");

    // Typing a name into the grid renames the action at once; the edit marks the tab and takes
    // one undo copy, before its first keystroke changes anything.
    Tab().ClearUndo();
    grid->setFocus();
    grid->setCurrentCell(2, 1);
    grid->editItem(grid->item(2, 1));
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    const QString placedName = placed.Name();
    editor->selectAll();
    QTest::keyClicks(editor, "Choice");
    EXPECT_EQ(placed.Name(), "Choice");
    EXPECT_TRUE(Tab().IsModified());
    ASSERT_EQ(Tab().History().Size(), 1u);
    EXPECT_EQ(Tab().History().Snapshot(0).Actions().back()->Name(), placedName);

    // A right press on the empty canvas chooses the model's menu; the undo command goes back.
    QTest::mousePress(PaintBox(), Qt::RightButton, {}, QPoint(500, 400));
    EXPECT_EQ(view->Editor().Menu(), pmModel);
    QTest::mouseRelease(PaintBox(), Qt::RightButton, {}, QPoint(500, 400));
    QApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

TEST_F(ModelTab, AVoiceFileChoiceThatIsCancelledLeavesTheFileName) {
    auto* view = form.findChild<ModelTabView*>();
    CAction& play = Tab().Model().AddAction(100, 100, akPlayMessage);
    play.Parameter(0)->value = "old.wav";
    view->ShowProperties(&play, true);
    PropertyGridWidget* grid = view->Grid();
    int recordings = 0;
    grid->RecordWave = [&](const QPoint&) -> std::optional<QString> {
        ++recordings;
        return std::nullopt;
    };
    grid->setFocus();
    grid->setCurrentCell(6, 1);
    grid->editItem(grid->item(6, 1));
    auto* combo = grid->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(recordings, 1);
    EXPECT_EQ(play.Parameters()[0].value, "old.wav");
    EXPECT_EQ(grid->item(6, 1)->text(), "old.wav");
}

// A voice file typed into the cell is kept whether the edit ends with Enter or with Tab.
TEST_F(ModelTab, AVoiceFileTypedIntoTheCellIsKeptByEnterAndByTab) {
    auto* view = form.findChild<ModelTabView*>();
    CAction& play = Tab().Model().AddAction(100, 100, akPlayMessage);
    PropertyGridWidget* grid = view->Grid();
    form.show();
    for (const auto& [key, file] : {std::pair(Qt::Key_Return, "typed.wav"), std::pair(Qt::Key_Tab, "tabbed.wav")}) {
        SCOPED_TRACE(file);
        view->ShowProperties(&play, true);
        grid->setFocus();
        grid->setCurrentCell(6, 1);
        grid->editItem(grid->item(6, 1));
        auto* combo = grid->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), file);
        QTest::keyClick(combo->lineEdit(), key);
        QTest::qWait(50);
        EXPECT_EQ(play.Parameters()[0].value, file);
        EXPECT_EQ(grid->item(6, 1)->text(), file);
    }
}

TEST_F(ModelTab, TheCanvasGrowsToHoldEveryAction) {
    auto* view = form.findChild<ModelTabView*>();
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    const QSize viewport = view->ViewportSize();
    EXPECT_EQ(view->Canvas().Size(), viewport - QSize(4, 4));
    CAction& far = Tab().Model().AddAction(1500, 900, akHangOff);
    EXPECT_TRUE(view->Canvas().FitCanvas());
    EXPECT_EQ(view->Canvas().Size(), QSize(far.Left() + far.Width(), far.Top() + far.Height()));
    EXPECT_EQ(view->PaintBox()->size(), view->Canvas().Size());
}

TEST_F(ModelTab, ThePointAndLinkCommandsLeaveALinkThatWentAwayAlone) {
    auto* view = form.findChild<ModelTabView*>();
    ASSERT_NE(view, nullptr);
    CModel& m = Tab().Model();
    CLink* link = &PlayLinkedToEnd();
    link->SetPoints({link->Points().front(), QPoint(200, 100), QPoint(250, 100), link->Points().back()});
    ModelTabCommands commands(Tab(), *view);
    CModelEditor& editor = view->Editor();

    // The bend point that a press took: deleting it lets the selection of the next one follow.
    m.SelectPoint(link, 2);
    editor.TakeLink(CModel::RefOf(*link), 1);
    commands.DeleteEditedPoint();
    ASSERT_EQ(link->Points().size(), 3u);
    EXPECT_EQ(link->Points()[1], QPoint(250, 100));
    ASSERT_EQ(m.SelectedPoints().size(), 1u);
    EXPECT_EQ(m.SelectedPoints()[0].index, 1);

    // The port of a right press, then undoing the point's removal and the link brings back the
    // model from before the link: the commands have no link to act on.
    m.ClearSelection();
    editor.TakeLink(CModel::RefOf(*link));
    EXPECT_TRUE(commands.CanClearEditedLink());
    Tab().Undo();
    Tab().Undo();
    EXPECT_FALSE(commands.CanClearEditedLink());
    commands.ClearEditedLink();
    commands.DeleteEditedPoint();
    ASSERT_EQ(m.Actions().size(), 3u);
    EXPECT_FALSE(m.Actions()[1]->Outputs()[0]->Connected());
    EXPECT_TRUE(m.Actions()[2]->Predecessors().empty());
}

// Removing a bend point and clearing a link are edits: each marks the tab, so closing asks to
// save, and each is one undo step.
TEST_F(ModelTab, ThePointAndLinkCommandsMarkTheTabAndUndoInOneStep) {
    auto* view = form.findChild<ModelTabView*>();
    ASSERT_NE(view, nullptr);
    CModel& m = Tab().Model();
    CLink* link = &PlayLinkedToEnd();
    link->SetPoints({link->Points().front(), QPoint(200, 100), link->Points().back()});
    const std::size_t points = link->Points().size();
    Tab().SetModified(false);
    ModelTabCommands commands(Tab(), *view);
    CModelEditor& editor = view->Editor();

    editor.TakeLink(CModel::RefOf(*link), 1);
    commands.DeleteEditedPoint();
    EXPECT_EQ(m.Actions()[1]->Outputs()[0]->Points().size(), points - 1);
    EXPECT_TRUE(Tab().IsModified());
    Tab().Undo();
    EXPECT_EQ(m.Actions()[1]->Outputs()[0]->Points().size(), points);

    Tab().SetModified(false);
    editor.TakeLink(CModel::RefOf(*m.Actions()[1]->Outputs()[0]));
    ASSERT_TRUE(commands.CanClearEditedLink());
    commands.ClearEditedLink();
    EXPECT_FALSE(m.Actions()[1]->Outputs()[0]->Connected());
    EXPECT_TRUE(Tab().IsModified());
    Tab().Undo();
    EXPECT_TRUE(m.Actions()[1]->Outputs()[0]->Connected());
    EXPECT_EQ(m.Actions()[2]->Predecessors().size(), 1u);
}

TEST_F(ModelTab, AnUndoEmptiesTheGridThatShowedAnActionItTookAway) {
    auto* view = form.findChild<ModelTabView*>();
    ASSERT_NE(view, nullptr);
    for (const bool redo : {false, true}) {
        SCOPED_TRACE(redo);
        Tab().Model().AddAction(100, 40, akPlayMessage);
        Tab().Changed();
        if (redo) Tab().Undo();
        view->ShowProperties(Tab().Model().Actions().back().get(), true);
        ASSERT_NE(view->Grid()->Rows().Action(), nullptr);
        if (redo)
            Tab().Redo();
        else
            Tab().Undo();
        // No row may point into the actions that were replaced; an edit now changes nothing.
        EXPECT_EQ(view->Grid()->Rows().Action(), nullptr);
        EXPECT_EQ(view->Grid()->rowCount(), 2);
        EXPECT_EQ(view->Grid()->Rows().CellEdited(1, 2, "renamed"), std::nullopt);
    }
}

}  // namespace
}  // namespace vqz::ide
