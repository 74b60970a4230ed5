/*
 * Tests a renderer that works through deferred clips on background threads, so that their samples
 * are ready before they are played. Clips go in through a function taken from the renderer, which
 * may be called even after the renderer has gone. A shared count of renders shows that no clip is
 * made twice, whether a background thread or the first use makes it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipPrerenderer.h"

namespace varn {
namespace {

struct Counted {
    // Held by shared pointer because each clip's render function keeps its own copy, and atomic
    // because several threads may add to it at once.
    std::shared_ptr<std::atomic<int>> renders = std::make_shared<std::atomic<int>>(0);

    std::shared_ptr<const AudioClip> Clip(int frames) const {
        return std::make_shared<const AudioClip>(
            AudioClip::Deferred("Audio/Test", frames, false, [renders = renders, frames] {
                ++*renders;
                return AudioClip::FromFloats("Audio/Test", 1, std::vector<float>(frames, 0.25f));
            }));
    }
};

TEST(ClipPrerendererTest, RendersEveryClipAddedOnceAndAheadOfUse) {
    Counted counted;
    std::vector<std::shared_ptr<const AudioClip>> clips;
    // Each clip has its own length, so samples that ended up in the wrong clip would show.
    for (int i = 0; i < 12; ++i) clips.push_back(counted.Clip(100 + i));
    ClipPrerenderer prerenderer(3);
    const auto add = prerenderer.Adder();
    for (const auto& clip : clips) add(clip);
    prerenderer.WaitIdle();
    EXPECT_EQ(*counted.renders, 12);
    for (size_t i = 0; i < clips.size(); ++i) {
        EXPECT_EQ(clips[i]->Frames(), static_cast<int64_t>(100 + i));
        EXPECT_FLOAT_EQ(clips[i]->Sample(50, 0), 0.25f);
    }
    EXPECT_EQ(*counted.renders, 12);  // played later: nothing made twice
}

TEST(ClipPrerendererTest, ClipsLeftWhenItCloseRenderWhenNeededAndLaterAddsAreIgnored) {
    Counted counted;
    std::vector<std::shared_ptr<const AudioClip>> clips;
    std::function<void(ClipPrerenderer::Clip)> add;
    {
        ClipPrerenderer prerenderer(1);
        add = prerenderer.Adder();
        for (int i = 0; i < 50; ++i) {
            clips.push_back(counted.Clip(2000));
            add(clips.back());
        }
    }  // closes without waiting for the queue
    // How many were done before closing depends on timing, so just an upper bound can be checked.
    const int ahead = *counted.renders;
    EXPECT_LE(ahead, 50);
    add(counted.Clip(10));  // its renderer is gone: nothing happens
    // Asking for a sample makes whatever clips were left in the queue.
    for (const auto& clip : clips) EXPECT_FLOAT_EQ(clip->Sample(1999, 0), 0.25f);
    EXPECT_EQ(*counted.renders, 50);
}

}  // namespace
}  // namespace varn
