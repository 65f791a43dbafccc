#pragma once
// The compile-error list ValueListError as the compiler's row destination: the key in the
// hidden first column, the readable value in the second; the first row shows the list.
#include "compiler/ErrorReporter.h"

class QTableWidget;

namespace vqz::ide {

class ErrorListView : public IErrorSink {
public:
    explicit ErrorListView(QTableWidget* list) : list_(list) {}
    void AppendRow(const ErrorRow& row) override;
    // Hidden and emptied of every row.
    void Reset();

private:
    QTableWidget* list_;
};

}  // namespace vqz::ide
