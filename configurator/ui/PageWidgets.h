#pragma once
// Small builders for the controls that the pages place by hand on the right panel.
#include <QString>

class QComboBox;
class QGroupBox;
class QIcon;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vqz::configurator {

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                     int height);
// An editable box: a name that is in no list can be typed.
QComboBox* MakeBox(QWidget* parent, const char* name, int left, int top, int width);
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height);
QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, int height);
// The page's Apply button at its place on the right panel.
QPushButton* MakeApplyButton(QWidget* parent, const char* name, const QIcon& glyph);
// The look that the windows' fixed places are made for: an 11-pixel font, and group boxes whose
// caption sits on the frame, so that the controls placed from a group's top edge lie inside it.
void UseFormLook(QWidget* form);
// A password edit that shows "*" for each character.
void UseStarEcho(QLineEdit* edit);
// Fills a box and selects one entry; with none selected (-1), text is the box's typed text, so a
// value that the list does not hold is shown, and sent back, as it is.
void FillBox(QComboBox* box, const QStringList& items, int selected, const QString& text);

}  // namespace vqz::configurator
