#include "viewer/sound/QtAudioPlayer.h"

#include <QAudioOutput>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <stdexcept>

#include "platform/SoundServer.h"

namespace vqz::viewer {

QtAudioPlayer::QtAudioPlayer() : player_(std::make_unique<QMediaPlayer>()), output_(std::make_unique<QAudioOutput>()) {
    player_->setAudioOutput(output_.get());
    // The sound system may report one failure several times: it is passed on once per file opened.
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                     [this](QMediaPlayer::Error, const QString& text) {
                         if (!open_ || failed_) return;
                         failed_ = true;
                         ReportError(text);
                     });
}

namespace {

quint32 LittleEndian32(const QByteArray& bytes, qsizetype at) {
    quint32 value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Whether the file is a RIFF WAVE file with a format chunk and a data chunk, so that a header
// followed by anything else is turned away before the sound system is given it.
bool IsWaveFile(QFile& file) {
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return false;
    bool format = false;
    for (;;) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8) return false;
        const quint32 size = LittleEndian32(chunk, 4);
        const QByteArray id = chunk.left(4);
        if (id == "data") return format && size > 0;
        if (id == "fmt ") {
            if (size < 16) return false;
            const QByteArray fmt = file.read(16);
            if (fmt.size() < 16) return false;
            const quint32 channels = static_cast<unsigned char>(fmt[2]) | static_cast<unsigned char>(fmt[3]) << 8;
            const quint32 rate = LittleEndian32(fmt, 4);
            if (channels == 0 || rate == 0) return false;
            format = true;
            if (!file.seek(file.pos() + size - 16 + (size & 1))) return false;
            continue;
        }
        if (!file.seek(file.pos() + size + (size & 1))) return false;
    }
}

}  // namespace

QtAudioPlayer::~QtAudioPlayer() = default;

void QtAudioPlayer::Open(const QString& path) {
    Close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw SoundError(SoundFault::CannotOpen, path, file.errorString());
    if (!IsWaveFile(file)) throw SoundError(SoundFault::NotWave, path);
    failed_ = false;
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
    if (QMediaDevices::audioOutputs().isEmpty()) {
        // The failure is this one: what the sound system would report about the file follows it no more.
        failed_ = true;
        player_->setSource(QUrl());
        // None because no sound server runs: that is what the user has to mend.
        if (const std::string why = SoundServerProblem(); !why.empty())
            throw SoundError(SoundFault::NoServer, source_, QString::fromStdString(why));
        throw SoundError(SoundFault::NoOutput, source_);
    }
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
