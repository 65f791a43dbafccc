#pragma once
// The fields of a line of the adapter's protocol: the texts between separators, counted from 1
// (field 1 is the command name). The service and both window programs split their lines here,
// over whichever string type each holds a line in.
#include <cstddef>
#include <vector>

namespace vqz {

// Where a field lies in a line.
struct FieldSpan {
    std::ptrdiff_t start = -1;  // -1: the line has fewer fields
    std::ptrdiff_t length = 0;
};

// The n-th field (from 1): the characters after the (n-1)-th separator up to the n-th one or the
// end of the line. Line is any string type with size() and operator[] whose characters compare
// with separator. It walks the line from its start: to read many fields, split it (SplitFields).
template <class Line, class Char>
FieldSpan FindField(const Line& line, int n, Char separator) {
    FieldSpan field;
    if (n < 1) return field;
    const auto size = static_cast<std::ptrdiff_t>(line.size());
    std::ptrdiff_t start = 0;
    for (int i = 1; i < n; ++i) {
        while (start < size && line[start] != separator) ++start;
        if (start == size) return field;
        ++start;
    }
    std::ptrdiff_t end = start;
    while (end < size && line[end] != separator) ++end;
    field.start = start;
    field.length = end - start;
    return field;
}

// Every field of the line in one pass, field 1 first: a line with k separators has k + 1 fields,
// the last one empty when the line ends with a separator. Field n is what FindField gives.
template <class Line, class Char>
std::vector<FieldSpan> SplitFields(const Line& line, Char separator) {
    std::vector<FieldSpan> fields;
    const auto size = static_cast<std::ptrdiff_t>(line.size());
    std::ptrdiff_t start = 0;
    for (std::ptrdiff_t i = 0; i < size; ++i)
        if (line[i] == separator) {
            fields.push_back({start, i - start});
            start = i + 1;
        }
    fields.push_back({start, size - start});
    return fields;
}

}  // namespace vqz
