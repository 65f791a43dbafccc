/*
 * Keeps the rows of a property grid for one action and writes cell edits back into that action.
 * Show fills rows_ with a header, five fixed rows and one row per parameter, and each parameter
 * row keeps that parameter's index. The action is kept only as a key and is found again through
 * the model on each call. EditorFor chooses the editor and the spin bounds that ValidateCell later
 * checks. MarkEdit marks the model changed at most once for each editor that EditorFor opens.
 */
#include "ide/canvas/CPropertyGrid.h"

#include <algorithm>

#include "ide/core/ScriptText.h"
#include "qtsupport/QtCp1251.h"
#include "ide/model/CModel.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

// FixedRow recognises the fixed rows by comparing their labels with these same texts.
QString TypeLabel() { return Tr("paramType", "Тип"); }
QString NameLabel() { return Tr("paramName", "Имя"); }
QString CommentLabel() { return Tr("paramComment", "Комментарий"); }
QString LeftLabel() { return Tr("paramLeft", "Left"); }
QString TopLabel() { return Tr("paramTop", "Top"); }
QString IfLabel() { return Tr("compIf", "Условие"); }

constexpr int kMaxCoordinate = 10000;
constexpr int kMaxNameLength = 255;

}  // namespace

// The action is looked up by key on every call, so one that was removed since Show is never
// touched.
CAction* CPropertyGrid::Action() const {
    return model_.Find(action_);
}

// Fixed rows carry param -1, and callers treat a null result as a fixed row.
CAction::Vars* CPropertyGrid::Param(CAction& action, int row) const {
    return action.Parameter(rows_[row].param);
}

// EditorFor resets editMarked_, so many keystrokes in one cell make a single change.
void CPropertyGrid::MarkEdit() {
    if (editMarked_) return;
    editMarked_ = true;
    model_.MarkModified();
}

void CPropertyGrid::Show(CAction* action) {
    action_ = action ? action->Key() : 0;
    // With no action, the header and one empty row remain; otherwise the header is followed by the
    // action's rows.
    rows_.assign(2, PropertyRow{});
    rows_[0].label = Tr("mesParameter", "Параметр");
    rows_[0].value = Tr("mesValue", "Значение");
    if (!action) return;
    rows_.resize(1);
    QString comments;
    // Each line gets CR LF, so the lines a and b become "a\r\nb\r\n".
    for (const QString& line : action->Comments()) comments += line + QStringLiteral("\r\n");
    rows_.push_back({TypeLabel(), action->TypeName(), 5, -1});
    rows_.push_back({NameLabel(), action->Name(), vwText, -1});
    rows_.push_back({CommentLabel(), comments, vwText, -1});
    rows_.push_back({LeftLabel(), QString::number(action->Left()), 7, -1});
    rows_.push_back({TopLabel(), QString::number(action->Top()), 7, -1});
    for (size_t i = 0; i < action->Parameters().size(); ++i) {
        const CAction::Vars& param = action->Parameters()[i];
        rows_.push_back({param.label, param.value, param.view, static_cast<int>(i)});
    }
}

CPropertyGrid::Fixed CPropertyGrid::FixedRow(int row) const {
    const QString& label = rows_[row].label;
    if (label == TypeLabel()) return fxType;
    if (label == NameLabel()) return fxName;
    if (label == CommentLabel()) return fxComment;
    if (label == LeftLabel()) return fxLeft;
    if (label == TopLabel()) return fxTop;
    return fxNone;
}

CellEditorSetup CPropertyGrid::EditorFor(int column, int row) {
    CellEditorSetup setup;
    // Only the value column of rows below the header gets an editor; other cells get the default
    // setup, and spinMin_ and spinMax_ stay as they were.
    if (column != 1 || row < 1 || row >= RowCount()) return setup;
    spinMin_ = 0;
    spinMax_ = 100;
    PropertyRow& r = rows_[row];
    CAction* action = Action();
    CAction::Vars* param = action ? Param(*action, row) : nullptr;
    editRow_ = row;
    // editStart_ is the value when the editor opened, and ValidateCell restores it when it refuses
    // what was typed.
    editStart_ = param ? param->value : r.value;
    editMarked_ = false;
    // Only the low byte of view chooses the editor.
    switch (r.view & 0xFF) {
    case vwWaveFile:
        setup.editor = CellEditor::ComboEdit;
        setup.comboItems = {Tr("paramOpen", "Открыть..."), Tr("paramRec", "Записать...")};
        setup.comboText = param ? param->label : QString();
        break;
    case vwSpin:
        setup.editor = CellEditor::SpinEdit;
        if (param) {
            // Empty bounds are written back into the parameter, so they persist; a minimum of
            // "abc" still gives spinMin_ 0.
            if (param->max.isEmpty()) param->max = QStringLiteral("99999");
            if (param->min.isEmpty()) param->min = QStringLiteral("0");
            // A bound that is no number is taken as the default bound.
            bool ok = false;
            const int min = param->min.toInt(&ok);
            spinMin_ = ok ? min : 0;
            const int max = param->max.toInt(&ok);
            spinMax_ = ok ? max : 99999;
        }
        break;
    case 3: setup.editor = CellEditor::EditBtn; break;
    case 4: setup.editor = CellEditor::ComboList; break;
    case 5: setup.editor = CellEditor::Custom; break;
    case 6: setup.editor = CellEditor::RichEdit; break;
    case 7: setup.editor = CellEditor::Numeric; break;
    default: break;
    }
    setup.min = spinMin_;
    setup.max = spinMax_;
    return setup;
}

