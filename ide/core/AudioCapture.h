#pragma once
// Sound input as the recorder uses it: a device that captures PCM in the given format and
// hands the captured bytes to a sink, block by block. The program's one is over the sound
// system; tests feed generated sound.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vqz::ide {

struct WaveFormat {
    uint16_t formatTag = 1;  // PCM
    uint16_t channels = 1;
    uint32_t samplesPerSec = 8000;
    uint32_t avgBytesPerSec = 16000;
    uint16_t blockAlign = 2;
    uint16_t bitsPerSample = 16;
};

class AudioCapture {
public:
    using Sink = std::function<void(const uint8_t* data, size_t size)>;
    virtual ~AudioCapture() = default;

    // Whether the system has a sound input device at all.
    virtual bool HasDevice() const = 0;
    // Why the sound server cannot be reached, asked when no device is found; empty when it
    // can be, or when that cannot be told.
    virtual std::string ServerProblem() const { return {}; }
    // Opens the device and starts capturing; the sink gets the bytes in blocks of about
    // blockBytes, on whichever thread the device delivers them. False when it cannot start.
    virtual bool Start(const WaveFormat& format, size_t blockBytes, Sink sink) = 0;
    // Stops and closes the device. What was captured before is delivered first; the sink is
    // never called once Stop has returned.
    virtual void Stop() = 0;
};

}  // namespace vqz::ide
