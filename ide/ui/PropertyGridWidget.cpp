/*
 * Shows the rows of CPropertyGrid as a two-column table of labels and values and edits values
 * through a delegate that asks the rows which editor each cell takes. A line edit sends each
 * change of its text to CellEdited. A combo's typed text is applied when the edit is committed,
 * and choosing one of its items runs ComboSelect on a zero-delay timer. After a commit the table
 * is rebuilt from the rows, also on a timer. GridRow and GridCol follow the current cell and are
 * set to -1 when focus leaves the grid.
 */
#include "ide/ui/PropertyGridWidget.h"

#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>

namespace vqz::ide {
namespace {

// The property of a voice-file editor that lists its choices.
constexpr char kChoices[] = "voiceFileChoices";

class PropertyDelegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's QObject parent, so the delegate is deleted with it.
    explicit PropertyDelegate(PropertyGridWidget* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        CPropertyGrid& rows = grid_->Rows();
        const int row = index.row();
        // The cell is recorded before EditorFor, so the rows know which cell the editor is for.
        rows.GridRow = row;
        rows.GridCol = index.column();
        const CellEditorSetup setup = rows.EditorFor(index.column(), row);
        QWidget* editor = Editor(parent, setup, index);
        // OpenEditor is a QPointer, so it turns null when the editor is destroyed; it is null for
        // Custom rows, which get no editor.
        grid_->OpenEditor = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString value = index.data(Qt::EditRole).toString();
        // A value that is no number gives the spin box 0.
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) spin->setValue(value.toInt());
        else if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setEditText(value);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(value);
    }

    // The model is not used: values go to the rows, and the table shows them after ShowRows.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        QString text;
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) text = QString::number(spin->value());
        else if (auto* combo = qobject_cast<QComboBox*>(editor)) text = combo->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor)) text = edit->text();
        CPropertyGrid& rows = grid_->Rows();
        const int row = index.row();
        const int column = index.column();
        // A voice file typed into the combo is its value, as typing into a text cell is.
        // The names of the two choices are no file names.
        if (auto* combo = qobject_cast<QComboBox*>(editor);
            combo && text != rows.Row(row).value && !combo->property(kChoices).toStringList().contains(text))
            rows.CellEdited(column, row, text);
        // Every kind of editor ends with ValidateCell on the final text, after CellEdited for a
        // combo.
        rows.ValidateCell(column, row, text);
        // The rebuild is put off to the event loop, because ShowRows clears the items while the
        // view is still inside this commit for the index.
        QTimer::singleShot(0, grid_, [grid = grid_] { grid->ShowRows(); });
    }

private:
    // The editor that a row's view number chooses.
    QWidget* Editor(QWidget* parent, const CellEditorSetup& setup, const QModelIndex& index) const {
        const int row = index.row();
        switch (setup.editor) {
        // A null editor means the cell does not open for editing.
        case CellEditor::Custom: return nullptr;  // the type row and the like are not edited
        case CellEditor::SpinEdit: {
            auto* spin = new QSpinBox(parent);
            spin->setRange(setup.min, setup.max);
            return spin;
        }
        case CellEditor::ComboEdit: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->addItems(setup.comboItems);
            // Enter adds a typed name to the list: only these items are choices.
            combo->setProperty(kChoices, setup.comboItems);
            // No item is current at first; setEditorData then shows the row's value as the edit
            // text.
            combo->setCurrentIndex(-1);
            connect(combo, &QComboBox::activated, grid_, [this, row](int item) {
                // Runs after the editor is gone: the choice may open a modal dialog.
                QTimer::singleShot(0, grid_, [grid = grid_, row, item] {
                    // The cell is set again, because after the editor closed a loss of focus may
                    // have reset it to -1; column 1 is the value column.
                    grid->Rows().GridRow = row;
                    grid->Rows().GridCol = 1;
                    grid->Rows().ComboSelect(
                        row, item, grid->OpenWave,
                        [grid] { return grid->RecordWave ? grid->RecordWave(QCursor::pos()) : std::nullopt; });
                    grid->ShowRows();
                });
            });
            return combo;
        }
        default: {
            auto* edit = new QLineEdit(parent);
            // Accepts an optional minus and digits only: "-12" can be typed, "1.5" cannot.
            if (setup.editor == CellEditor::Numeric)
                edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), edit));
            // Every change of the text goes to the action at once. A refusal's box shows after
            // this handler (CIdeHost::ShowRefusal); the guard holds the editor all the same.
            connect(edit, &QLineEdit::textEdited, grid_,
                    [this, edit = QPointer<QLineEdit>(edit), row, column = index.column()](const QString& text) {
                        const std::optional<QString> shown = grid_->Rows().CellEdited(column, row, text);
                        // When CellEdited returns a text the editor shows it in place of what was
                        // typed; setText does not emit textEdited, so this does not call the
                        // handler again.
                        if (shown && edit) edit->setText(*shown);
                    });
            return edit;
        }
        }
    }

    PropertyGridWidget* grid_;
};

}  // namespace

PropertyGridWidget::PropertyGridWidget(CPropertyGrid& rows, QWidget* parent) : QTableWidget(parent), rows_(rows) {
    setColumnCount(2);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // The labels get 100 pixels and the value column stretches to the rest.
    setColumnWidth(0, 100);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing opens as soon as a cell becomes current, as well as on click, double click and the
    // edit key.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegate(new PropertyDelegate(this));
    verticalHeader()->setDefaultSectionSize(21);
    // ShowRows blocks this signal, so a rebuild does not move the recorded cell.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        rows_.GridRow = row;
        rows_.GridCol = column;
    });
    // The grid starts with no action shown.
    rows_.Show(nullptr);
    ShowRows();
}

void PropertyGridWidget::ShowRows() {
    const QSignalBlocker block(this);
    clearContents();
    setRowCount(rows_.RowCount());
    const QPalette pal = palette();
    for (int r = 0; r < rows_.RowCount(); ++r) {
        const PropertyRow& row = rows_.Row(r);
        auto* label = new QTableWidgetItem(row.label);
        auto* value = new QTableWidgetItem(row.value);
        label->setFlags(Qt::ItemIsEnabled);
        label->setBackground(pal.color(QPalette::Button));
        label->setToolTip(row.label);
        value->setToolTip(row.value);
        // Row 0 is a bold heading and is never editable.
        if (r == 0) {
            QFont bold = font();
            bold.setBold(true);
            label->setFont(bold);
            value->setFont(bold);
            value->setFlags(Qt::ItemIsEnabled);
            value->setBackground(pal.color(QPalette::Button));
        } else if (row.view == 5 || !rows_.Action()) {
            value->setFlags(Qt::ItemIsEnabled);
        } else {
            value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        }
        setItem(r, 0, label);
        setItem(r, 1, value);
    }
}

void PropertyGridWidget::CommitEdit() {
    // Does nothing when no cell editor is open.
    if (state() != QAbstractItemView::EditingState || !OpenEditor) return;
    QWidget* editor = OpenEditor;
    // commitData runs the delegate's setModelData, which applies or refuses the text, before the
    // editor closes.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void PropertyGridWidget::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    // The cell is forgotten only when the focus widget is outside the grid; an open cell editor is
    // inside it.
    if (!isAncestorOf(QWidget::focusWidget())) rows_.GridRow = rows_.GridCol = -1;
}

}  // namespace vqz::ide
