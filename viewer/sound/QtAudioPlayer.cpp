#include "viewer/sound/QtAudioPlayer.h"

#include <QAudioOutput>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <stdexcept>

namespace vqz::viewer {

QtAudioPlayer::QtAudioPlayer() : player_(std::make_unique<QMediaPlayer>()), output_(std::make_unique<QAudioOutput>()) {
    player_->setAudioOutput(output_.get());
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                     [this](QMediaPlayer::Error, const QString& text) {
                         if (open_) ReportError(text);
                     });
}

QtAudioPlayer::~QtAudioPlayer() = default;

void QtAudioPlayer::Open(const QString& path) {
    Close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw SoundError(SoundFault::CannotOpen, path, file.errorString());
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        throw SoundError(SoundFault::NotWave, path);
    player_->setSource(QUrl::fromLocalFile(path));
    source_ = path;
    open_ = true;
}

void QtAudioPlayer::RequireOpen() const {
    if (!open_) throw std::runtime_error(kNoDeviceOpen);
}

void QtAudioPlayer::Play() {
    RequireOpen();
    // Without a sound output (no sound server) nothing would be heard.
    if (QMediaDevices::audioOutputs().isEmpty()) throw SoundError(SoundFault::NoOutput, source_);
    player_->play();
}

void QtAudioPlayer::Pause() {
    RequireOpen();
    if (player_->playbackState() == QMediaPlayer::PlayingState)
        player_->pause();
    else if (player_->playbackState() == QMediaPlayer::PausedState)
        player_->play();
}

void QtAudioPlayer::Stop() {
    RequireOpen();
    player_->stop();
}

void QtAudioPlayer::Close() {
    player_->stop();
    player_->setSource(QUrl());
    open_ = false;
}

}  // namespace vqz::viewer
