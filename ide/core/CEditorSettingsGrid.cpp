/*
 * Builds the attribute grid's rows from the shared highlighter scheme and turns colour choices and
 * check-box clicks into style changes on it. Fill lays out a heading, then eight rows for each
 * attribute in the order of kAttrCaptions. Each edit reads the attribute's current style, changes
 * one field and writes it back through SetStyle. It also updates the row itself, so the grid shows
 * the new value without a refill.
 */
#include "ide/core/CEditorSettingsGrid.h"

#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

struct AttrCaption {
    HighlightAttr attr;
    const char* key;
    const char* def;
};

// The table's order is the grid's order: with the heading at row 0, attribute i starts at row 1 +
// 8 * i, so Key's block starts at row 17.
constexpr AttrCaption kAttrCaptions[] = {
    {HighlightAttr::Comment, "msComment", "Comment"},
    {HighlightAttr::Identifier, "msIdentifier", "Identifier"},
    {HighlightAttr::Key, "msKey", "Key"},
    {HighlightAttr::Number, "msNumber", "Number"},
    {HighlightAttr::Preprocessor, "msPreprocessor", "Preprocessor"},
    {HighlightAttr::Space, "msSpace", "Space"},
    {HighlightAttr::String, "msString", "String"},
    {HighlightAttr::Symbol, "msSymbol", "Symbol"},
};

// Only the four check-row kinds have a bit; any other kind gives 0, so masking a style with it
// never checks a box or changes a bit.
int StyleBit(int kind) {
    switch (kind) {
    case rkBold: return fsBold;
    case rkItalic: return fsItalic;
    case rkUnderline: return fsUnderline;
    case rkStrikeOut: return fsStrikeOut;
    default: return 0;
    }
}

}  // namespace

// Only the low 24 bits are shown, padded to eight digits: 0x12345678 shows as "0x00345678", and
// 0x8000 as "0x00008000".
QString CEditorSettingsGrid::ColourText(int32_t colour) {
    return QStringLiteral("0x") +
           QString::number(static_cast<uint32_t>(colour) & 0xFFFFFFu, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

void CEditorSettingsGrid::Fill() {
    rows_.clear();
    SettingsRow heading;
    heading.caption = Tr("msParam", "Параметр");
    heading.value = Tr("msValue", "Значение");
    rows_.push_back(heading);
    int row = 1;
    for (const AttrCaption& a : kAttrCaptions) row = AddAttributeRows(row, Tr(a.key, a.def), a.attr);
    // Leaves the size at exactly the next free row, so the vector ends after the last attribute's
    // block.
    rows_.resize(row);
}

int CEditorSettingsGrid::AddAttributeRows(int firstRow, const QString& caption, HighlightAttr attr) {
    const HighlightStyle& s = scheme_.Style(attr);
    auto row = [&](QString cap, QString value, int kind) {
        SettingsRow r;
        r.caption = std::move(cap);
        r.value = std::move(value);
        r.kind = kind;
        r.attr = attr;
        // Every caption but the sample row's, which heads the block, is drawn in grey.
        r.grey = kind != rkSample;
        if (IsCheckRow(kind)) r.checked = (s.style & StyleBit(kind)) != 0;
        if (kind == rkBackground) r.selector = 1, r.colour = s.background;
        if (kind == rkForeground) r.selector = 2, r.colour = s.foreground;
        return r;
    };
    const SettingsRow block[] = {
        row(caption, Tr("msSample", "Sample"), rkSample),
        row(Tr("msBackground", "Background"), ColourText(s.background), rkBackground),
        row(Tr("msForeground", "Foreground"), ColourText(s.foreground), rkForeground),
        row(Tr("msStyle", "Style"), Tr("msStyleTemplate", "style template"), rkStyleTemplate),
        row(Tr("msBold", "Bold"), {}, rkBold),
        row(Tr("msItalic", "Italic"), {}, rkItalic),
        row(Tr("msUnderline", "Underline"), {}, rkUnderline),
        row(Tr("msStrikeOut", "StrikeOut"), {}, rkStrikeOut),
    };
    // The vector grows only when it is too short, so a block written at an existing position
    // overwrites those rows in place.
    if (rows_.size() < static_cast<size_t>(firstRow) + 8) rows_.resize(firstRow + 8);
    for (int i = 0; i < 8; ++i) rows_[firstRow + i] = block[i];
    return firstRow + 8;
}

bool CEditorSettingsGrid::ColourChosen(int column, int row, int32_t colour) {
    if (column != 1 || row < 0 || row >= RowCount() || !IsColourRow(rows_[row].kind)) return false;
    SettingsRow& r = rows_[row];
    HighlightStyle s = scheme_.Style(r.attr);
    (r.selector == 1 ? s.background : s.foreground) = colour;
    scheme_.SetStyle(r.attr, s);
    // Kept so the next opening of the colour dialog starts from this colour.
    LastChosenColour = colour;
    r.value = ColourText(colour);
    r.colour = colour;
    return true;
}

bool CEditorSettingsGrid::CheckBoxClick(int column, int row, bool state) {
    if (column != 1 || row < 0 || row >= RowCount() || !IsCheckRow(rows_[row].kind)) return false;
    SettingsRow& r = rows_[row];
    HighlightStyle s = scheme_.Style(r.attr);
    const int bit = StyleBit(r.kind);
    // With style 3 (bold and italic), clearing the italic row's bit 2 leaves 1, and setting it
    // again gives 3; setting a bit already set leaves the style equal.
    s.style = state ? (s.style | bit) : (s.style & ~bit);
    r.checked = state;
    // The editors repaint with the new style at once, as they do for a colour.
    scheme_.SetStyle(r.attr, s);
    return true;
}

}  // namespace vqz::ide
