/*
 * Makes the sound input from the module in folder; the folder and module name are joined as they
 * are, so folder needs its trailing "/".
 */
#include "ide/core/LazyAudioCapture.h"

#include "platform/ProgramModule.h"

namespace vqz::ide {

std::unique_ptr<AudioCapture> LoadSoundInput(const std::string& folder) {
    return MakeFromProgramModule<AudioCapture>(folder + kSoundInputModule, kSoundInputFunction);
}

}  // namespace vqz::ide
