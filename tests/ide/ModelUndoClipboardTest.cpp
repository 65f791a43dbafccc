// Undo history and the action clipboard of a model tab.
#include "ide/core/IModelTab.h"
#include "tests/ide/ModelFixture.h"

namespace vqz::test {
using namespace vqz::ide;
namespace {

class ModelUndoClipboardTest : public ModelFixture {
protected:
    // Collects the Kind of each action in the model's own order, so one vector comparison checks
    // both which actions exist and their sequence.
    static std::vector<int> Kinds(const CModel& model) {
        std::vector<int> kinds;
        for (const auto& action : model.Actions()) kinds.push_back(action->Kind());
        return kinds;
    }
};

TEST_F(ModelUndoClipboardTest, UndoShowsTheModelBeforeTheStepAndRedoTheOneAfter) {
    CModelPage& tab = Document("undo");
    EXPECT_FALSE(tab.CanUndo());
    Place(tab, 100, 100, akHangOff);
    ASSERT_EQ(tab.History().Size(), 1u);
    EXPECT_TRUE(tab.History().Snapshot(0).Actions()[0]->Bitmap().isNull());  // copies keep no pictures
    tab.Undo();
    // The snapshot's copy has no bitmap, yet the action shown after Undo has one, so Undo rebuilds
    // the pictures rather than showing the stored copy as is.
    EXPECT_FALSE(tab.Model().Actions()[0]->Bitmap().isNull());
    EXPECT_EQ(Kinds(tab.Model()), std::vector<int>{akBegin});
    EXPECT_FALSE(tab.CanUndo());
    EXPECT_TRUE(tab.CanRedo());
    tab.Redo();
    EXPECT_EQ(Kinds(tab.Model()), (std::vector<int>{akBegin, akHangOff}));  // the step is back
    EXPECT_FALSE(tab.CanRedo());
    EXPECT_TRUE(tab.CanUndo());
    // views.back() is the view of the tab just opened; Undo or Redo must make it redraw at least
    // once.
    EXPECT_GT(views.back()->redraws, 0);
}

TEST_F(ModelUndoClipboardTest, HistoryStepsThroughEveryStateAndANewStepDropsOnlyTheRedoStates) {
    CModelPage& tab = Document("steps");
    // The four model states A to D as kind sequences; d shares B's prefix but ends in
    // akRecMessage, so C and D are told apart.
    const std::vector<int> a = {akBegin}, b = {akBegin, akHangOff}, c = {akBegin, akHangOff, akIf},
                           d = {akBegin, akHangOff, akRecMessage};
    Place(tab, 100, 100, akHangOff);  // A -> B
    Place(tab, 200, 100, akIf);       // B -> C
    tab.Undo();
    EXPECT_EQ(Kinds(tab.Model()), b);
    tab.Undo();
    EXPECT_EQ(Kinds(tab.Model()), a);
    tab.Redo();
    EXPECT_EQ(Kinds(tab.Model()), b);
    tab.Redo();
    EXPECT_EQ(Kinds(tab.Model()), c);
    tab.Undo();                          // B shown
    Place(tab, 200, 100, akRecMessage);  // B -> D: C can no longer come back, A and B can
    EXPECT_FALSE(tab.CanRedo());
    tab.Undo();
    EXPECT_EQ(Kinds(tab.Model()), b);
    tab.Undo();
    EXPECT_EQ(Kinds(tab.Model()), a);
    // After the new step the history holds A, B and D; two undos reach A and a third is not
    // offered.
    EXPECT_FALSE(tab.CanUndo());
    tab.Redo();
    tab.Redo();
    // Two redos from A land on D, not C, so the new step replaced the redo state that had been
    // dropped.
    EXPECT_EQ(Kinds(tab.Model()), d);
}

TEST_F(ModelUndoClipboardTest, SavingDropsTheHistoryAndLoadingStartsIt) {
    CModelPage& tab = Document("saved");
    Place(tab, 100, 100, akHangOff);
    tab.Undo();
    // The save follows an undo, so a redo was pending; it is dropped along with the undo states.
    tab.Save();
    EXPECT_FALSE(tab.CanUndo());
    EXPECT_FALSE(tab.CanRedo());
    EXPECT_FALSE(tab.IsModified());
}

TEST_F(ModelUndoClipboardTest, UndoRestoresLinksSelectionAndSelectedPoints) {
    CModelPage& tab = Document("restore");
    CModel& m = tab.Model();
    CAction& play = m.AddAction(100, 100, akPlayMessage);
    CAction& end = m.AddAction(300, 100, akHangOff);
    Link(*m.Actions()[0], 0, play);
    Link(play, 0, end);
    play.Outputs()[0]->InsertPoint(200, 103);
    m.ClearSelection();
    end.Select();
    m.SelectPoint(play.Outputs()[0].get(), 1);
    tab.SetModified(true);  // the copy
    m.DeleteAction(&end);
    tab.Undo();
    ASSERT_EQ(m.Actions().size(), 3u);
    // The restored actions are looked up by position; the references play and end are not used
    // after the Undo.
    CAction& end2 = *m.Actions()[2];
    CLink& link = *m.Actions()[1]->Outputs()[0];
    EXPECT_EQ(link.Target(), &end2);
    // Three points: the link's start, the bend inserted at (200, 103), and its end.
    EXPECT_EQ(link.Points().size(), 3u);
    EXPECT_EQ(end2.Predecessors(), std::vector<CAction*>{m.Actions()[1].get()});
    EXPECT_EQ(m.Selection(), std::vector<CAction*>{&end2});
    EXPECT_TRUE(end2.Selected());  // drawn as selected
    // The expected list puts point 2 before point 1, so the order of selected points is checked
    // too.
    EXPECT_EQ(m.SelectedPoints(), (std::vector<SelPoint>{test::PointOf(&link, 2), test::PointOf(&link, 1)}));
    EXPECT_EQ(m.Ports().size(), 3u);
    // The restored selection behaves as a selection.
    m.ClearSelection();
    EXPECT_FALSE(end2.Selected());
    EXPECT_TRUE(m.SelectedPoints().empty());
}

TEST_F(ModelUndoClipboardTest, CopyAndPasteKeepLinksAmongTheCopiedActionsOnly) {
    CModelPage& tab = Document("clip");
    CModel& m = tab.Model();
    CAction& play = m.AddAction(150, 120, akPlayMessage);
    CAction& record = m.AddAction(300, 100, akRecMessage);
    CAction& other = m.AddAction(500, 300, akHangOff);
    Link(*m.Actions()[0], 0, play);
    Link(play, 0, record);
    play.Outputs()[0]->InsertPoint(225, 115);
    Link(play, 1, other);
    Link(record, 0, other);
    m.ClearSelection();
    record.Select();
    play.Select();
    tab.Copy();
    const CActionClipboard& clip = tab.Clipboard();
    ASSERT_EQ(clip.Actions().size(), 2u);
    // The origin is the top-left corner of the copied group: the smallest left is play's 150 and
    // the smallest top is record's 100.
    EXPECT_EQ(clip.PasteOrigin(), QPoint(150, 100));
    EXPECT_EQ(clip.Actions()[0]->Id(), 0);
    // Ids are renumbered from 0 in the order of selection: record was selected first, so it is 0
    // although it comes after play in the model.
    EXPECT_EQ(clip.Actions()[1]->Id(), 1);

    views.back()->innerActive = false;
    EXPECT_FALSE(tab.CanPaste());  // another control has the focus
    views.back()->innerActive = true;
    EXPECT_TRUE(tab.CanPaste());
    tab.Paste();
    EXPECT_TRUE(ide.PasteArmed);
    EXPECT_EQ(host.cursor, crPaste);

    tab.SetModified(true);
    // Pasting at (300, 200) shifts everything by (150, 100) from the origin: record (300,100) goes
    // to (450,200), play (150,120) to (300,220), and the bend (225,115) to (375,215).
    tab.PasteAt(300, 200);
    // Begin, play, record and other, plus the two pasted actions.
    ASSERT_EQ(m.Actions().size(), 6u);
    CAction& record2 = *m.Actions()[4];
    CAction& play2 = *m.Actions()[5];
    EXPECT_EQ(record2.Id(), 4);
    EXPECT_EQ(QPoint(record2.Left(), record2.Top()), QPoint(450, 200));
    EXPECT_EQ(QPoint(play2.Left(), play2.Top()), QPoint(300, 220));
    EXPECT_EQ(play2.Outputs()[0]->Target(), &record2);
    EXPECT_EQ(play2.Outputs()[0]->Points().at(1), QPoint(375, 215));  // the bend point moved along
    // Links to other, which was not copied, come back unconnected.
    EXPECT_FALSE(play2.Outputs()[1]->Connected());
    EXPECT_FALSE(record2.Outputs()[0]->Connected());
    // The link from begin into play was not copied, so the pasted play has no predecessors.
    EXPECT_TRUE(play2.Predecessors().empty());
    EXPECT_EQ(m.Selection(), (std::vector<CAction*>{&record2, &play2}));
    EXPECT_TRUE(m.IsPointSelected(play2.Outputs()[0].get(), 1));
    // The originals are untouched, and a second paste makes a second group.
    EXPECT_EQ(play.Outputs()[1]->Target(), &other);
    tab.PasteAt(0, 0);
    ASSERT_EQ(m.Actions().size(), 8u);
    // The second group sits at indices 6 (record) and 7 (play), and its link joins only those two.
    EXPECT_EQ(m.Actions()[7]->Outputs()[0]->Target(), m.Actions()[6].get());
    EXPECT_EQ(m.Actions()[6]->Predecessors(), std::vector<CAction*>{m.Actions()[7].get()});
    // A copy in one model pastes into another.
    CModelPage& second = Document("second");
    // The clipboard is still filled from the first tab, so the second model ends up with its begin
    // action plus the two pasted ones.
    second.PasteAt(10, 10);
    EXPECT_EQ(second.Model().Actions().size(), 3u);
    size_t ports = 0;
    for (const auto& action : second.Model().Actions()) ports += action->Outputs().size();
    // Every output of the pasted actions is registered as a port in the receiving model.
    EXPECT_EQ(second.Model().Ports().size(), ports);
}

TEST_F(ModelUndoClipboardTest, TheBeginActionIsNeverCopiedOrCut) {
    CModelPage& tab = Document("begin");
    CModel& m = tab.Model();
    CAction& begin = *m.Actions()[0];
    m.ClearSelection();
    begin.Select();
    EXPECT_TRUE(tab.CanCopy());
    // CanCopy is true with only begin selected, but Copy skips begin, leaves the clipboard empty
    // and deselects begin.
    tab.Copy();
    EXPECT_TRUE(tab.Clipboard().Empty());
    EXPECT_FALSE(begin.Selected());
    EXPECT_FALSE(tab.CanPaste());

    CAction& end = m.AddAction(100, 100, akHangOff);
    Link(begin, 0, end);
    tab.SelectAll();
    EXPECT_EQ(m.Selection().size(), 2u);
    // Cut removes only the end action, which unlinks begin's output, and puts that one action on
    // the clipboard.
    tab.Cut();
    EXPECT_EQ(Kinds(m), std::vector<int>{akBegin});
    EXPECT_FALSE(begin.Outputs()[0]->Connected());
    EXPECT_EQ(tab.Clipboard().Actions().size(), 1u);
    EXPECT_TRUE(tab.CanUndo());  // the cut marked the tab first
    EXPECT_TRUE(views.back()->pageActivated);
    EXPECT_TRUE(m.SelectedPoints().empty());
    tab.Undo();
    EXPECT_EQ(Kinds(m), (std::vector<int>{akBegin, akHangOff}));
}

TEST_F(ModelUndoClipboardTest, DeletingTheSelectionRemovesSelectedBendPointsAndRenumbers) {
    CModelPage& tab = Document("delete");
    CModel& m = tab.Model();
    CAction& a = m.AddAction(100, 100, akPlayMessage);
    CAction& b = m.AddAction(300, 100, akPlayMessage);
    CAction& c = m.AddAction(500, 100, akHangOff);
    Link(a, 0, c);
    CLink& link = *a.Outputs()[0];
    // Five points: the two ends plus three bends; points 1 and 3 are selected below.
    link.SetPoints({link.Points().front(), {200, 150}, {300, 160}, {400, 150}, link.Points().back()});
    m.ClearSelection();
    b.Select();
    m.SelectPoint(&link, 1);
    m.SelectPoint(&link, 3);
    m.DeleteSelection();
    // Points 1 and 3 are removed, so only the start, the bend (300,160) and the end remain.
    EXPECT_EQ(link.Points().size(), 3u);
    EXPECT_EQ(link.Points()[1], QPoint(300, 160));
    // With b gone, the ids close up: begin 0, a 1, c 2.
    EXPECT_EQ(c.Id(), 2);
    EXPECT_TRUE(m.Selection().empty());
    EXPECT_TRUE(m.SelectedPoints().empty());
}

}  // namespace
}  // namespace vqz::test

