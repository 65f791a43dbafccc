// flowsmith_sound.so: the recorder's sound input over Qt Multimedia, loaded by the program when
// the recorder first records. Its one export (kSoundInputFunction of LazyAudioCapture.h) makes
// the device; the caller owns it.
#include "ide/core/AudioCapture.h"
#include "ide/sound/QtAudioCapture.h"

extern "C" __attribute__((visibility("default"))) vqz::ide::AudioCapture* FlowsmithSoundInput() {
    return new vqz::ide::QtAudioCapture();
}
