#pragma once
// The recorder's sound input: 16-bit mono PCM at 8,000 samples per second, captured in blocks
// of 240 frames (30 ms) into a buffer that collects every capture until it is cleared, and
// saved as a RIFF WAVE file.
#include <mutex>
#include <string>

#include "ide/core/AudioCapture.h"
#include "ide/core/CWaveBuffer.h"

namespace vqz::ide {

class CWaveIn {
public:
    // Asks nothing of the device yet: the first Start looks for it.
    explicit CWaveIn(AudioCapture& device);
    virtual ~CWaveIn();
    CWaveIn(const CWaveIn&) = delete;
    CWaveIn& operator=(const CWaveIn&) = delete;

    // Fills the format; false (and NoDevice set) when the system has no input device.
    bool InitFormat();
    // Starts a capture; false when one runs or no device can be opened. The buffer is kept:
    // a second capture appends to the first.
    bool Start();
    // Stops a running capture; every block captured up to here is in the buffer afterwards.
    // False when none runs.
    bool Stop();
    bool IsRecording() const { return recording_; }

    // Appends a captured block; called from the device's thread.
    virtual bool OnData(const uint8_t* data, size_t size);

    void ClearBuffer();
    size_t BufferSize() const;
    // Writes the captured sound as a wave file, replacing the file whole or not at all.
    bool SaveToWav(const std::string& fileName, std::string* error = nullptr) const;
    // The 44-byte header and the samples of a wave file of the given format.
    static std::string WaveFileBytes(const WaveFormat& format, const std::string& samples);

    WaveFormat Format;
    int FramesPerBlock = 240;
    bool NoDevice = false;
    // With NoDevice: why the sound server cannot be reached, empty when it can be.
    std::string NoServer;

private:
    AudioCapture& device_;
    bool recording_ = false;
    mutable std::mutex mutex_;  // the buffer, shared with the device's thread
    CWaveBuffer buffer_;
};

}  // namespace vqz::ide
