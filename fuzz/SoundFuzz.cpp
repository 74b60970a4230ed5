#include "SoundFuzz.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "platform/audio/AudioClipStore.h"
#include "platform/audio/Song.h"

namespace varn::fuzz {

namespace {

// Songs name their instruments' recipes beside them: the shipped instruments are there too.
std::filesystem::path Resources() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path folder = FuzzInput::Folder() / "resources";
        std::filesystem::create_directories(folder / "Audio" / "Fuzz");
        std::filesystem::create_directory_symlink(
            std::filesystem::path(VARN_SOURCE_DIR) / "assets/resources/Audio/Music/Instruments",
            folder / "Audio" / "Fuzz" / "Instruments");
        return folder;
    }();
    return root;
}

// What the mixer is handed: every sample a number, then 16-bit stereo from the start and the middle.
void CheckSamples(const AudioClip& clip) {
    if (clip.channels < 1 || clip.channels > 2)
        FuzzCheck::Fail("a clip of " + std::to_string(clip.channels) + " channels");
    for (float x : clip.floats) {
        if (!std::isfinite(x)) FuzzCheck::Fail("a sample that is not a finite number in " + clip.name);
    }
    clip.ToStereoInt16(0);
    clip.ToStereoInt16(clip.Frames() / 2);
}

// A shipped song takes half a minute to render under the sanitizers; longer songs are read
// (where most of a file's faults lie) but only songs this short are rendered, which runs the same
// rendering code on the structures the reader lets through.
constexpr float kSongRenderSeconds = 8;

bool WorthRendering(const std::filesystem::path& file, const FuzzCheck& check) {
    try {
        return Song::FromFile(file.string()).Length() <= kSongRenderSeconds;
    } catch (const std::exception& e) {
        check.Error(e.what());
        return false;
    }
}

}  // namespace

void SoundFuzz::RunRecipe(const uint8_t* data, size_t size) {
    Run(data, size, AudioClipStore::kRecipeSuffix);
}

void SoundFuzz::RunSong(const uint8_t* data, size_t size) {
    Run(data, size, AudioClipStore::kSongSuffix);
}

void SoundFuzz::Run(const uint8_t* data, size_t size, const char* suffix) {
    const std::string name = std::string("Input") + suffix;
    const FuzzCheck check(name);
    const std::filesystem::path file = Resources() / "Audio" / "Fuzz" / name;
    FuzzInput::Write(std::filesystem::relative(file, FuzzInput::Folder()), data, size);
    if (suffix == std::string(AudioClipStore::kSongSuffix) && !WorthRendering(file, check)) {
        std::filesystem::remove(file);
        return;
    }
    AudioClipStore store(Resources().string());
    std::shared_ptr<const AudioClip> clip;
    try {
        clip = store.Load("Audio/Fuzz/Input");
    } catch (const std::exception& e) {
        check.Error(e.what());
    }
    if (clip) CheckSamples(*clip);
    std::filesystem::remove(file);  // the other kind of clip file may come next
}

}  // namespace varn::fuzz
