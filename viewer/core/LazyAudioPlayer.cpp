#include "viewer/core/LazyAudioPlayer.h"

#include <stdexcept>

#include "platform/ProgramModule.h"

namespace vqz::viewer {

void LazyAudioPlayer::Open(const QString& path) {
    if (!player_) player_ = make_();
    player_->Open(path);
}

AudioPlayer& LazyAudioPlayer::Opened() const {
    if (!player_) throw std::runtime_error(kNoDeviceOpen);
    return *player_;
}

void LazyAudioPlayer::Play() { Opened().Play(); }
void LazyAudioPlayer::Pause() { Opened().Pause(); }
void LazyAudioPlayer::Stop() { Opened().Stop(); }

void LazyAudioPlayer::Close() {
    if (player_) player_->Close();
}

std::unique_ptr<AudioPlayer> LoadSoundOutput(const std::string& folder) {
    return MakeFromProgramModule<AudioPlayer>(folder + kSoundOutputModule, kSoundOutputFunction);
}

}  // namespace vqz::viewer