std::optional<QString> CPropertyGrid::CellEdited(int column, int row, const QString& text) {
    CAction* action = Action();
    if (!action || column != 1 || row < 1 || row >= RowCount()) return std::nullopt;
    PropertyRow& r = rows_[row];
    // A character that the model file cannot hold is refused where it is typed; the cell keeps
    // the text it had.
    if (const auto bad = FirstUnencodable(text)) {
        if (ShowRefusal) ShowRefusal(UnencodableCharMessage(*bad));
        return r.value;
    }
    if (CAction::Vars* param = Param(*action, row)) {
        MarkEdit();
        r.value = text;
        param->value = text;
        // Only a condition action's parameters whose label starts with the condition label
        // rerender the action and the canvas; other parameters are stored without a redraw.
        if (action->IsCondition() && param->label.startsWith(IfLabel())) {
            action->Render();
            redraw_();
        }
        return std::nullopt;
    }
    switch (FixedRow(row)) {
    case fxName:
        // Names over 255 characters are refused, and both the row and the cell go back to the
        // current name.
        if (text.size() > kMaxNameLength) {
            r.value = action->Name();
            return action->Name();
        }
        MarkEdit();
        r.value = text;
        action->SetName(text);
        action->Render();
        redraw_();
        return std::nullopt;
    case fxComment:
        // The cell shows every line followed by a line end; it comes back line by line.
        MarkEdit();
        r.value = text;
        action->SetComments(CAction::CommentLines(text));
        return std::nullopt;
    case fxLeft:
    case fxTop: {
        r.value = text;
        bool ok = false;
        int value = text.toInt(&ok);
        // A value that is no number stays as cell text but moves nothing.
        if (!ok) return std::nullopt;
        std::optional<QString> shown;
        // A far negative value would shift the whole model that far once coordinates are made
        // non-negative again, so the bound holds both ways.
        if (value > kMaxCoordinate || value < -kMaxCoordinate) {
            // For example, typing 12000 moves the action to 10000, and the cell is given "10000"
            // to show.
            value = std::clamp(value, -kMaxCoordinate, kMaxCoordinate);
            r.value = QString::number(value);
            shown = r.value;
        }
        MarkEdit();
        const bool left = FixedRow(row) == fxLeft;
        // Only the edited coordinate changes; the other one is read back from the action.
        action->MoveTo(left ? value : action->Left(), left ? action->Top() : value);
        action->Render();
        action->RerouteLinks();
        redraw_();
        return shown;
    }
    default: r.value = text; return std::nullopt;
    }
}

bool CPropertyGrid::ValidateCell(int column, int row, const QString& text) {
    CAction* action = Action();
    // Every cell other than an integer parameter is accepted as typed.
    if (!action || column != 1 || row < 1 || row >= RowCount()) return true;
    CAction::Vars* param = Param(*action, row);
    if (!param || param->type != vtInteger) return true;
    // A text that is no integer (an emptied cell) is refused like a value out of range.
    bool ok = false;
    const int newValue = text.trimmed().toInt(&ok);
    // With bounds 0 to 100, "150" and "" are both refused.
    if (!ok || newValue < spinMin_ || newValue > spinMax_) {
        // Typing has already stored the text: the refused value must not stay in the action.
        if (row == editRow_ && param->value != editStart_) {
            param->value = editStart_;
            rows_[row].value = editStart_;
            action->Render();
            redraw_();
        }
        return false;
    }
    // The old count is read before the store, so that ChangeConditionCount gets both counts.
    const int oldValue = param->value.toInt();
    // The change is marked only when the stored text really changes, so "07" becoming "7" counts
    // as a change.
    if (param->value != QString::number(newValue)) MarkEdit();
    param->value = QString::number(newValue);
    rows_[row].value = param->value;
    // A new condition count rebuilds the ports and the rows and redraws; any other integer only
    // rerenders the action.
    if (action->IsCondition() && param->label == Tr("paramNumIf", "Количество условий")) {
        ChangeConditionCount(*action, oldValue, newValue);
        return true;
    }
    action->Render();
    return true;
}

void CPropertyGrid::ChangeConditionCount(CAction& action, int oldCount, int newCount) {
    action.ChangeConditionCount(oldCount, newCount);
    // The ports change the action's size: its picture first, then the canvas shows it.
    action.Render();
    Refill();
    redraw_();
}

void CPropertyGrid::ComboSelect(int row, int item, const std::function<QString()>& open,
                                const std::function<std::optional<QString>()>& record) {
    // Item 0 runs the open dialog and item 1 the record dialog. An empty result from open, or no
    // value from record, leaves the parameter as it was.
    if (!Action() || GridCol != 1 || row < 1 || row >= RowCount()) return;
    std::optional<QString> path;
    if (item == 0) {
        const QString opened = open();
        if (!opened.isEmpty()) path = opened;
    } else if (item == 1) {
        path = record();
    }
    // The dialogs may have let anything happen to the model: the action is looked up again.
    CAction* action = Action();
    CAction::Vars* param = action ? Param(*action, row) : nullptr;
    if (path && param) {
        editMarked_ = false;  // a choice is an edit of its own
        MarkEdit();
        param->value = *path;
    }
    // The rows are rebuilt even when nothing was chosen.
    Refill();
}

}  // namespace vqz::ide
