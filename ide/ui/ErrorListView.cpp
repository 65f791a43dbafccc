/*
 * AppendRow adds one row at the end with both cells decoded from CP1251 and shows the list; Reset
 * hides it and empties it.
 */
#include "ide/ui/ErrorListView.h"

#include <QTableWidget>

#include "qtsupport/QtCp1251.h"

namespace vqz::ide {

void ErrorListView::AppendRow(const ErrorRow& row) {
    const int at = list_->rowCount();
    list_->insertRow(at);
    list_->setItem(at, 0, new QTableWidgetItem(FromCp1251(row.key)));
    list_->setItem(at, 1, new QTableWidgetItem(FromCp1251(row.value)));
    list_->show();
}

void ErrorListView::Reset() {
    list_->hide();
    list_->setRowCount(0);
}

}  // namespace vqz::ide
