#pragma once
// What the voice-message windows are tested on: a player that plays nothing (with failOpen set
// it cannot open a file, as with a file it cannot read), and a folder of voice messages that the
// registry names as theirs.
#include <initializer_list>
#include <stdexcept>

#include "platform/Registry.h"
#include "tests/platform/TempDir.h"
#include "viewer/core/AudioPlayer.h"
#include "viewer/core/WaveList.h"

namespace vqz::test {

class SilentPlayer : public viewer::AudioPlayer {
public:
    bool failOpen = false;

    void Open(const QString& path) override {
        if (failOpen) throw std::runtime_error("cannot open " + path.toStdString());
    }
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    void Close() override {}
};

struct VoiceFolder {
    explicit VoiceFolder(std::initializer_list<const char*> files) {
        registry.WriteString(viewer::kWavFilesKey, "Path", dir.path() + "/");
        for (const char* file : files) WriteFile(dir.file(file), "RIFF");
    }

    TempDir dir;
    ScopedEnv registryDir{"VQZ_REGISTRY_DIR", dir.file("registry")};
    Registry registry{Hive::CurrentUser};
};

}  // namespace vqz::test
