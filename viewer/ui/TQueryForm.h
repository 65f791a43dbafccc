#pragma once
// The query dialog: the eight filter texts of a session query.
#include <QDialog>
#include <array>

#include "viewer/core/JournalSource.h"

class QLineEdit;
class QPushButton;

namespace vqz {
class Prompts;
}

namespace vqz::viewer {


class TQueryForm : public QDialog {
    Q_OBJECT
public:
    explicit TQueryForm(Prompts& prompts, QWidget* parent = nullptr);

    // Empties the edits and the filters (the dialog's showing).
    void Clear();
    // OK: the edits become the filters; a text that cannot be sent is refused where it was typed.
    void Accept();
    // Shows the dialog modally; the filters it leaves (empty after Cancel).
    const QueryFilters& Ask();

    // Par1 to Par8, top to bottom: Par8 (session number) first, then Par1 to Par7.
    std::array<QLineEdit*, 8> par{};
    QueryFilters filters;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Prompts& prompts_;
    QPushButton* cancel_ = nullptr;
};

}  // namespace vqz::viewer
