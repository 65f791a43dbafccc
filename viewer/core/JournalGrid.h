#pragma once
// The journal grid's content without a widget: row 0 holds the column headers, rows 1 and on
// the cells; the first column is fixed. The window's grid widget shows what this holds.
#include <QString>
#include <QStringList>
#include <vector>

namespace vqz::viewer {

class JournalGrid {
public:
    // Clears cells and headers: the given headers, one empty row below them, row 1 selected.
    void Reset(const QStringList& headers);

    int ColumnCount() const { return static_cast<int>(headers_.size()); }
    int RowCount() const { return static_cast<int>(rows_.size()) + 1; }  // the header row included
    const QStringList& Headers() const { return headers_; }
    QString Cell(int column, int row) const;
    // A cell outside the columns is dropped; a row below the last is added.
    void SetCell(int column, int row, const QString& text);
    void AddRow() { rows_.emplace_back(ColumnCount()); }
    void RemoveLastRow();

    int ColumnWidth(int column) const { return widths_.at(column); }
    void SetColumnWidth(int column, int pixels);
    const std::vector<int>& Widths() const { return widths_; }

    int SelectedRow() const { return selected_; }
    // Ignored for a row that the grid does not have (the header row included).
    void SelectRow(int row);

private:
    QStringList headers_;
    std::vector<QStringList> rows_;
    std::vector<int> widths_;
    int selected_ = 1;
};

}  // namespace vqz::viewer
