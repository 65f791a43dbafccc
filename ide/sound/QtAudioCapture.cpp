/*
 * Wraps a QAudioSource on the default input device. Start opens it with 16-bit samples at the
 * caller's rate and channel count, and each readyRead makes Deliver hand every byte read so far to
 * the sink. Stop first drains what is left through Deliver, then disconnects and releases the
 * source; the destructor calls it.
 */
#include "ide/sound/QtAudioCapture.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include "platform/SoundServer.h"

namespace vqz::ide {

QtAudioCapture::QtAudioCapture() = default;

QtAudioCapture::~QtAudioCapture() {
    Stop();
}

bool QtAudioCapture::HasDevice() const {
    return !QMediaDevices::audioInputs().isEmpty();
}

std::string QtAudioCapture::ServerProblem() const {
    return SoundServerProblem();
}

bool QtAudioCapture::Start(const WaveFormat& format, size_t blockBytes, Sink sink) {
    // A capture already running refuses a second Start.
    if (source_) return false;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return false;
    QAudioFormat qformat;
    qformat.setSampleRate(static_cast<int>(format.samplesPerSec));
    qformat.setChannelCount(format.channels);
    qformat.setSampleFormat(QAudioFormat::Int16);
    // Returns false with no state changed when the device cannot take this format.
    if (!device.isFormatSupported(qformat)) return false;
    source_ = std::make_unique<QAudioSource>(device, qformat);
    // The buffer holds four blocks, e.g. 3,200 bytes for 800-byte blocks.
    source_->setBufferSize(static_cast<qsizetype>(blockBytes) * 4);
    sink_ = std::move(sink);
    input_ = source_->start();
    // On failure every member is cleared, so Start may be tried again.
    if (!input_ || source_->error() != QAudio::NoError) {
        source_.reset();
        input_ = nullptr;
        sink_ = nullptr;
        return false;
    }
    connect(input_, &QIODevice::readyRead, this, &QtAudioCapture::Deliver);
    return true;
}

void QtAudioCapture::Deliver() {
    if (!input_ || !sink_) return;
    const QByteArray data = input_->readAll();
    if (!data.isEmpty()) sink_(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()));
}

void QtAudioCapture::Stop() {
    if (!source_) return;
    // Bytes still buffered reach the sink before it is dropped.
    Deliver();
    disconnect(input_, nullptr, this, nullptr);
    source_->stop();
    source_.reset();
    input_ = nullptr;
    sink_ = nullptr;
}

}  // namespace vqz::ide
