#include <gtest/gtest.h>

#include "ide/canvas/CPropertyGrid.h"
#include "ide/model/CLink.h"
#include "tests/ide/CanvasFixture.h"

namespace vqz::ide {
namespace {

class PropertyGrid : public test::CanvasFixture {
protected:
    // Finds a row by its label.
    int RowOf(const QString& label) const {
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Row(r).label == label) return r;
        return -1;
    }
    // An edit of an integer row as the grid makes it: editor chosen, then the end of the edit.
    bool Validate(int row, const QString& text) {
        grid.EditorFor(1, row);
        return grid.ValidateCell(1, row, text);
    }

    int redraws = 0;
    CPropertyGrid grid{Model(), [this] { ++redraws; }};
};

TEST_F(PropertyGrid, ShowsFiveFixedRowsThenTheParametersInOrder) {
    grid.Show(nullptr);
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Row(0).label, QString::fromUtf8("Параметр"));
    EXPECT_EQ(grid.Row(0).value, QString::fromUtf8("Значение"));
    CAction& play = Place(akPlayMessage, {200, 100});
    play.SetComments(QStringList{"one", "two"});
    grid.Show(&play);
    ASSERT_EQ(grid.RowCount(), 6 + static_cast<int>(play.Parameters().size()));
    const char* fixed[] = {"Тип", "Имя", "Комментарий", "Left", "Top"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.Row(1 + i).label, QString::fromUtf8(fixed[i]));
    EXPECT_EQ(grid.Row(1).value, "PlayMessage");
    EXPECT_EQ(grid.Row(1).view, 5);
    EXPECT_EQ(grid.Row(3).value, "one\r\ntwo\r\n");
    EXPECT_EQ(grid.Row(4).value, "188");
    EXPECT_EQ(grid.Row(4).view, 7);
    for (size_t i = 0; i < play.Parameters().size(); ++i) {
        EXPECT_EQ(grid.Row(6 + static_cast<int>(i)).param, static_cast<int>(i));
        EXPECT_EQ(grid.Row(6 + static_cast<int>(i)).label, play.Parameters()[i].label);
    }
    // The voice file offers open and record; a spin row takes its parameter's range.
    const CellEditorSetup voice = grid.EditorFor(1, 6);
    EXPECT_EQ(voice.editor, CellEditor::ComboEdit);
    EXPECT_EQ(voice.comboItems, (QStringList{QString::fromUtf8("Открыть..."), QString::fromUtf8("Записать...")}));
    const CellEditorSetup spin = grid.EditorFor(1, 7);
    EXPECT_EQ(spin.editor, CellEditor::SpinEdit);
    EXPECT_EQ(std::make_pair(spin.min, spin.max), std::make_pair(0, 10000));
    EXPECT_EQ(grid.EditorFor(0, 7).editor, CellEditor::Normal);
}

TEST_F(PropertyGrid, EditsOfTheFixedRowsChangeTheActionAtOnce) {
    CAction& play = Place(akPlayMessage, {200, 100});
    grid.Show(&play);
    tab->ClearUndo();
    EXPECT_EQ(grid.CellEdited(1, 4, "12000"), QString("10000"));
    EXPECT_EQ(play.Left(), 10000);
    EXPECT_EQ(grid.CellEdited(1, 5, "-40"), std::nullopt);
    EXPECT_EQ(play.Top(), -40);
    grid.CellEdited(1, 5, "4x");  // no integer: nothing
    EXPECT_EQ(play.Top(), -40);
    // Far to the left is bounded as far to the right is: making the model non-negative again
    // would otherwise move every other action that far.
    EXPECT_EQ(grid.CellEdited(1, 4, "-2000000000"), QString("-10000"));
    EXPECT_EQ(play.Left(), -10000);
    grid.CellEdited(1, 4, "10000");
    const QString name = play.Name();
    const QString longName(300, QLatin1Char('n'));
    EXPECT_EQ(grid.CellEdited(1, 2, longName), name);
    EXPECT_EQ(play.Name(), name);
    grid.CellEdited(1, 2, "Greeting");
    EXPECT_EQ(play.Name(), "Greeting");
    grid.CellEdited(1, 3, "hello");
    EXPECT_EQ(play.Comments(), QStringList{"hello"});
    grid.CellEdited(1, 1, "Other");  // the type row changes nothing
    EXPECT_EQ(play.TypeName(), "PlayMessage");
    grid.CellEdited(1, 6, "a.wav");
    EXPECT_EQ(play.Parameters()[0].value, "a.wav");
    EXPECT_GT(redraws, 0);
}

