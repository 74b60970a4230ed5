// Deferred clips: their length is known before any synthesis, their samples are made once when first
// needed, and they are the very samples a clip synthesised at load has.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/audio/AudioClipStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

// Sample number i, counted across the channels, has the value i / 1000, so a value tells its
// place. In stereo, frame 10 on channel 1 is number 21 and reads 0.021.
AudioClip Ramp(int channels, int64_t frames) {
    std::vector<float> samples;
    for (int64_t i = 0; i < frames * channels; ++i) samples.push_back(static_cast<float>(i) / 1000.0f);
    return AudioClip::FromFloats("ramp", channels, std::move(samples));
}

TEST(DeferredClip, KnowsItsLengthWithoutRendering) {
    int renders = 0;
    const AudioClip clip = AudioClip::Deferred("Audio/Test/Ramp", 441, true, [&] {
        ++renders;
        return Ramp(2, 441);
    });
    EXPECT_TRUE(clip.IsDeferred());
    EXPECT_EQ(clip.Frames(), 441);
    // 441 frames at 44100 a second.
    EXPECT_DOUBLE_EQ(clip.Length(), 0.01);
    // One second lies past the end, so the answer stops at the clip's 441 frames instead of giving
    // 44100.
    EXPECT_EQ(clip.FrameAt(1.0), 441);
    EXPECT_TRUE(clip.loop);
    EXPECT_EQ(renders, 0);
}

TEST(DeferredClip, RendersOnceWhenItsSamplesAreAskedFor) {
    int renders = 0;
    const AudioClip clip = AudioClip::Deferred("Audio/Test/Ramp", 100, false, [&] {
        ++renders;
        return Ramp(2, 100);
    });
    // Made before anything is rendered, so sharing must work for a result that does not exist yet.
    const AudioClip copy = clip;  // copies share the one rendering
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_FLOAT_EQ(clip.Sample(10, 1), 0.021f);
    // 100 stereo frames are 200 samples, the last and loudest being number 199.
    EXPECT_FLOAT_EQ(copy.Peak(), 0.199f);
    EXPECT_EQ(copy.ToStereoInt16(), Ramp(2, 100).ToStereoInt16());
    // The render function calls its clip "ramp"; the name given to the deferred clip wins.
    EXPECT_EQ(clip.Rendered().name, "Audio/Test/Ramp");
    EXPECT_EQ(renders, 1);
}

TEST(DeferredClip, RendersOnceWhenAskedFromManyThreads) {
    std::atomic<int> renders = 0;
    const AudioClip clip = AudioClip::Deferred("Audio/Test/Ramp", 1000, false, [&] {
        ++renders;
        return Ramp(1, 1000);
    });
    std::vector<std::thread> threads;
    std::atomic<int> right = 0;
    // Each thread adds 1 if it read the right sample, so a thread that got in before the rendering
    // was complete would leave the sum under 4. The threads use the clip by reference and are
    // joined before it goes.
    for (int t = 0; t < 4; ++t) threads.emplace_back([&] { right += clip.Sample(999, 0) == 0.999f; });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(renders.load(), 1);
    EXPECT_EQ(right.load(), 4);
}

// The length was announced before the samples existed, and playback may already be timed by it, so
// the rendering is fitted to it: 60 frames are filled up to 100 and 160 are cut to 100.
TEST(DeferredClip, ARenderOfAnotherLengthKeepsThePromisedLength) {
    const AudioClip shorter = AudioClip::Deferred("Audio/Test/Short", 100, false, [] { return Ramp(1, 60); });
    EXPECT_EQ(shorter.Rendered().Frames(), 100);
    EXPECT_EQ(shorter.Sample(99, 0), 0.0f);  // padded with silence
    const AudioClip longer = AudioClip::Deferred("Audio/Test/Long", 100, false, [] { return Ramp(2, 160); });
    EXPECT_EQ(longer.Rendered().Frames(), 100);
    EXPECT_EQ(longer.Frames(), 100);
}

TEST(DeferredClip, ASourceTimesItWithoutRenderingIt) {
    Scene scene;
    scene.AddSystem<AudioBuses>(std::make_unique<NullAudioBackend>());
    int renders = 0;
    auto clip = std::make_shared<const AudioClip>(AudioClip::Deferred("Audio/Test/Ramp", 44100, false, [&] {
        ++renders;
        return Ramp(1, 44100);
    }));
    AudioSource* source = scene.CreateObject("speaker")->AddComponent<AudioSource>();
    source->clip = clip;
    source->Play();
    // 59 frames are just short of the clip's one second; the two after them make 61 and pass it.
    scene.RunFrames(59, 1.0 / 60.0);
    EXPECT_TRUE(source->IsPlaying());
    scene.RunFrames(2, 1.0 / 60.0);
    EXPECT_FALSE(source->IsPlaying());  // ran to its end after one second
    EXPECT_EQ(renders, 0);
}

// Every shipped sound, deferred, has the length and then the very samples of the one made at load.
TEST(DeferredClip, EveryShippedSoundIsTheSameDeferred) {
    // Two stores over the same folder, one making samples as it loads and the other leaving them
    // until asked.
    AudioClipStore atLoad((test::SourceAssets() / "resources").string(), AudioClipStore::Render::AtLoad);
    AudioClipStore whenNeeded((test::SourceAssets() / "resources").string(),
                              AudioClipStore::Render::WhenNeeded);
    const std::vector<std::string> paths = atLoad.List();
    // An empty list, from a wrong folder for example, would let the loop below pass without
    // comparing anything.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        const auto deferred = whenNeeded.Load(path);
        ASSERT_TRUE(deferred->IsDeferred()) << path;
        const auto made = atLoad.Load(path);
        EXPECT_FALSE(made->IsDeferred()) << path;
        // Compared before Rendered is called below, so this tests the length worked out in advance
        // and not that of the finished samples.
        EXPECT_EQ(deferred->Frames(), made->Frames()) << path;
        EXPECT_EQ(deferred->loop, made->loop) << path;
        const AudioClip& rendered = deferred->Rendered();
        EXPECT_EQ(rendered.channels, made->channels) << path;
        // Exact equality with no tolerance, so synthesis must give the same floats each time it
        // runs on a recipe.
        EXPECT_EQ(rendered.floats, made->floats) << path;
        EXPECT_EQ(rendered.name, made->name) << path;
    }
}

}  // namespace
}  // namespace varn
