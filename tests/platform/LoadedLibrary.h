#pragma once
// Whether a shared library whose file name holds the given text is loaded in this process.
#include <link.h>

#include <cstring>

namespace vqz::test {

inline bool LibraryLoaded(const char* nameHolds) {
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void* wanted) {
                   return info->dlpi_name && std::strstr(info->dlpi_name, static_cast<const char*>(wanted)) ? 1 : 0;
               },
               const_cast<char*>(nameHolds)) != 0;
}

}  // namespace vqz::test
