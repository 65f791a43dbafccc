#pragma once
// A search for one text inside others that never steps back in the text searched, so its time
// is linear in the lengths, whatever the two texts hold.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vqz::storage {

class TextSearch {
public:
    explicit TextSearch(std::string wanted);

    // Whether the wanted text occurs in `text`, exactly and case-sensitively; an empty wanted
    // text occurs in every text.
    bool FoundIn(std::string_view text) const;

private:
    std::string wanted_;
    // For each length of a matched beginning of wanted_, the length of its longest proper
    // beginning that is also its end: where the match goes on after a byte that differs.
    std::vector<std::uint32_t> fallback_;
};

}  // namespace vqz::storage
