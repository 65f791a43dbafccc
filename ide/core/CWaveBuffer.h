#pragma once
// The growing buffer of captured sound: every block appended since the last clear.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vqz::ide {

class CWaveBuffer {
public:
    void Clear() { data_.clear(); }
    void Append(const uint8_t* data, size_t n) { data_.append(reinterpret_cast<const char*>(data), n); }
    size_t GetSize() const { return data_.size(); }
    const std::string& Data() const { return data_; }

private:
    std::string data_;
};

}  // namespace vqz::ide
