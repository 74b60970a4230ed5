// Every shipped sound: renders, is audible, has its length, never clips, and loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/AudioClipStore.h"
#include "platform/audio/Reverb.h"
#include "platform/audio/Song.h"
#include "platform/audio/SoundRecipe.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

// Built on first use and shared by all tests here.
AudioClipStore& Store() {
    static AudioClipStore store((test::SourceAssets() / "resources").string());
    return store;
}

// Root mean square over frames from up to but not including to, with all channels pooled. The
// divisor is at least 1, so an empty range gives 0 instead of dividing by zero.
double Rms(const AudioClip& clip, int64_t from, int64_t to) {
    double sum = 0;
    for (int64_t f = from; f < to; ++f) {
        for (int c = 0; c < clip.channels; ++c) sum += clip.Sample(f, c) * clip.Sample(f, c);
    }
    return std::sqrt(sum / std::max<int64_t>(1, (to - from) * clip.channels));
}

// The seam of a loop must not jump more than twice what nearly every step inside the clip does.
bool ClicksAtSeam(const AudioClip& clip) {
    // Needs at least two frames, since the steps between neighbours are what the seam is measured
    // against.
    const int64_t frames = clip.Frames();
    for (int c = 0; c < clip.channels; ++c) {
        std::vector<float> steps;
        steps.reserve(static_cast<size_t>(frames));
        for (int64_t f = 1; f < frames; ++f)
            steps.push_back(std::fabs(clip.Sample(f, c) - clip.Sample(f - 1, c)));
        std::sort(steps.begin(), steps.end());
        // Takes the step at 99.9 percent of the sorted list, so that a few sharp attacks do not
        // raise the limit. Of 5001 steps it picks index 4995 and passes over the five largest.
        const float typical = steps[static_cast<size_t>(static_cast<double>(steps.size()) * 0.999)];
        // The seam is the step from the last frame back to the first. One bad channel is enough to
        // fail the clip.
        if (std::fabs(clip.Sample(0, c) - clip.Sample(frames - 1, c)) > 2 * typical) return true;
    }
    return false;
}

// Half amplitude, starting at zero, so only the number of cycles decides whether the end meets the
// start.
AudioClip Sine(double seconds, double hz) {
    std::vector<float> samples;
    for (int64_t f = 0; f < static_cast<int64_t>(seconds * AudioClip::kSampleRate); ++f) {
        samples.push_back(0.5f * static_cast<float>(std::sin(2 * M_PI * hz * f / AudioClip::kSampleRate)));
    }
    return AudioClip::FromFloats("sine", 1, std::move(samples));
}

TEST(AudioContent, TheSeamCheckHearsAClick) {
    // 0.1 s at 440 Hz is exactly 44 cycles. At 443.5 Hz it is 44.35, which ends near 0.5 * sin(2 *
    // pi * 0.35), about 0.40, and then drops to 0 at the seam.
    EXPECT_FALSE(ClicksAtSeam(Sine(0.1, 440)));   // whole cycles: a clean join
    EXPECT_TRUE(ClicksAtSeam(Sine(0.1, 443.5)));  // cut mid-cycle: a jump
}

// Works the length out from the source file, to compare with the rendered clip. Songs give their
// own length. A recipe that loops or has a set duration lasts exactly its length; any other also
// rings on for its reverb tail.
double ExpectedLength(const std::string& path) {
    const std::string file = Store().FileFor(path);
    if (file.ends_with(AudioClipStore::kSongSuffix)) return Song::FromFile(file).Length();
    const SoundRecipe recipe = SoundRecipe::FromFile(file);
    if (recipe.loop || recipe.duration > 0) return recipe.Length();
    return recipe.Length() + Reverb::TailSeconds(recipe.reverb);
}

TEST(AudioContent, EveryClipRendersAudibleAtItsLengthWithoutClipping) {
    const std::vector<std::string> paths = Store().List();
    // Keeps the loop from passing on an empty or nearly empty list.
    ASSERT_GT(paths.size(), 40u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto clip = Store().Load(path);
        ASSERT_GT(clip->Frames(), 0);
        // Allows one and a half samples, as a clip can only be a whole number of frames long.
        EXPECT_NEAR(clip->Length(), ExpectedLength(path), 1.5 / AudioClip::kSampleRate);
        EXPECT_LT(clip->Peak(), 1.0f);
        EXPECT_GT(clip->Peak(), 0.02f) << "too quiet to hear in a fight";
        // The peak alone would let through a clip with a single spike in silence; this asks for
        // some level over the whole length.
        EXPECT_GT(Rms(*clip, 0, clip->Frames()), 1e-3);
        if (clip->loop) {
            EXPECT_FALSE(ClicksAtSeam(*clip)) << "clicks where it loops";
        }
    }
}

struct Named {
    const char* path;
    bool loop;
};

