// A headless scene for the game's sounds: the null audio backend (which keeps every voice's state),
// fixed frame time, a seeded game random stream, and the log's errors and warnings collected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace varn::test {

// A silent clip of `seconds`.
inline std::shared_ptr<const AudioClip> SilentClip(const std::string& name, double seconds = 0.5) {
    const auto frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
    return std::make_shared<const AudioClip>(AudioClip::FromFloats(name, 1, std::vector<float>(frames)));
}

struct AudioWorld {
    Scene scene;
    NullAudioBackend* backend = nullptr;
    AudioBuses* buses = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    explicit AudioWorld(uint32_t seed = 11) {
        scene.Engine().GameRandom().Seed(seed);
        auto null = std::make_unique<NullAudioBackend>();
        backend = null.get();
        buses = &scene.AddSystem<AudioBuses>(std::move(null));
        Log::SetListener([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
            if (level == LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    AudioWorld(const AudioWorld&) = delete;
    AudioWorld& operator=(const AudioWorld&) = delete;
    ~AudioWorld() { Log::SetListener({}); }

    void Frames(int n) { scene.RunFrames(n); }
    void Seconds(double s) { scene.RunSeconds(s); }
    // Voices the mixer would be playing now.
    size_t Sounding() const { return backend->Sounding(); }
};

}  // namespace varn::test
