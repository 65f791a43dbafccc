#pragma once
// The one highlighter scheme of every script editor ("SynLighter"): the word list and the
// styles of the eight token attributes, kept in the ".lght" settings file. Each editor has its
// own CScriptHighlighter reading this object; a change here repaints all of them.
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <array>
#include <cstdint>
#include <string>

namespace vqz::ide {

// In the order the settings dialog lists them.
enum class HighlightAttr { Comment, Identifier, Key, Number, Preprocessor, Space, String, Symbol };
inline constexpr int kHighlightAttrCount = 8;

// Font style bits as the settings file sums them.
enum : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct HighlightStyle {
    int32_t background;  // toolkit colour (ToolkitColor.h)
    int32_t foreground;
    int style;           // sum of the fs* bits
    bool operator==(const HighlightStyle&) const = default;
};

class CHighlightScheme : public QObject {
    Q_OBJECT
public:
    explicit CHighlightScheme(const QStringList& words, QObject* parent = nullptr);

    bool IsWord(QStringView word) const { return words_.contains(word.toString()); }
    const HighlightStyle& Style(HighlightAttr attr) const { return styles_[Index(attr)]; }
    void SetStyle(HighlightAttr attr, const HighlightStyle& style);
    // The character format of an attribute; colours of "none" are left unset.
    QTextCharFormat Format(HighlightAttr attr) const;

    // The section name of an attribute in the settings file ("Reserved word" for Key).
    static const char* StorageName(HighlightAttr attr);
    // The built-in styles, used when no settings file says otherwise.
    static HighlightStyle DefaultStyle(HighlightAttr attr);

    // Applies the sections and keys present in the file; a missing file changes nothing.
    void LoadFromFile(const std::string& path);
    // Writes every attribute. Throws IniWriteError when the file cannot be written.
    void SaveToFile(const std::string& path) const;

signals:
    void Changed();

private:
    static int Index(HighlightAttr attr) { return static_cast<int>(attr); }

    QSet<QString> words_;
    std::array<HighlightStyle, kHighlightAttrCount> styles_;
};

// The settings file of a program: its path with the extension replaced by ".lght".
std::string HighlighterSettingsPath(const QString& exePath);

}  // namespace vqz::ide
