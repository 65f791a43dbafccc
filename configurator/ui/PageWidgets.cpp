/*
 * Builds the controls that pages set at fixed pixel places. Each maker creates the widget under
 * its parent and gives it a size, then passes it through Place, which names it, moves it and shows
 * it. Showing matters because the parent panel may already be visible, and a new child of a
 * visible widget stays hidden until shown. UseFormLook sets the font and group frames that these
 * places assume, and FillBox refills an editable box.
 */
#include "configurator/ui/PageWidgets.h"

#include <QComboBox>
#include <algorithm>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vqz::configurator {

namespace {

// The last step of each maker; it returns the pointer with the type it was given, so callers keep
// the concrete widget type.
template <typename W>
W* Place(W* widget, const char* name, int left, int top) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->move(left, top);
    widget->show();
    return widget;
}

}  // namespace

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                     int height) {
    auto* group = new QGroupBox(caption, parent);
    group->resize(width, height);
    return Place(group, name, left, top);
}

QComboBox* MakeBox(QWidget* parent, const char* name, int left, int top, int width) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // NoInsert keeps Return from adding the typed text to the list, so the items stay exactly as
    // filled.
    box->setInsertPolicy(QComboBox::NoInsert);
    // A name is taken as typed: no completion from the list, which would replace a name typed
    // in another case, or in part, by the item it resembles.
    box->setCompleter(nullptr);
    // Only the width is chosen; the height is the style's natural height for a box.
    box->resize(width, box->sizeHint().height());
    return Place(box, name, left, top);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height) {
    auto* label = new QLabel(text, parent);
    // A label sizes itself to its text; the given size is what it starts from.
    label->resize(width, height);
    // Example: a width of 88 with a text whose size hint is 95 wide gives 95, while a hint of 60
    // keeps 88; the height always stays as given.
    label->resize(std::max(width, label->sizeHint().width()), height);
    return Place(label, name, left, top);
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* edit = new QLineEdit(parent);
    edit->resize(width, height);
    return Place(edit, name, left, top);
}

QPushButton* MakeApplyButton(QWidget* parent, const char* name, const QIcon& glyph) {
    auto* button = new QPushButton(glyph, QStringLiteral("Apply"), parent);
    button->resize(75, 25);
    // For a 75 by 25 button at 230,300, the button's right edge is 305 and its bottom edge is 325.
    return Place(button, name, 230, 300);
}

void UseStarEcho(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // The style sheet fixes the echo character instead of leaving it to the platform style's own
    // choice.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));  // "*"
}

void UseFormLook(QWidget* form) {
    QFont font = form->font();
    // A pixel size rather than a point size, so the text height does not follow the screen's
    // resolution and the fixed places keep fitting the text.
    font.setPixelSize(11);
    form->setFont(font);
    form->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0 2px; }"));
}

void FillBox(QComboBox* box, const QStringList& items, int selected, const QString& text) {
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(selected);
    // Setting the index to -1 clears the edit text, so the typed text has to be set after it.
    if (selected < 0) box->setEditText(text);
}

}  // namespace vqz::configurator