// The clips the game's templates and scene are built with: each one must exist and loop or not as named.
const Named kGameClips[] = {
    {"Audio/Guns/PistolShot", false},     {"Audio/Guns/RifleShot", false},
    {"Audio/Guns/SmgLoop", true},         {"Audio/Guns/AssaultLoop", true},
    {"Audio/Guns/MachineGunLoop", true},  {"Audio/Guns/ShotgunShot", false},
    {"Audio/Guns/LauncherShot", false},   {"Audio/Impacts/Bullet1", false},
    {"Audio/Impacts/Bullet2", false},     {"Audio/Impacts/Bullet3", false},
    {"Audio/Impacts/Ricochet", false},    {"Audio/Explosions/Small", false},
    {"Audio/Explosions/Medium", false},   {"Audio/Explosions/Big", false},
    {"Audio/Explosions/Bomb", false},     {"Audio/Battle/Hit1", false},
    {"Audio/Battle/Hit2", false},         {"Audio/Battle/Hit3", false},
    {"Audio/Battle/Hit4", false},         {"Audio/Battle/Die1", false},
    {"Audio/Battle/Die2", false},         {"Audio/Battle/Die3", false},
    {"Audio/Battle/Die4", false},         {"Audio/General/Fire1", false},
    {"Audio/General/Fire2", false},       {"Audio/General/Fire3", false},
    {"Audio/General/Run1", false},        {"Audio/General/Run2", false},
    {"Audio/General/Run3", false},        {"Audio/General/Escape1", false},
    {"Audio/General/Escape2", false},     {"Audio/General/Escape3", false},
    {"Audio/Player/FootstepsLoop", true}, {"Audio/Player/Knife", false},
    {"Audio/World/GateOpen", false},      {"Audio/World/Hazard", false},
    {"Audio/World/MineClick", false},     {"Audio/World/BomberEngine", true},
    {"Audio/World/BombWhistle", false},   {"Audio/World/WarCry", false},
    {"Audio/UI/ItemCollect", false},      {"Audio/UI/CoinCollect", false},
    {"Audio/UI/CardCollect", false},      {"Audio/UI/ButtonClick", false},
    {"Audio/UI/CountdownTick", false},    {"Audio/UI/MissionSuccess", false},
    {"Audio/UI/MissionFail", false},      {"Audio/Music/Menu", true},
    {"Audio/Music/Battle", true},
};

TEST(AudioContent, EveryClipTheGameNamesExists) {
    for (const Named& named : kGameClips) {
        SCOPED_TRACE(named.path);
        // Checked before Load, so a missing file stops the test here with its path in the trace.
        ASSERT_FALSE(Store().FileFor(named.path).empty());
        EXPECT_EQ(Store().Load(named.path)->loop, named.loop);
    }
}

TEST(AudioContent, SongsRunAtLeastAMinute) {
    for (const char* path : {"Audio/Music/Menu", "Audio/Music/Battle"}) {
        EXPECT_GE(Store().Load(path)->Length(), 60.0) << path;
        // The fight mix below reads channels 0 and 1 of the battle music.
        EXPECT_EQ(Store().Load(path)->channels, 2) << path;
    }
}

// The loudest moment of a fight: the one-shot ring full of the loudest effects fired in quick
// succession, two automatic guns rattling and the battle music at its loudest point.
TEST(AudioContent, AFightAtItsLoudestDoesNotClip) {
    constexpr int kRing = 8;
    std::vector<std::shared_ptr<const AudioClip>> shots, loops;
    for (const Named& named : kGameClips) {
        auto clip = Store().Load(named.path);
        // Music is left out of both lists, because the battle song is added to the mix separately.
        if (std::string(named.path).find("Music") != std::string::npos) continue;
        (named.loop ? loops : shots).push_back(clip);
    }
    const auto louder = [](const auto& a, const auto& b) { return a->Peak() > b->Peak(); };
    // Loudest first, so the mix can take the front of each list: eight one-shots and two loops.
    std::sort(shots.begin(), shots.end(), louder);
    std::sort(loops.begin(), loops.end(), louder);
    const auto music = Store().Load("Audio/Music/Battle");
    int64_t loudest = 0;
    // Looks for the peak on the first channel only, and keeps the earliest frame when several are
    // equal.
    for (int64_t f = 0; f < music->Frames(); ++f) {
        if (std::fabs(music->Sample(f, 0)) > std::fabs(music->Sample(loudest, 0))) loudest = f;
    }
    const int64_t span = AudioClip::kSampleRate;  // one second of fight around the music's peak
    // One shot starts every 40 ms, so the eighth comes in at 0.28 s, before the music's peak in
    // the middle of the second.
    const int64_t stagger = AudioClip::kSampleRate / 25;
    float peak = 0;
    for (int64_t i = 0; i < span; ++i) {
        for (int c = 0; c < 2; ++c) {
            // Puts the music's peak at i = span / 2. Adding Frames() before the remainder keeps
            // the index from going negative when the peak lies in the song's first half second: a
            // peak at frame 0 starts the window at Frames() - span / 2.
            const int64_t m = (loudest - span / 2 + i + music->Frames()) % music->Frames();
            float sum = music->Sample(m, c);
            for (int s = 0; s < kRing; ++s) {
                const int64_t at = i - s * stagger;
                // A shot adds nothing before its start, when at is negative, or after its last
                // frame.
                if (at >= 0 && at < shots[s]->Frames()) sum += shots[s]->Sample(at, c);
            }
            // Loops run from the start of the window and wrap at their own length, so they sound
            // throughout.
            for (int l = 0; l < 2; ++l) sum += loops[l]->Sample(i % loops[l]->Frames(), c);
            // Everything is summed at full level, and the largest absolute value on either channel
            // must stay below 1.
            peak = std::max(peak, std::fabs(sum));
        }
    }
    EXPECT_LT(peak, 1.0f);
    std::cout << "loudest fight peak " << peak << "\n";
}

}  // namespace
}  // namespace varn
