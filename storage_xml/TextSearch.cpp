/*
 * Builds the fallback table once per wanted text; each search then reads every byte of the text
 * once, following the table after a byte that differs.
 */
#include "storage_xml/TextSearch.h"

namespace vqz::storage {

TextSearch::TextSearch(std::string wanted) : wanted_(std::move(wanted)), fallback_(wanted_.size() + 1, 0) {
    std::uint32_t matched = 0;
    for (std::size_t i = 1; i < wanted_.size(); ++i) {
        while (matched > 0 && wanted_[i] != wanted_[matched]) matched = fallback_[matched];
        if (wanted_[i] == wanted_[matched]) ++matched;
        // For "abab" the table is 0,0,0,1,2: after "aba" and a byte other than 'b', the match goes
        // on from length 1.
        fallback_[i + 1] = matched;
    }
}

bool TextSearch::FoundIn(std::string_view text) const {
    if (wanted_.empty()) return true;
    if (text.size() < wanted_.size()) return false;
    std::uint32_t matched = 0;
    for (const char c : text) {
        while (matched > 0 && c != wanted_[matched]) matched = fallback_[matched];
        if (c == wanted_[matched] && ++matched == wanted_.size()) return true;
    }
    return false;
}

}  // namespace vqz::storage