// A condition's new ports widen its icon: the canvas shows them at the end of the edit.
TEST_F(PropertyGrid, TheCanvasShowsTheNewConditionPortsAtOnce) {
    CAction& cond = Place(akIf, {300, 200});
    CPropertyGrid wired{Model(), [this] { canvas->Redraw(); }};
    wired.Show(&cond);
    ASSERT_TRUE(ScreenIsCurrent());
    const int row = 6;
    wired.EditorFor(1, row);
    ASSERT_TRUE(wired.ValidateCell(1, row, "4"));
    EXPECT_EQ(cond.Outputs().size(), 4u);
    EXPECT_TRUE(ScreenIsCurrent());
    wired.EditorFor(1, row);
    ASSERT_TRUE(wired.ValidateCell(1, row, "2"));
    EXPECT_TRUE(ScreenIsCurrent());
}

// Every kind of grid edit marks the tab modified and takes one undo copy before it changes the
// action, however many keystrokes it takes; an edit that changes nothing takes none.
TEST_F(PropertyGrid, EachEditMarksTheTabAndUndoesInOneStep) {
    CAction& play = Place(akPlayMessage, {200, 100});
    CAction& cond = Place(akIf, {300, 200});
    const ActionKey playKey = play.Key();
    const ActionKey condKey = cond.Key();
    struct Case {
        const char* what;
        ActionKey action;
        int row;
        QStringList keystrokes;  // each an edited text, as typing gives them
        std::function<QString(const CAction&)> value;
    };
    const auto param = [](int i) { return [i](const CAction& a) { return a.Parameters()[static_cast<size_t>(i)].value; }; };
    const std::vector<Case> cases = {
        {"name", playKey, 2, {"G", "Gr", "Greet"}, [](const CAction& a) { return a.Name(); }},
        {"comment", playKey, 3, {"h", "hi"}, [](const CAction& a) { return a.Comments().join('|'); }},
        {"left", playKey, 4, {"3", "33"}, [](const CAction& a) { return QString::number(a.Left()); }},
        {"top", playKey, 5, {"7"}, [](const CAction& a) { return QString::number(a.Top()); }},
        {"voice file", playKey, 6, {"a", "a.wav"}, param(0)},
        {"condition", condKey, 7, {"5", "55"}, param(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.Show(Model().Find(c.action));
        tab->Save();  // unmarked, no undo history
        ASSERT_FALSE(tab->IsModified());
        const QString before = c.value(*Model().Find(c.action));
        grid.EditorFor(1, c.row);
        for (const QString& text : c.keystrokes) grid.CellEdited(1, c.row, text);
        grid.ValidateCell(1, c.row, c.keystrokes.back());
        EXPECT_NE(c.value(*Model().Find(c.action)), before);
        EXPECT_TRUE(tab->IsModified());
        ASSERT_EQ(tab->History().Size(), 1u);
        tab->Undo();
        EXPECT_EQ(c.value(*Model().Find(c.action)), before);
    }

    // Raising the condition count in the spin cell: one step, the ports come back with the undo.
    grid.Show(Model().Find(condKey));
    tab->Save();
    const int countRow = 6;
    ASSERT_EQ(grid.Row(countRow).label, QString::fromUtf8("Количество условий"));
    const size_t ports = Model().Find(condKey)->Outputs().size();
    grid.EditorFor(1, countRow);  // a spin editor: its value comes at the end of the edit
    EXPECT_TRUE(grid.ValidateCell(1, countRow, QString::number(ports + 2)));
    EXPECT_EQ(Model().Find(condKey)->Outputs().size(), ports + 2);
    EXPECT_TRUE(tab->IsModified());
    tab->Undo();
    EXPECT_EQ(Model().Find(condKey)->Outputs().size(), ports);

    // A refused name changes nothing and takes no step.
    grid.Show(Model().Find(playKey));
    tab->Save();
    grid.EditorFor(1, 2);
    grid.CellEdited(1, 2, QString(300, QLatin1Char('n')));
    EXPECT_FALSE(tab->IsModified());
    EXPECT_FALSE(tab->CanUndo());

    // A voice file chosen by the open dialog is an edit too.
    grid.GridCol = 1;
    grid.ComboSelect(6, 0, [] { return QString("chosen.wav"); }, [] { return std::optional<QString>(); });
    EXPECT_EQ(Model().Find(playKey)->Parameters()[0].value, "chosen.wav");
    EXPECT_TRUE(tab->IsModified());
    EXPECT_TRUE(tab->CanUndo());
}

TEST_F(PropertyGrid, ACharacterTheModelFileCannotHoldIsRefusedAsItIsTyped) {
    CAction& play = Place(akPlayMessage, {200, 100});
    QStringList errors;
    grid.ShowRefusal = [&errors](const QString& text) { errors << text; };
    grid.Show(&play);
    grid.CellEdited(1, 2, "Greet");
    grid.CellEdited(1, 6, "a.wav");
    const QString refused = QStringLiteral("Символ нельзя записать в кодировке Windows-1251: '\u2713' (U+2713)");
    // Name, comment and parameter cells alike: the cell goes back to what it held, nothing changes.
    const std::pair<int, QString> typed[] = {{2, QStringLiteral("Greet\u2713")}, {3, QStringLiteral("ok \u2713")},
                                             {6, QStringLiteral("a\u2713.wav")}};
    for (const auto& [row, text] : typed) {
        const QString before = grid.Row(row).value;
        EXPECT_EQ(grid.CellEdited(1, row, text), before) << row;
        EXPECT_EQ(grid.Row(row).value, before) << row;
    }
    EXPECT_EQ(play.Name(), "Greet");
    EXPECT_EQ(play.Parameters()[0].value, "a.wav");
    EXPECT_NE(play.Comments(), QStringList{QStringLiteral("ok \u2713")});
    EXPECT_EQ(errors, QStringList(3, refused));
    grid.CellEdited(1, 2, QStringLiteral("Приветствие"));  // Cyrillic is the code page's own
    EXPECT_EQ(play.Name(), QStringLiteral("Приветствие"));
}

TEST_F(PropertyGrid, AnEditedCommentComesBackLineByLine) {
    CAction& play = Place(akPlayMessage, {200, 100});
    const QString first = play.Comments().front();
    grid.Show(&play);
    // The cell shows each line with its line end: text typed after it is a line of its own.
    grid.CellEdited(1, 3, grid.Row(3).value + "added");
    EXPECT_EQ(play.Comments(), (QStringList{first, "added"}));
    grid.CellEdited(1, 3, "one\r\ntwo\r\n");
    EXPECT_EQ(play.Comments(), (QStringList{"one", "two"}));
    grid.CellEdited(1, 3, "");
    EXPECT_EQ(play.Comments(), QStringList{""});
}

TEST_F(PropertyGrid, TheConditionCountAddsAndRemovesPortsAndRows) {
    CAction& choice = Place(akIf, {200, 100});
    CAction& end = Place(akHangOff, {400, 300});
    grid.Show(&choice);
    const int count = RowOf(QString::fromUtf8("Количество условий"));
    ASSERT_GT(count, 0);
    EXPECT_TRUE(Validate(count, "3"));
    ASSERT_EQ(choice.Outputs().size(), 3u);
    EXPECT_EQ(choice.Outputs()[2]->Index(), 2);
    ASSERT_GT(RowOf(CAction::ConditionLabel(3)), 0);
    EXPECT_EQ(grid.Row(RowOf(CAction::ConditionLabel(2))).value, "2");
    EXPECT_EQ(grid.Row(RowOf(CAction::ConditionLabel(3))).value, "3");
    EXPECT_EQ(grid.RowCount(), 6 + 4);
    choice.Outputs()[2]->Connect(&end);
    // Out of its range (1 to 100) or no number: refused, the ports stay.
    EXPECT_FALSE(Validate(count, "0"));
    EXPECT_FALSE(Validate(count, "101"));
    EXPECT_FALSE(Validate(count, ""));
    EXPECT_EQ(choice.Outputs().size(), 3u);
    EXPECT_TRUE(Validate(count, "1"));
    EXPECT_EQ(choice.Outputs().size(), 1u);
    EXPECT_EQ(grid.RowCount(), 6 + 2);
    EXPECT_TRUE(end.Predecessors().empty());
    EXPECT_EQ(Model().Ports().size(), 2u);  // the begin action's and the condition's first
}

TEST_F(PropertyGrid, AnIntegerOutsideTheSpinEditorTakesZeroToHundred) {
    CAction& choice = Place(akIf, {200, 100});
    grid.Show(&choice);
    const int condition = RowOf(CAction::ConditionLabel(1));  // its own range is 0 to 998
    ASSERT_GT(condition, 0);
    EXPECT_FALSE(Validate(condition, "500"));
    EXPECT_TRUE(Validate(condition, "100"));
    EXPECT_EQ(choice.Parameters().back().value, "100");
    CAction& play = Place(akPlayMessage, {200, 300});
    grid.Show(&play);
    EXPECT_TRUE(Validate(7, "5000"));  // a spin row: its own range
}

TEST_F(PropertyGrid, ARefusedNumberTypedIntoACellLeavesTheOldValue) {
    CAction& choice = Place(akIf, {200, 100});
    choice.Parameter(static_cast<int>(choice.Parameters().size()) - 1)->value = "7";
    grid.Show(&choice);
    const int condition = RowOf(CAction::ConditionLabel(1));
    ASSERT_GT(condition, 0);
    for (const char* typed : {"500", ""}) {
        SCOPED_TRACE(typed);
        grid.EditorFor(1, condition);
        grid.CellEdited(1, condition, typed);  // the plain editor reports every keystroke
        EXPECT_FALSE(grid.ValidateCell(1, condition, typed));
        EXPECT_EQ(choice.Parameters().back().value, "7");
        EXPECT_EQ(grid.Row(condition).value, "7");
    }
}

TEST_F(PropertyGrid, VoiceFileChoicesSetTheParameterUnlessCancelled) {
    CAction& play = Place(akPlayMessage, {200, 100});
    play.Parameter(0)->value = "old.wav";
    grid.Show(&play);
    grid.GridRow = 6;
    grid.GridCol = 1;
    const auto none = [] { return std::optional<QString>(); };
    grid.ComboSelect(6, 0, [] { return QString(); }, none);
    EXPECT_EQ(play.Parameters()[0].value, "old.wav");
    grid.ComboSelect(6, 1, [] { return QString(); }, none);
    EXPECT_EQ(play.Parameters()[0].value, "old.wav");
    grid.ComboSelect(6, 0, [] { return QString("/snd/open.wav"); }, none);
    EXPECT_EQ(play.Parameters()[0].value, "/snd/open.wav");
    grid.ComboSelect(6, 1, [] { return QString(); }, [] { return std::optional<QString>("/snd/rec.wav"); });
    EXPECT_EQ(play.Parameters()[0].value, "/snd/rec.wav");
    EXPECT_EQ(grid.Row(6).value, "/snd/rec.wav");
    grid.GridCol = -1;  // the grid lost the focus: nothing
    grid.ComboSelect(6, 0, [] { return QString("/x.wav"); }, none);
    EXPECT_EQ(play.Parameters()[0].value, "/snd/rec.wav");
}

}  // namespace
}  // namespace vqz::ide
