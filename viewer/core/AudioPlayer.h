#pragma once
// Playback of one sound file at a time. The program plays through Qt Multimedia; tests put a
// recording fake in its place. Every operation throws std::runtime_error with the player's
// message when it fails, and pause, stop and play throw "No MCI device open" when no file is open.
#include <QString>

namespace vqz::viewer {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Opens the file, closing one opened before.
    virtual void Open(const QString& path) = 0;
    // Starts playing and returns at once.
    virtual void Play() = 0;
    // Pauses a playing file, resumes a paused one.
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Releases the file; harmless when none is open.
    virtual void Close() = 0;
};

inline constexpr const char* kNoDeviceOpen = "No MCI device open";

}  // namespace vqz::viewer
