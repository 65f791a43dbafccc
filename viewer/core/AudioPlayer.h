#pragma once
// Playback of one sound file at a time. The program plays through Qt Multimedia; tests put a
// recording fake in its place. Every operation throws std::runtime_error when it fails, and
// pause, stop and play throw "No MCI device open" when no file is open. The sound module throws
// SoundError, which says what failed; the window words it from the message table.
#include <QString>
#include <functional>
#include <stdexcept>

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
    // went away, the file could not be decoded). The sound module passes the sound system's own
    // message, which the window's player words as CannotPlay.
    void SetOnError(std::function<void(const QString&)> handler) { onError_ = std::move(handler); }

protected:
    void ReportError(const QString& text) {
        if (onError_) onError_(text);
    }

private:
    std::function<void(const QString&)> onError_;
};

inline constexpr const char* kNoDeviceOpen = "No MCI device open";

enum class SoundFault {
    CannotOpen,      // the file cannot be opened (detail: the system's reason)
    NotWave,         // the file is no wave file
    NoOutput,        // there is no sound output device to play on
    NoServer,        // no sound server runs (detail: where it was looked for, and why not there)
    CannotPlay,      // the sound system failed (detail: its message)
};

// A failure of the sound module: what failed and on which file. what() is for logs only.
class SoundError : public std::runtime_error {
public:
    SoundError(SoundFault fault, const QString& path, const QString& detail = {})
        : std::runtime_error(("sound: " + path + " " + detail).toStdString()), fault_(fault), path_(path),
          detail_(detail) {}
    SoundFault Fault() const { return fault_; }
    const QString& Path() const { return path_; }
    const QString& Detail() const { return detail_; }

private:
    SoundFault fault_;
    QString path_;
    QString detail_;
};

}  // namespace vqz::viewer
