// An undo, a redo or a load rebuilds every action and link of a model. Whatever the mouse was
// doing when that happened, the rest of the press, drag and release must neither touch the
// old model's memory (the AddressSanitizer build reads it as a fault) nor leave a half-made link.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ide/core/CIdeState.h"
#include "ide/model/CLink.h"
#include "ide/model/ModelFile.h"
#include "tests/ide/CanvasFixture.h"

namespace vqz::ide {
namespace {

class ModelReplaced : public test::CanvasFixture {
protected:
    // Every link of the model joins two of its own actions, and each end knows the other.
    void ExpectLinksWithinTheModel() const {
        const auto owned = [this](const CAction* action) {
            return std::any_of(Model().Actions().begin(), Model().Actions().end(),
                               [action](const auto& a) { return a.get() == action; });
        };
        for (const auto& action : Model().Actions()) {
            for (const auto& port : action->Outputs()) {
                if (!port->Target()) continue;
                ASSERT_TRUE(owned(port->Target())) << action->Name().toStdString();
                const auto& preds = port->Target()->Predecessors();
                EXPECT_NE(std::find(preds.begin(), preds.end(), action.get()), preds.end());
            }
            ASSERT_EQ(action->Predecessors().size(), action->PredecessorPorts().size());
            for (size_t i = 0; i < action->Predecessors().size(); ++i) {
                ASSERT_TRUE(owned(action->Predecessors()[i])) << action->Name().toStdString();
                const CLink* port = action->Predecessors()[i]->Output(action->PredecessorPorts()[i]);
                ASSERT_NE(port, nullptr);
                EXPECT_EQ(port->Target(), action.get());
            }
        }
        for (const SelPoint& point : Model().SelectedPoints()) EXPECT_NE(Model().Find(point.link), nullptr);
    }
};

enum class Replace { Undo, Redo, Load };

struct Gesture {
    const char* name;
    // From where to where, given the model as it is before the press.
    std::function<std::pair<QPoint, QPoint>(const CModel&)> ends;
};

// The model before each gesture: the begin action linked to a message action through one bend
// point, a hang-up action unlinked; the message's output free.
TEST_F(ModelReplaced, NoPressDragOrReleaseReadsTheReplacedModel) {
    const auto input = [](const CModel& m, int id) { return m.ActionAt(id)->Input()->PortCentre(); };
    const auto output = [](const CModel& m, int id) { return m.ActionAt(id)->Outputs()[0]->PortCentre(); };
    const std::vector<Gesture> gestures = {
        {"output to input", [&](const CModel& m) { return std::pair(output(m, 1), input(m, 2)); }},
        {"input to output", [&](const CModel& m) { return std::pair(input(m, 2), output(m, 1)); }},
        {"linked output taken off and dropped on an input",
         [&](const CModel& m) { return std::pair(output(m, 0), input(m, 2)); }},
        {"bend point", [](const CModel& m) {
             const QPoint bend = m.ActionAt(0)->Outputs()[0]->Points()[1];
             return std::pair(bend, bend + QPoint(40, 30));
         }},
        {"selected action moved", [](const CModel& m) {
             const QPoint icon = m.ActionAt(1)->IconRect().center();
             return std::pair(icon, icon + QPoint(60, 40));
         }},
        {"rubber band", [](const CModel&) { return std::pair(QPoint(450, 20), QPoint(20, 380)); }},
    };
    const QString saved = Path("saved.mmd");
    size_t replacements = 0;
    for (const Replace replace : {Replace::Undo, Replace::Redo, Replace::Load}) {
        for (const Gesture& gesture : gestures) {
            SCOPED_TRACE(std::string(gesture.name) + (replace == Replace::Undo   ? " / undo"
                                                      : replace == Replace::Redo ? " / redo"
                                                                                 : " / load"));
            // A fresh model, with history to undo or redo and a file to load.
            Model().Clear();
            Model().Append(std::make_unique<CAction>(10, 10, &Model(), 0, akBegin));
            tab->ClearUndo();
            CAction& play = Place(akPlayMessage, {200, 60});
            CAction& hang = Place(akHangOff, {260, 260});
            Drag(OutputPort(Begin()), InputPort(play));
            CLink& link = *Begin().Outputs()[0];
            const QPoint mid = (link.Points().front() + link.Points().back()) / 2;
            Drag(mid, mid + QPoint(-50, 40));  // a bend point, selected
            ASSERT_EQ(link.Points().size(), 3u);
            Click(IconCentre(play));
            (void)hang;
            SaveModelFile(Model(), saved);
            if (replace == Replace::Redo) {
                Click({500, 350});  // a click on the empty canvas: one more state to step back from
                tab->Undo();
                Model().ClearSelection();  // a press that clears no selection takes no undo step
                ASSERT_TRUE(tab->CanRedo());
            }
            ASSERT_TRUE(tab->CanUndo());
            const auto [from, to] = gesture.ends(Model());
            MoveTo(from, false);
            Press(from);
            MoveTo(from + (to - from) / 3);
            // A gesture that has already taken an undo step leaves nothing to redo.
            const bool replaced = replace != Replace::Redo || tab->CanRedo();
            switch (replace) {
            case Replace::Undo: tab->Undo(); break;
            case Replace::Redo: tab->Redo(); break;
            case Replace::Load: tab->Load(saved); break;
            }
            if (replaced) {
                ++replacements;
                EXPECT_FALSE(editor->DrawingLink());
                EXPECT_FALSE(editor->Moving());
                EXPECT_EQ(editor->RubberStart(), QPoint(-1, -1));
            }
            MoveTo(from + (to - from) * 2 / 3);
            MoveTo(to);
            Release(to);
            ExpectLinksWithinTheModel();
            // The canvas and the commands go on with the new model.
            canvas->Redraw();
            tab->Undo();
            tab->Redo();
            ExpectLinksWithinTheModel();
        }
    }
    EXPECT_GE(replacements, 2 * gestures.size() + 3);  // undo and load always, redo of the link drags and the band
}

// A link dragged off its output port is an edit: the tab is marked and one undo brings the
// link back, also when the drop links the port anew.
TEST_F(ModelReplaced, ALinkDraggedOffItsPortIsOneUndoStep) {
    CAction& play = Place(akPlayMessage, {200, 60});
    CAction& hang = Place(akHangOff, {260, 260});
    Drag(OutputPort(Begin()), InputPort(play));
    const ActionKey playKey = play.Key();
    const ActionKey hangKey = hang.Key();
    const QPoint port = OutputPort(Begin());
    const QPoint hangInput = InputPort(hang);

    tab->Save();
    ASSERT_FALSE(tab->IsModified());
    Drag(port, {450, 350});  // dropped on the empty canvas
    EXPECT_FALSE(Begin().Outputs()[0]->Connected());
    EXPECT_TRUE(tab->IsModified());
    tab->Undo();
    EXPECT_EQ(Begin().Outputs()[0]->Target(), Model().Find(playKey));
    EXPECT_FALSE(tab->CanUndo());

    tab->Save();
    Drag(port, hangInput);  // moved to another action
    EXPECT_EQ(Begin().Outputs()[0]->Target(), Model().Find(hangKey));
    EXPECT_TRUE(tab->IsModified());
    tab->Undo();
    EXPECT_EQ(Begin().Outputs()[0]->Target(), Model().Find(playKey));
    EXPECT_TRUE(Model().Find(hangKey)->Predecessors().empty());
    EXPECT_FALSE(tab->CanUndo());
}

// Keys name actions across snapshots and are never given twice.
TEST_F(ModelReplaced, AnActionKeepsItsKeyThroughUndoAndNoKeyIsGivenTwice) {
    CAction& play = Place(akPlayMessage, {200, 60});
    const ActionKey playKey = play.Key();
    CAction& hang = Place(akHangOff, {260, 260});
    const ActionKey hangKey = hang.Key();
    EXPECT_NE(playKey, hangKey);
    tab->Undo();  // the hang-up action goes
    ASSERT_NE(Model().Find(playKey), nullptr);
    EXPECT_EQ(Model().Find(playKey)->Kind(), akPlayMessage);
    EXPECT_EQ(Model().Find(hangKey), nullptr);
    CAction& other = Place(akIf, {300, 200});
    EXPECT_NE(other.Key(), hangKey);
    EXPECT_NE(other.Key(), playKey);
}

}  // namespace
}  // namespace vqz::ide
