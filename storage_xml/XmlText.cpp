/*
 * Wraps pugixml for the journal's documents: one set of parse options and one set of write
 * options, serialization through a writer that appends to a std::string, and helpers that build,
 * test and read elements. Bytes are read and written as UTF-8, so the Windows-1251 bytes pass
 * through as they are. StoredText filters a caller's text before it becomes an element's text.
 */
#include "storage_xml/XmlText.h"

#include "storage_xml/SessionFileForm.h"
#include "storage_xml/StorageError.h"

#include <cstring>

namespace vqz::storage {
namespace {

// parse_ws_pcdata_single keeps a text made only of blanks (a parameter " " stays " "), while
// the blanks between elements of an indented file are still dropped. Comments, processing
// instructions and a DOCTYPE are kept as nodes, so that a file written again keeps them.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single |
                                   pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;
// format_raw writes no indentation or line breaks; format_no_declaration adds no declaration of
// its own, while a declaration node the document holds is still written.
constexpr unsigned kWriteOptions = pugi::format_raw | pugi::format_no_declaration;

// The one byte that Windows-1251 leaves without a character: XML readers refuse a file that
// holds it.
constexpr unsigned char kUndefinedIn1251 = 0x98;

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

// Walks the element's subtree in document order without recursion, so that no nesting depth
// in a file can exhaust the stack.
void CollectText(pugi::xml_node root, std::string& out) {
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) out += node.value();
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (!node.next_sibling() && node.parent() != root) node = node.parent();
        node = node.next_sibling();
    }
}

}  // namespace

pugi::xml_node NewLogFile(pugi::xml_document& doc) {
    doc.reset();
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "Windows-1251";
    return doc.append_child(kLogFileTag);
}

void ParseXml(pugi::xml_document& doc, const std::string& bytes, const std::string& fileName) {
    const pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
    if (!result)
        throw StorageError(fileName + " is not well-formed XML: " + result.description() + " at offset " +
                           std::to_string(result.offset));
}

bool ParsesAsXml(pugi::xml_document& doc, const std::string& bytes) {
    // The NUL test comes first, so bytes holding one are refused without being parsed.
    return bytes.find('\0') == std::string::npos &&
           doc.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
}

bool IsOneElement(std::string_view bytes, std::string_view name) {
    pugi::xml_document doc;
    // parse_fragment lets the bytes parse without a single document element; the test then asks
    // for exactly one child that is an element, so a comment or text beside it fails.
    if (!doc.load_buffer(bytes.data(), bytes.size(), kParseOptions | pugi::parse_fragment, pugi::encoding_utf8))
        return false;
    const pugi::xml_node only = doc.first_child();
    return only && only == doc.last_child() && only.type() == pugi::node_element && name == only.name();
}

std::string SerializeXml(const pugi::xml_document& doc) {
    std::string out;
    SerializeXml(doc, out);
    return out;
}

void SerializeXml(const pugi::xml_document& doc, std::string& out) {
    out.clear();
    StringWriter writer(out);
    doc.save(writer, "", kWriteOptions, pugi::encoding_utf8);
}

void AppendNodeXml(pugi::xml_node node, std::string& out) {
    StringWriter writer(out);
    node.print(writer, "", kWriteOptions, pugi::encoding_utf8);
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendWithoutLineBreaks(text, out);
    return out;
}

void AppendWithoutLineBreaks(std::string_view text, std::string& out) {
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
}

std::string StoredText(const char* text, std::size_t* dropped) {
    std::string out;
    // *dropped is set to zero first, so a null text reports 0.
    if (dropped) *dropped = 0;
    if (!text) return out;
    for (const char* p = text; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        // For "a\tb\nc" the result is "a\tbc" and *dropped is 1; bytes from 0x80 up are kept,
        // except 0x98.
        if ((byte >= 0x20 && byte != kUndefinedIn1251) || byte == '\t') out += *p;
        else if (dropped) ++*dropped;
    }
    return out;
}

pugi::xml_node AppendTextElement(pugi::xml_node parent, const char* name, std::string_view text) {
    pugi::xml_node element = parent.append_child(name);
    // set_value takes a NUL-ended string, so the view is copied first; an empty text leaves a
    // childless element, written <name/>.
    if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    return element;
}

bool IsElementNamed(pugi::xml_node node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

std::string ElementText(pugi::xml_node element) {
    std::string out;
    CollectText(element, out);
    return out;
}

}  // namespace vqz::storage
