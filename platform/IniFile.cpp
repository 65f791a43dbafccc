#include "platform/IniFile.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <charconv>
#include <string_view>

namespace vqz {

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

bool EqualsNoCase(const std::string& a, const std::string& b) { return SameNoCase(a, b); }

IniWriteError::IniWriteError(const std::string& file, const std::string& why)
    : std::runtime_error("Unable to write to " + file), detail(why) {}

namespace {

std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// A parsed line: a section header, a key line, or anything else (kept verbatim).
struct Line {
    enum Kind { Other, Section, Key } kind = Other;
    std::string text;   // the raw line without its line break
    std::string name;   // section or key name
    std::string value;  // trimmed value of a key line
};

// What a line is, as views into it.
struct LineView {
    Line::Kind kind = Line::Other;
    std::string_view name;
    std::string_view value;
};

LineView Classify(std::string_view raw) {
    LineView l;
    const std::string_view t = Trim(raw);
    if (t.empty() || t[0] == ';') return l;
    if (t[0] == '[') {
        const auto close = t.find(']');
        if (close != std::string_view::npos) {
            l.kind = Line::Section;
            l.name = Trim(t.substr(1, close - 1));
        }
        return l;
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return l;
    l.kind = Line::Key;
    l.name = Trim(t.substr(0, eq));
    l.value = Trim(t.substr(eq + 1));
    return l;
}

Line Parse(const std::string& raw) {
    const LineView v = Classify(raw);
    return Line{v.kind, raw, std::string(v.name), std::string(v.value)};
}

// Calls each(line) for the lines of a file's content (line breaks LF or CR LF) until it returns false.
template <typename Each>
void ForEachLine(std::string_view content, Each each) {
    size_t pos = 0;
    while (pos < content.size()) {
        size_t nl = content.find('\n', pos);
        if (nl == std::string_view::npos) nl = content.size();
        std::string_view raw = content.substr(pos, nl - pos);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (!each(raw)) return;
        pos = nl + 1;
    }
}

// CR or LF would start a line of their own; a NUL would be kept in the file and come back
// inside the text, where no C string can carry it.
bool HasLineBreak(const std::string& s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos; }

}  // namespace

struct IniFile::Lines {
    std::vector<Line> lines;
    bool crlf = true;  // new files get CR LF; an existing file keeps its own line ends
    bool unreadable = false;  // the file is there but could not be read
    int readError = 0;        // and the system's reason

    // Index of the section header, or -1.
    long FindSection(const std::string& section) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Line::Section && EqualsNoCase(lines[i].name, section))
                return static_cast<long>(i);
        return -1;
    }
    // One past the last line of the section that starts at header.
    size_t SectionEnd(long header) const {
        size_t i = static_cast<size_t>(header) + 1;
        while (i < lines.size() && lines[i].kind != Line::Section) ++i;
        return i;
    }
    long AddSection(const std::string& section) {
        long h = FindSection(section);
        if (h >= 0) return h;
        lines.push_back(Parse("[" + section + "]"));
        return static_cast<long>(lines.size() - 1);
    }
    void Set(const std::string& section, const std::string& key, const std::string& value) {
        const long h = AddSection(section);
        const size_t end = SectionEnd(h);
        size_t insertAt = end;
        // New keys go after the section's last key line, before trailing blank lines.
        while (insertAt > static_cast<size_t>(h) + 1 && lines[insertAt - 1].kind == Line::Other &&
               Trim(lines[insertAt - 1].text).empty())
            --insertAt;
        for (size_t i = h + 1; i < end; ++i) {
            if (lines[i].kind == Line::Key && EqualsNoCase(lines[i].name, key)) {
                lines[i] = Parse(lines[i].name + "=" + value);
                return;
            }
        }
        lines.insert(lines.begin() + static_cast<long>(insertAt), Parse(key + "=" + value));
    }
};

IniFile::Lines IniFile::Load() const {
    Lines result;
    int error = 0;
    const auto content = ReadWholeFile(path_, &error);
    if (!content) {
        // A file that is not there (yet) is empty. Asking again whether it exists would race
        // with another writer's rename: only the reason of this very failure counts.
        result.unreadable = error != ENOENT && error != ENOTDIR;
        result.readError = error;
        return result;
    }
    if (content->find("\r\n") == std::string::npos && content->find('\n') != std::string::npos)
        result.crlf = false;
    ForEachLine(*content, [&](std::string_view raw) {
        result.lines.push_back(Parse(std::string(raw)));
        return true;
    });
    return result;
}

