/*
 * Holds the styles of the eight token attributes, starting from built-in defaults, and turns them
 * into Qt character formats for the script editors. SetStyle and LoadFromFile emit Changed only
 * when a style really differs, so each real change repaints the editors once. The settings file
 * has one section per attribute, named by StorageName, with integer Background, Foreground and
 * Style keys. Loading applies only the keys present, and saving writes all three for every
 * attribute in the order of kFileOrder.
 */
#include "ide/core/CHighlightScheme.h"

#include <QGuiApplication>
#include <QPalette>

#include "ide/core/DocumentName.h"
#include "ide/core/ToolkitColor.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"

namespace vqz::ide {
namespace {

constexpr HighlightAttr kAllAttrs[] = {HighlightAttr::Comment,      HighlightAttr::Identifier,
                                       HighlightAttr::Key,          HighlightAttr::Number,
                                       HighlightAttr::Preprocessor, HighlightAttr::Space,
                                       HighlightAttr::String,       HighlightAttr::Symbol};

// The order of the sections in a file written from scratch.
constexpr HighlightAttr kFileOrder[] = {HighlightAttr::Comment,      HighlightAttr::Identifier,
                                        HighlightAttr::Number,       HighlightAttr::Preprocessor,
                                        HighlightAttr::Key,          HighlightAttr::Space,
                                        HighlightAttr::String,       HighlightAttr::Symbol};

// Swaps the red and blue bytes so the RGB literals below are stored in blue-green-red order:
// 0xA31515 becomes 0x1515A3, and 0x008000 stays the same.
constexpr int32_t Bgr(uint32_t rgb) {
    return static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

}  // namespace

CHighlightScheme::CHighlightScheme(const QStringList& words, QObject* parent)
    : QObject(parent), words_(words.begin(), words.end()) {
    setObjectName(QStringLiteral("SynLighter"));
    // Every slot gets a default here, so Style and Format give a defined style before any file is
    // loaded.
    for (HighlightAttr attr : kAllAttrs) styles_[Index(attr)] = DefaultStyle(attr);
}

HighlightStyle CHighlightScheme::DefaultStyle(HighlightAttr attr) {
    // Dark text on the editor's own background: comments green and italic, words bold navy,
    // numbers blue, directives teal, strings dark red; identifiers, blanks and symbols plain.
    switch (attr) {
    // A background of clNone leaves the editor's own background. The default case also gives
    // clNone as the foreground, so Identifier, Space and Symbol get no colour of their own.
    case HighlightAttr::Comment: return {clNone, Bgr(0x008000), fsItalic};
    case HighlightAttr::Key: return {clNone, Bgr(0x000080), fsBold};
    case HighlightAttr::Number: return {clNone, Bgr(0x0000FF), 0};
    case HighlightAttr::Preprocessor: return {clNone, Bgr(0x008080), 0};
    case HighlightAttr::String: return {clNone, Bgr(0xA31515), 0};
    default: return {clNone, clNone, 0};
    }
}

void CHighlightScheme::SetStyle(HighlightAttr attr, const HighlightStyle& style) {
    // An equal style returns without a signal, so setting a bit already set repaints nothing.
    if (styles_[Index(attr)] == style) return;
    styles_[Index(attr)] = style;
    emit Changed();
}

QTextCharFormat CHighlightScheme::Format(HighlightAttr attr) const {
    const HighlightStyle& s = Style(attr);
    // The palette is read on each call and passed with each colour; a colour that converts to an
    // invalid QColor is left unset in the format.
    const QPalette palette = QGuiApplication::palette();
    QTextCharFormat format;
    if (const QColor bg = ToolkitColorToQColor(s.background, palette); bg.isValid()) format.setBackground(bg);
    if (const QColor fg = ToolkitColorToQColor(s.foreground, palette); fg.isValid()) format.setForeground(fg);
    if (s.style & fsBold) format.setFontWeight(QFont::Bold);
    if (s.style & fsItalic) format.setFontItalic(true);
    if (s.style & fsUnderline) format.setFontUnderline(true);
    if (s.style & fsStrikeOut) format.setFontStrikeOut(true);
    return format;
}

const char* CHighlightScheme::StorageName(HighlightAttr attr) {
    switch (attr) {
    case HighlightAttr::Comment: return "Comment";
    case HighlightAttr::Identifier: return "Identifier";
    case HighlightAttr::Key: return "Reserved word";
    case HighlightAttr::Number: return "Number";
    case HighlightAttr::Preprocessor: return "Preprocessor";
    case HighlightAttr::Space: return "Space";
    case HighlightAttr::String: return "String";
    case HighlightAttr::Symbol: return "Symbol";
    }
    // Only reached for a value outside the enum, which gets an empty section name.
    return "";
}

void CHighlightScheme::LoadFromFile(const std::string& path) {
    // A missing file returns before any style is touched, so no signal is sent.
    if (!FileExists(path)) return;
    const IniFile ini(path);
    bool changed = false;
    for (HighlightAttr attr : kAllAttrs) {
        const std::string section = StorageName(attr);
        HighlightStyle& s = styles_[Index(attr)];
        const HighlightStyle before = s;
        // A value that is no integer reads as the system colours of a window, or no style.
        if (ini.ValueExists(section, "Background")) s.background = ini.ReadInteger(section, "Background", clWindow);
        if (ini.ValueExists(section, "Foreground")) s.foreground = ini.ReadInteger(section, "Foreground", clWindowText);
        if (ini.ValueExists(section, "Style")) s.style = ini.ReadInteger(section, "Style", 0);
        // The flag gathers changes over all attributes, so one load emits Changed at most once.
        changed = changed || !(before == s);
    }
    if (changed) emit Changed();
}

void CHighlightScheme::SaveToFile(const std::string& path) const {
    IniFile ini(path);
    // kFileOrder differs from the enum order: Number and Preprocessor are written before Key.
    for (HighlightAttr attr : kFileOrder) {
        const HighlightStyle& s = Style(attr);
        // Values are written as decimal text: a bold, italic style is written as "3", and a
        // negative colour keeps its minus sign.
        ini.WriteStrings(StorageName(attr), {{"Background", std::to_string(s.background)},
                                             {"Foreground", std::to_string(s.foreground)},
                                             {"Style", std::to_string(s.style)}});
    }
}

std::string HighlighterSettingsPath(const QString& exePath) {
    // The result is the program's folder plus its file name with a new extension: "prog.bin" in
    // folder "dir/" gives "dir/prog.lght".
    const DocumentPath parts = SplitDocumentPath(exePath);
    return (parts.dir + ChangeFileExt(parts.name, QStringLiteral(".lght"))).toStdString();
}

}  // namespace vqz::ide
