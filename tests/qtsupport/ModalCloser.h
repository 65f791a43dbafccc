#pragma once
// Plays the user on the real modal windows (message boxes, file dialogs) that a test opens: a
// timer looks for the active modal window, lets the test look at it, and closes it, as a user
// who presses the box's button. The windows run their own event loops as they do for the user.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

namespace vqz::test {

class ModalCloser {
public:
    struct Seen {
        QString caption;
        QString text;  // of a message box
        int width = 0;
        QMessageBox::Icon icon = QMessageBox::NoIcon;  // of a message box
    };

    // look runs on every modal window before it is closed; a window it returns false for is left
    // open and looked at again on the next tick.
    explicit ModalCloser(std::function<bool(QWidget&)> look = {}) : look_(std::move(look)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(20);
    }

    std::vector<Seen> seen;

private:
    void Tick() {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (look_ && !look_(*modal)) return;
        Seen s{modal->windowTitle(), {}, modal->width()};
        if (auto* box = qobject_cast<QMessageBox*>(modal.data())) {
            s.text = box->text();
            s.icon = box->icon();
            seen.push_back(s);
            QAbstractButton* button = box->defaultButton();
            if (!button) button = box->escapeButton();
            if (!button && box->buttons().size() == 1) button = box->buttons().front();
            if (button)
                button->click();
            else
                box->done(0);
            return;
        }
        seen.push_back(s);
        if (auto* dialog = qobject_cast<QDialog*>(modal.data())) dialog->reject();
    }

    std::function<bool(QWidget&)> look_;
    QTimer timer_;
};

}  // namespace vqz::test
