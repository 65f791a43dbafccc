#include "viewer/core/JournalGrid.h"

namespace vqz::viewer {

void JournalGrid::Reset(const QStringList& headers) {
    headers_ = headers;
    widths_.resize(headers.size(), 64);
    rows_.clear();
    AddRow();
    selected_ = 1;
}

QString JournalGrid::Cell(int column, int row) const {
    if (row == 0) return column >= 0 && column < ColumnCount() ? headers_[column] : QString();
    if (row < 1 || row >= RowCount() || column < 0 || column >= ColumnCount()) return {};
    return rows_[row - 1][column];
}

void JournalGrid::SetCell(int column, int row, const QString& text) {
    if (row < 1 || column < 0 || column >= ColumnCount()) return;
    while (row >= RowCount()) AddRow();
    rows_[row - 1][column] = text;
}

void JournalGrid::RemoveLastRow() {
    if (rows_.size() > 1) rows_.pop_back();
    if (selected_ >= RowCount()) selected_ = RowCount() - 1;
}

void JournalGrid::SetColumnWidth(int column, int pixels) {
    if (column >= 0 && column < ColumnCount()) widths_[column] = pixels;
}

void JournalGrid::SelectRow(int row) {
    if (row >= 1 && row < RowCount()) selected_ = row;
}

}  // namespace vqz::viewer
