#pragma once
// AudioPlayer over Qt Multimedia.
#include <QString>
#include <memory>

#include "viewer/core/AudioPlayer.h"

class QAudioOutput;
class QMediaPlayer;

namespace vqz::viewer {

class QtAudioPlayer : public AudioPlayer {
public:
    QtAudioPlayer();
    ~QtAudioPlayer() override;
    void Open(const QString& path) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Close() override;

private:
    void RequireOpen() const;

    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> output_;
    QString source_;
    bool open_ = false;
    bool failed_ = false;  // the file opened last has failed, and its failure was passed on
};

}  // namespace vqz::viewer
