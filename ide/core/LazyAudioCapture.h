#pragma once
// The recorder's sound input, made when the recorder first asks for it: the program starts
// without the sound system, which is loaded only when someone records.
#include <functional>
#include <memory>
#include <string>

#include "ide/core/AudioCapture.h"

namespace vqz::ide {

class LazyAudioCapture : public AudioCapture {
public:
    using Factory = std::function<std::unique_ptr<AudioCapture>()>;
    // make may throw (the sound system cannot be loaded); it is tried again on the next use.
    explicit LazyAudioCapture(Factory make) : make_(std::move(make)) {}

    bool HasDevice() const override { return Device().HasDevice(); }
    std::string ServerProblem() const override { return Device().ServerProblem(); }
    bool Start(const WaveFormat& format, size_t blockBytes, Sink sink) override {
        return Device().Start(format, blockBytes, std::move(sink));
    }
    void Stop() override {
        if (device_) device_->Stop();
    }
    bool Made() const { return device_ != nullptr; }

private:
    AudioCapture& Device() const {
        if (!device_) device_ = make_();
        return *device_;
    }

    Factory make_;
    mutable std::unique_ptr<AudioCapture> device_;
};

// The module beside the program that holds the sound input over the sound system.
inline constexpr const char* kSoundInputModule = "flowsmith_sound.so";
inline constexpr const char* kSoundInputFunction = "FlowsmithSoundInput";

// The sound input of the module in folder (ending in "/"); throws std::runtime_error when the
// module cannot be loaded.
std::unique_ptr<AudioCapture> LoadSoundInput(const std::string& folder);

}  // namespace vqz::ide
