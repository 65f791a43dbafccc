// parlowen_sound.so: the voice messages' player over Qt Multimedia, loaded by the program when a
// voice message is first opened. Its one export (kSoundOutputFunction of LazyAudioPlayer.h)
// makes the player; the caller owns it.
#include "viewer/core/AudioPlayer.h"
#include "viewer/sound/QtAudioPlayer.h"

extern "C" __attribute__((visibility("default"))) vqz::viewer::AudioPlayer* ParlowenSoundOutput() {
    return new vqz::viewer::QtAudioPlayer();
}
