#include "viewer/core/LazyAudioPlayer.h"

#include <stdexcept>

#include "platform/ProgramModule.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::viewer {

QString SoundErrorText(const SoundError& error) {
    const QString& name = error.Path();
    QString text;
    switch (error.Fault()) {
    case SoundFault::CannotOpen:
        text = Tr("mesCannotOpenWave", "Не удаётся открыть файл %1").arg(name);
        break;
    case SoundFault::NotWave:
        text = Tr("mesNotWaveFile", "Файл %1 не является звуковым файлом WAVE").arg(name);
        break;
    case SoundFault::NoOutput:
        text = Tr("mesNoSoundOutput", "Нет устройства вывода звука");
        break;
    case SoundFault::NoServer:
        text = Tr("mesSoundServerDown", "Звуковой сервер не запущен, звук не воспроизвести. Запустите его "
                                        "(pulseaudio --start) и повторите.");
        break;
    case SoundFault::CannotPlay:
        text = Tr("mesCannotPlaySound", "Звук не удаётся воспроизвести");
        break;
    }
    // The system's own reason, where there is one, follows as it came, on a line of its own.
    return error.Detail().isEmpty() ? text : text + QLatin1Char('\n') + error.Detail();
}

template <typename Call>
void LazyAudioPlayer::Worded(Call call) const {
    try {
        call();
    } catch (const SoundError& error) {
        throw std::runtime_error(SoundErrorText(error).toStdString());
    }
}

void LazyAudioPlayer::Open(const QString& path) {
    Worded([&] {
        if (!player_) {
            player_ = make_();
            player_->SetOnError([this](const QString& detail) {
                ReportError(SoundErrorText(SoundError(SoundFault::CannotPlay, QString(), detail)));
            });
        }
        player_->Open(path);
    });
}

AudioPlayer& LazyAudioPlayer::Opened() const {
    if (!player_) throw std::runtime_error(kNoDeviceOpen);
    return *player_;
}

void LazyAudioPlayer::Play() {
    Worded([&] { Opened().Play(); });
}
void LazyAudioPlayer::Pause() {
    Worded([&] { Opened().Pause(); });
}
void LazyAudioPlayer::Stop() {
    Worded([&] { Opened().Stop(); });
}

void LazyAudioPlayer::Close() {
    if (player_) player_->Close();
}

std::unique_ptr<AudioPlayer> LoadSoundOutput(const std::string& folder) {
    try {
        return MakeFromProgramModule<AudioPlayer>(folder + kSoundOutputModule, kSoundOutputFunction);
    } catch (const std::exception& e) {
        // No sound system to load: the file cannot be played.
        throw SoundError(SoundFault::CannotPlay, QString(), QString::fromUtf8(e.what()));
    }
}

}  // namespace vqz::viewer
