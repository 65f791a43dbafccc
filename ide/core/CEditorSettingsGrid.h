#pragma once
// The rows of the editor-settings dialog's attribute grid and what a click on them does to the
// shared highlighter scheme. The dialog only shows these rows and forwards its clicks here.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "ide/core/CHighlightScheme.h"

namespace vqz::ide {

// The kind of a row, as the grid decides its editor by it.
enum SettingsRowKind : int {
    rkStyleTemplate = 0,
    rkItalic = 1,
    rkStrikeOut = 2,
    rkBold = 3,
    rkUnderline = 4,
    rkSample = 5,
    rkBackground = 6,
    rkForeground = 7,
    rkHeading = -1
};

struct SettingsRow {
    QString caption;  // column 0
    QString value;    // column 1
    int kind = rkHeading;
    HighlightAttr attr = HighlightAttr::Comment;  // the row's attribute (the hidden column)
    int selector = 0;      // 1 background, 2 text colour, on the colour rows
    bool grey = false;     // caption drawn in grey
    bool checked = false;  // the check box of a style row
    int32_t colour = 0;    // the colour a colour row is drawn in (toolkit colour)
};

class CEditorSettingsGrid {
public:
    explicit CEditorSettingsGrid(CHighlightScheme& scheme) : scheme_(scheme) {}

    // The heading and the eight rows of each attribute, from the scheme as it is now.
    void Fill();
    // Adds the eight rows of one attribute at firstRow; returns the next free row.
    int AddAttributeRows(int firstRow, const QString& caption, HighlightAttr attr);

    const CHighlightScheme& Scheme() const { return scheme_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const SettingsRow& Row(int row) const { return rows_.at(row); }

    static bool IsColourRow(int kind) { return kind == rkBackground || kind == rkForeground; }
    static bool IsCheckRow(int kind) { return kind >= rkItalic && kind <= rkUnderline; }
    // "0x" and the low 24 bits of a colour as eight hexadecimal digits.
    static QString ColourText(int32_t colour);

    // The ellipsis of a colour row: a colour chosen in the colour dialog goes to the attribute
    // and the cell. False when the cell is no colour cell.
    bool ColourChosen(int column, int row, int32_t colour);
    // A check box toggled: sets or clears the style bit of the row's attribute.
    bool CheckBoxClick(int column, int row, bool state);

    // OK: writes every attribute to the settings file.
    void Save(const std::string& path) const { scheme_.SaveToFile(path); }
    // Cancel: reloads the scheme from the settings file when it exists; without it the changes
    // stay.
    void Revert(const std::string& path) { scheme_.LoadFromFile(path); }

    // The colour dialog opens with the colour last chosen in it, black at first.
    int32_t LastChosenColour = 0;

private:
    std::vector<SettingsRow> rows_;
    CHighlightScheme& scheme_;
};

}  // namespace vqz::ide
