#pragma once
// The query dialog: the eight filter texts of a session query.
#include <QDialog>
#include <array>

#include "viewer/core/JournalSource.h"

class QLineEdit;

namespace vqz {

class Prompts;

class TQueryForm : public QDialog {
    Q_OBJECT
public:
    explicit TQueryForm(QWidget* parent = nullptr);

    // Empties the edits and the filters (the dialog's showing).
    void Clear();
    // OK: the edits become the filters.
    void Accept();
    // Shows the dialog modally; the filters it leaves (empty after Cancel).
    const QueryFilters& Ask(Prompts& prompts);

    // Par1 to Par8, top to bottom: Par8 (session number) first, then Par1 to Par7.
    std::array<QLineEdit*, 8> par{};
    QueryFilters filters;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace vqz
