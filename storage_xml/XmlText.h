#pragma once
// The XML documents of the journal. Texts are Windows-1251 bytes; the parser and the writer
// run in pass-through mode so that every byte above 0x7F is kept as it is.
#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace vqz::storage {

// Empties the document and gives it the declaration (version "1.0", encoding "Windows-1251")
// and a new document element LogFile, which it returns.
pugi::xml_node NewLogFile(pugi::xml_document& doc);

// Parses a file's bytes; throws StorageError when they are not well-formed XML.
void ParseXml(pugi::xml_document& doc, const std::string& bytes, const std::string& fileName);

// Whether the bytes are well-formed XML (which never holds a NUL byte), parsed into doc.
bool ParsesAsXml(pugi::xml_document& doc, const std::string& bytes);

// Whether the bytes are exactly one well-formed element of that name, as the parser reads it
// inside a document.
bool IsOneElement(std::string_view bytes, std::string_view name);

// The document as the writer gives it: its own declaration (if any) and the elements,
// without indentation.
std::string SerializeXml(const pugi::xml_document& doc);
// The same into out, replacing what it held (its capacity is reused).
void SerializeXml(const pugi::xml_document& doc, std::string& out);

// Appends the node as the writer writes it inside a document.
void AppendNodeXml(pugi::xml_node node, std::string& out);

// The text without CR and LF.
std::string WithoutLineBreaks(std::string_view text);
// The same appended to out.
void AppendWithoutLineBreaks(std::string_view text, std::string& out);

// A caller's text as it is stored: control bytes other than TAB are dropped, since the writer
// would turn them into character references that XML readers refuse, and so is 0x98, which
// has no character in Windows-1251. A null text is empty. *dropped, when given, counts the
// bytes dropped.
std::string StoredText(const char* text, std::size_t* dropped = nullptr);

// Appends an element with the given text (no text node for an empty text).
pugi::xml_node AppendTextElement(pugi::xml_node parent, const char* name, std::string_view text);

// True for an element of exactly that name.
bool IsElementNamed(pugi::xml_node node, const char* name);

// All text inside the element, in document order.
std::string ElementText(pugi::xml_node element);

}  // namespace vqz::storage
