// Synthesis speed: every shipped sound and song rendered, as a game with a real audio device does it
// at load. Pin it with taskset -c 0 for one core.
#include <benchmark/benchmark.h>

#include "platform/audio/AudioClipStore.h"

using namespace varn;

namespace {

void BM_RenderShippedSounds(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        AudioClipStore store(VARN_SOURCE_DIR "/assets/resources");
        for (const std::string& path : store.List()) frames += store.Load(path)->Frames();
    }
    state.counters["audio_s"] = static_cast<double>(frames) / AudioClip::kSampleRate;
}
BENCHMARK(BM_RenderShippedSounds)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
