#pragma once
// Playback of one sound file at a time. The program plays through Qt Multimedia; tests put a
// recording fake in its place. Every operation throws std::runtime_error with the player's
// message when it fails, and pause, stop and play throw "No MCI device open" when no file is open.
#include <QString>
#include <functional>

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

    // Called with the player's message when it fails after Play has returned (the sound output
    // went away, the file could not be decoded).
    void SetOnError(std::function<void(const QString&)> handler) { onError_ = std::move(handler); }

protected:
    void ReportError(const QString& text) {
        if (onError_) onError_(text);
    }

private:
    std::function<void(const QString&)> onError_;
};

inline constexpr const char* kNoDeviceOpen = "No MCI device open";

}  // namespace vqz::viewer
