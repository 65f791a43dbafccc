#pragma once
// The script file as bytes and as editor text. Lines end in CR LF on disk; a file's final line
// end starts no line of its own. The bytes read are kept with the text, so that a text written
// back unchanged is the same bytes whatever their form: an empty line alone, lone CRs or LFs,
// no final line end.
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace vqz::ide {

struct ScriptFileText {
    QString text;  // lines joined by "\n"
    bool finalLineEnd = true;
    std::string bytes;  // the file that text was read from or written as
};

// Line ends are CR LF, LF or a CR alone.
ScriptFileText DecodeScript(std::string_view bytes);

// The file for the lines: the bytes of file when the lines are its text, else the lines
// encoded as EncodeScript does with the file's final line end.
std::string EncodeScript(const QStringList& lines, const ScriptFileText& file);

// The lines joined by CR LF, with a final CR LF when finalLineEnd or the last line is empty;
// no lines give an empty file. Throws EncodingError with a message naming the character when a line holds a
// character that Windows-1251 cannot hold.
std::string EncodeScript(const QStringList& lines, bool finalLineEnd);

// The message that names a character the script file cannot hold.
QString UnencodableCharMessage(char32_t cp);

// The text in Windows-1251. Throws EncodingError with UnencodableCharMessage followed by ", "
// and the place (a document, a line) when the code page cannot hold a character of it.
std::string EncodeOrRefuse(const QString& text, const QString& place);

// ", строка N" with the message table's word, for the place of a refused character.
QString LinePlace(qsizetype line);

}  // namespace vqz::ide