void IniFile::Store(const Lines& lines) const {
    // Never replace a file whose content we could not see: that would drop all its other lines.
    if (lines.unreadable)
        throw IniWriteError(path_, std::string("the file cannot be read: ") + std::strerror(lines.readError));
    std::string out;
    for (const auto& l : lines.lines) {
        out += l.text;
        out += lines.crlf ? "\r\n" : "\n";
    }
    // What a killed save of the file left behind goes with the next save.
    RemoveStaleSaveTemporaries(path_);
    std::string why;
    if (!SaveFileAtomic(path_, out, &why)) throw IniWriteError(path_, why);
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const {
    return ReadValue(section, key).value_or(def);
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    const std::string s = ReadString(section, key, "");
    int v = 0;
    const char* first = s.data();
    if (!s.empty() && s[0] == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return def;
    return v;
}

std::optional<std::string> IniFile::ReadValue(const std::string& section, const std::string& key) const {
    // The first such key in the first section of that name, found in one pass over the content
    // without keeping its lines (a message table looks up many keys, each in the file).
    const auto content = ReadWholeFile(path_);
    if (!content) return std::nullopt;
    std::optional<std::string> found;
    bool inSection = false;
    ForEachLine(*content, [&](std::string_view raw) {
        const LineView l = Classify(raw);
        if (l.kind == Line::Section) {
            if (inSection) return false;  // the section ends without the key
            inSection = SameNoCase(l.name, section);
        } else if (inSection && l.kind == Line::Key && SameNoCase(l.name, key)) {
            found = std::string(l.value);
            return false;
        }
        return true;
    });
    return found;
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
    return ReadValue(section, key).has_value();
}

bool IniFile::SectionExists(const std::string& section) const {
    return Load().FindSection(section) >= 0;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> keys;
    for (auto& [k, v] : ReadSectionValues(section)) keys.push_back(k);
    return keys;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(
    const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> out;
    const Lines lines = Load();
    const long h = lines.FindSection(section);
    if (h < 0) return out;
    for (size_t i = h + 1; i < lines.SectionEnd(h); ++i)
        if (lines.lines[i].kind == Line::Key) out.emplace_back(lines.lines[i].name, lines.lines[i].value);
    return out;
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> out;
    for (const auto& l : Load().lines)
        if (l.kind == Line::Section) out.push_back(l.name);
    return out;
}

const char* IniFile::ValueRefusal(const std::string& value) {
    return HasLineBreak(value) ? "value holds a line break or NUL" : nullptr;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    WriteStrings(section, {{key, value}});
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteStrings(const std::string& section,
                           const std::vector<std::pair<std::string, std::string>>& values) {
    if (HasLineBreak(section) || section.find(']') != std::string::npos)
        throw IniWriteError(path_, "section name holds a line break, NUL or ']'");
    for (const auto& [key, value] : values) {
        if (key.empty() || HasLineBreak(key) || key.find('=') != std::string::npos)
            throw IniWriteError(path_, "key name is empty or holds a line break, NUL or '='");
        if (const char* why = IniFile::ValueRefusal(value)) throw IniWriteError(path_, why);
    }
    Lines lines = Load();
    lines.AddSection(section);
    for (const auto& [key, value] : values) lines.Set(section, key, value);
    Store(lines);
}

void IniFile::EnsureSection(const std::string& section) {
    if (HasLineBreak(section) || section.find(']') != std::string::npos)
        throw IniWriteError(path_, "section name holds a line break, NUL or ']'");
    Lines lines = Load();
    if (lines.FindSection(section) >= 0 && FileExists(path_)) return;
    lines.AddSection(section);
    Store(lines);
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    Lines lines = Load();
    const long h = lines.FindSection(section);
    if (h < 0) return;
    for (size_t i = h + 1; i < lines.SectionEnd(h); ++i) {
        if (lines.lines[i].kind == Line::Key && EqualsNoCase(lines.lines[i].name, key)) {
            lines.lines.erase(lines.lines.begin() + static_cast<long>(i));
            Store(lines);
            return;
        }
    }
}

void IniFile::EraseSection(const std::string& section) {
    Lines lines = Load();
    const long h = lines.FindSection(section);
    if (h < 0) return;
    lines.lines.erase(lines.lines.begin() + h, lines.lines.begin() + static_cast<long>(lines.SectionEnd(h)));
    Store(lines);
}

}  // namespace vqz
