/*
 * Captures sound from an AudioCapture device into a mutex-guarded buffer and writes it out as a
 * RIFF WAVE file. Start fills the format, then gives the device a callback that lands in OnData on
 * the device's thread. Stop ends the capture and leaves the buffer as it is. ClearBuffer,
 * BufferSize and SaveToWav take the same mutex as OnData. The destructor stops any running capture
 * before the object goes.
 */
#include "ide/core/CWaveIn.h"

#include "platform/AtomicFile.h"

namespace vqz::ide {
namespace {

// Writes the low bytes of value, lowest first (little-endian), as RIFF needs: value 0x1234 with
// bytes 2 appends 0x34 then 0x12.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

CWaveIn::CWaveIn(AudioCapture& device) : device_(device) {}

CWaveIn::~CWaveIn() {
    Stop();
}

bool CWaveIn::InitFormat() {
    NoDevice = !device_.HasDevice();
    // The server's reason is asked for only when there is no device; otherwise NoServer is
    // emptied.
    NoServer = NoDevice ? device_.ServerProblem() : std::string();
    if (NoDevice) return false;
    Format = WaveFormat{};
    FramesPerBlock = 240;
    return true;
}

bool CWaveIn::Start() {
    if (recording_) return false;
    // A device that is missing or cannot be opened starts no capture, so nothing waits for it.
    if (!InitFormat()) return false;
    // Bytes in one block are bytes per frame times frames: a blockAlign of 2 gives 2 × 240 = 480.
    const size_t blockBytes = static_cast<size_t>(Format.blockAlign) * FramesPerBlock;
    if (!device_.Start(Format, blockBytes, [this](const uint8_t* data, size_t size) { OnData(data, size); }))
        return false;
    // Set only after the device has accepted the callback, so a failed device start leaves Stop
    // with nothing to do.
    recording_ = true;
    return true;
}

bool CWaveIn::Stop() {
    if (!recording_) return false;
    device_.Stop();  // delivers the last block before it returns
    recording_ = false;
    return true;
}

bool CWaveIn::OnData(const uint8_t* data, size_t size) {
    // An empty block is dropped without taking the lock.
    if (size == 0) return false;
    const std::lock_guard lock(mutex_);
    buffer_.Append(data, size);
    return true;
}

void CWaveIn::ClearBuffer() {
    const std::lock_guard lock(mutex_);
    buffer_.Clear();
}

size_t CWaveIn::BufferSize() const {
    const std::lock_guard lock(mutex_);
    return buffer_.GetSize();
}

std::string CWaveIn::WaveFileBytes(const WaveFormat& format, const std::string& samples) {
    const auto n = static_cast<uint32_t>(samples.size());
    std::string out;
    out.reserve(44 + samples.size());
    out += "RIFF";
    // The RIFF size counts everything after its own 8 bytes: "WAVE" 4, fmt header 8, fmt body 16,
    // data header 8, which is 36 plus the samples, so 480 bytes give 516.
    PutLe(out, 36 + n, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, format.formatTag, 2);
    PutLe(out, format.channels, 2);
    PutLe(out, format.samplesPerSec, 4);
    PutLe(out, format.avgBytesPerSec, 4);
    PutLe(out, format.blockAlign, 2);
    PutLe(out, format.bitsPerSample, 2);
    out += "data";
    PutLe(out, n, 4);
    out += samples;
    return out;
}

bool CWaveIn::SaveToWav(const std::string& fileName, std::string* error) const {
    std::string bytes;
    {
        const std::lock_guard lock(mutex_);
        // The file image is built under the lock, and the slow write happens after it is released,
        // so the device thread is not held up.
        bytes = WaveFileBytes(Format, buffer_.Data());
    }
    RemoveStaleSaveTemporaries(fileName);  // what a recording's save killed on its way left behind
    return SaveFileAtomic(fileName, bytes, error);
}

}  // namespace vqz::ide
