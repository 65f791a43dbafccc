#pragma once
// Sound input from the system's default input device through Qt Multimedia. The captured bytes
// arrive on the window thread as the device fills its buffer.
#include <QObject>
#include <memory>

#include "ide/core/AudioCapture.h"

class QAudioSource;
class QIODevice;

namespace vqz::ide {

class QtAudioCapture : public QObject, public AudioCapture {
public:
    QtAudioCapture();
    ~QtAudioCapture() override;

    bool HasDevice() const override;
    std::string ServerProblem() const override;
    bool Start(const WaveFormat& format, size_t blockBytes, Sink sink) override;
    void Stop() override;

private:
    void Deliver();

    std::unique_ptr<QAudioSource> source_;
    QIODevice* input_ = nullptr;
    Sink sink_;
};

}  // namespace vqz::ide
