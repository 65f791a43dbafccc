#pragma once
// The rows of a model tab's property grid, without widgets: five fixed rows (type, name,
// comment, left, top) and one per parameter of the action shown, with what an edit, the end
// of an edit and a voice-file choice do to the action. The grid widget shows the rows and
// forwards its events here.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "ide/model/CAction.h"

namespace vqz::ide {

class CModel;

// The editor a row's view number chooses.
enum class CellEditor { Normal, ComboEdit, SpinEdit, EditBtn, ComboList, Custom, RichEdit, Numeric };

struct PropertyRow {
    QString label;
    QString value;
    int view = vwText;
    int param = -1;  // the parameter's number in the action, -1 on the fixed rows
};

struct CellEditorSetup {
    CellEditor editor = CellEditor::Normal;
    int min = 0;  // the spin range that the end of an edit checks against
    int max = 100;
    QStringList comboItems;
    QString comboText;
};

class CPropertyGrid {
public:
    // model: the model whose actions the grid shows and edits; redraw: the canvas shows the
    // model again after an action changed.
    CPropertyGrid(CModel& model, std::function<void()> redraw) : model_(model), redraw_(std::move(redraw)) {}

    // Fills the rows for an action of the model; none leaves the heading and one empty row.
    void Show(CAction* action);
    // The action shown, looked up in the model as it is now; none when it is gone.
    CAction* Action() const;
    // Row 0 is the heading.
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const PropertyRow& Row(int row) const { return rows_.at(row); }

    // Chooses and prepares the editor of a cell (column 1 only).
    CellEditorSetup EditorFor(int column, int row);
    // The text of a plain editor changed: applies it to the action. Returns the text the cell
    // is to show when it differs from what was typed (a refused name, a clamped coordinate).
    std::optional<QString> CellEdited(int column, int row, const QString& text);
    // An edit of a cell ends: false when an integer parameter's value is out of its range; the
    // parameter then gets back the value it had when the editor was prepared.
    bool ValidateCell(int column, int row, const QString& text);
    // A voice-file choice of the row: 0 opens a file, 1 records one. open and record give the
    // chosen path, or none when cancelled.
    void ComboSelect(int row, int item, const std::function<QString()>& open,
                     const std::function<std::optional<QString>()>& record);

    // A refusal the user must see (a typed character that the model file cannot hold).
    std::function<void(const QString&)> ShowRefusal;

    // The current cell as the grid reports it; -1 when the grid lost the focus.
    int GridRow = -1;
    int GridCol = -1;

private:
    enum Fixed { fxNone, fxType, fxName, fxComment, fxLeft, fxTop };
    Fixed FixedRow(int row) const;
    void Refill() { Show(Action()); }
    CAction::Vars* Param(CAction& action, int row) const;
    // The first change of an edit marks the model modified, which takes the undo copy, before
    // the action changes.
    void MarkEdit();
    void ChangeConditionCount(CAction& action, int oldCount, int newCount);

    CModel& model_;
    std::vector<PropertyRow> rows_;
    ActionKey action_ = 0;
    bool editMarked_ = false;
    int spinMin_ = 0;
    int spinMax_ = 100;
    // The value of the row whose editor was prepared last, as it was then.
    int editRow_ = -1;
    QString editStart_;
    std::function<void()> redraw_;
};

}  // namespace vqz::ide
