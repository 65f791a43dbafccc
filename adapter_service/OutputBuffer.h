#pragma once
// A caller-side output buffer for a plug-in function: a fixed size, started as an empty text.
// Its text is read no further than the buffer's end and loses any line break, so a plug-in can
// never add a reply line of its own.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "adapter_service/LineProtocol.h"

namespace vqz::adapter {

class OutputBuffer {
public:
    explicit OutputBuffer(std::size_t size) : data_(new char[size]), size_(size) { data_[0] = '\0'; }
    char* Data() { return data_.get(); }
    std::string Text() const { return WithoutLineBreaks({data_.get(), ::strnlen(data_.get(), size_)}); }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_;
};

}  // namespace vqz::adapter
