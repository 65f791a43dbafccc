#pragma once
// The voice messages' player, made when a file is first opened: the program starts without the
// sound system, which is loaded only when someone plays a voice message. It is the window's side
// of the sound module: the module's failures (SoundError, and the messages it reports while a
// file plays) reach the window worded from the message table.
#include <functional>
#include <memory>
#include <string>

#include "viewer/core/AudioPlayer.h"

namespace vqz::viewer {

class LazyAudioPlayer : public AudioPlayer {
public:
    using Factory = std::function<std::unique_ptr<AudioPlayer>()>;
    // make may throw (the sound system cannot be loaded); it is tried again on the next open.
    explicit LazyAudioPlayer(Factory make) : make_(std::move(make)) {}

    void Open(const QString& path) override;
    // Before any open these fail as the player does with no file open.
    void Play() override;
    void Pause() override;
    void Stop() override;
    // Nothing to release before any open.
    void Close() override;
    bool Made() const { return player_ != nullptr; }

private:
    AudioPlayer& Opened() const;
    template <typename Call>
    void Worded(Call call) const;

    Factory make_;
    std::unique_ptr<AudioPlayer> player_;
};

// The module beside the program that holds the player over the sound system.
inline constexpr const char* kSoundOutputModule = "parlowen_sound.so";
inline constexpr const char* kSoundOutputFunction = "ParlowenSoundOutput";

// The player of the module in folder (ending in "/"); throws SoundError (CannotPlay) when the
// module cannot be loaded.
std::unique_ptr<AudioPlayer> LoadSoundOutput(const std::string& folder);

// The message-table text for a failure of the sound module.
QString SoundErrorText(const SoundError& error);

}  // namespace vqz::viewer