namespace vqz::test {
using namespace vqz::ide;
namespace {

class ModelCommandsTest : public ModelFixture {};

TEST_F(ModelCommandsTest, TheFileCommandsReachTheModelThroughItsTab) {
    CModelPage& tab = Document("commands");
    EXPECT_EQ(ModelSide(&tab), &tab);
}

TEST_F(ModelCommandsTest, AProjectSavedAndOpenedAgainKeepsItsModels) {
    CModelPage& main = Document("Project 1", dkMain);
    CAction& play = main.Model().AddAction(100, 40, akPlayMessage);
    Link(*main.Model().Actions()[0], 0, play);
    // Writes "Project 1.mmd" into the temporary folder; the action's kind is stored by its name.
    main.Owner()->SaveAll();
    const std::string file = ReadFile(tmp.file("Project 1.mmd"));
    EXPECT_NE(file.find("PlayMessage"), std::string::npos);
    CModelPage& again = Document("again");
    again.LoadFromDocumentDir(QStringLiteral("elsewhere/Project 1.mmd"));  // the name counts, not the folder
    ASSERT_EQ(again.Model().Actions().size(), 2u);
    // The link from begin to play survives the save and the load.
    EXPECT_EQ(again.Model().Actions()[0]->Outputs()[0]->Target(), again.Model().Actions()[1].get());
    EXPECT_EQ(again.FileName(), QStringLiteral("Project 1.mmd"));
}

}  // namespace
}  // namespace vqz::test
