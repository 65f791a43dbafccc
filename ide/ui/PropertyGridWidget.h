#pragma once
// The property grid of a model tab: shows the rows of CPropertyGrid and edits their values
// with the editor that each row's view number chooses.
#include <QPointer>
#include <QTableWidget>
#include <functional>
#include <optional>

#include "ide/canvas/CPropertyGrid.h"

namespace vqz::ide {

class PropertyGridWidget : public QTableWidget {
    Q_OBJECT
public:
    PropertyGridWidget(CPropertyGrid& rows, QWidget* parent);

    // Shows the rows as they are now.
    void ShowRows();

    // The two voice-file choices: a file to open, or one recorded at a screen point; empty or
    // none when cancelled.
    std::function<QString()> OpenWave;
    std::function<std::optional<QString>(const QPoint&)> RecordWave;

    CPropertyGrid& Rows() const { return rows_; }
    // Ends the edit of the cell that is open, as Enter does: the value typed is applied (or
    // refused) now.
    void CommitEdit();
    // The editor of the cell being edited, none while no cell is.
    QPointer<QWidget> OpenEditor;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    CPropertyGrid& rows_;
};

}  // namespace vqz::ide
