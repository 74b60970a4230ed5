/*
 * Turns resource paths into clips by finding a recipe or song file and synthesising it. Load
 * serves one store with its own cache, while the two ResourceStore loaders reach the same LoadFile
 * without a store object. LoadFile parses the file straight away and then either renders or wraps
 * the parsed data in a deferred clip with its length worked out beforehand. Clip names are file
 * paths with the suffix cut off.
 */
#include "platform/audio/AudioClipStore.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "platform/audio/Song.h"
#include "platform/audio/SongRenderer.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"
#include "platform/content/ResourceStore.h"

namespace varn {

namespace fs = std::filesystem;

namespace {
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Resource paths stay inside Audio/: no absolute paths, no "..", nothing but plain names.
void CheckPath(const std::string& path) {
    // The prefix is six characters long, so the size test refuses a bare "Audio/" that names no
    // clip.
    const bool underAudio = path.rfind("Audio/", 0) == 0 && path.size() > 6;
    const bool plain = std::all_of(path.begin(), path.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == '.';
    });
    if (!underAudio || !plain || path.find("..") != std::string::npos ||
        path.find("//") != std::string::npos) {
        throw std::runtime_error("audio clip \"" + path + "\": not a resource path under Audio/");
    }
}
}  // namespace

// The file index is built from the member root, not from the parameter, which has been moved from
// by then. This relies on root being declared before files in the class.
AudioClipStore::AudioClipStore(std::string root_, Render render_)
    : root(std::move(root_)), files(root), render(render_) {}

std::string AudioClipStore::FileFor(const std::string& path) const {
    // The recipe suffix is tried first, so a recipe wins when a song has the same path.
    for (const char* suffix : {kRecipeSuffix, kSongSuffix}) {
        if (files.Has(path + suffix)) return (fs::path(root) / (path + suffix)).string();
    }
    return "";
}

std::shared_ptr<const AudioClip> AudioClipStore::Load(const std::string& path) {
    // The cache is looked up before the path is checked, which is enough because only paths that
    // passed the check and loaded are ever stored.
    if (auto found = loaded.find(path); found != loaded.end()) return found->second;
    CheckPath(path);
    const std::string file = FileFor(path);
    if (file.empty()) {
        throw std::runtime_error((fs::path(root) / path).string() + kRecipeSuffix + ": no such sound (nor " +
                                 kSongSuffix + ")");
    }
    // A file that fails to load throws here, before anything is stored, so a later call reads it
    // again.
    auto shared = std::make_shared<const AudioClip>(LoadFile(file, path, render));
    loaded.emplace(path, shared);
    return shared;
}

AudioClip AudioClipStore::LoadFile(const std::string& file, const std::string& name, Render render) {
    if (EndsWith(file, kSongSuffix)) {
        Song song = Song::FromFile(file);
        if (render == Render::AtLoad) return SongRenderer::Render(song, name);
        // The length must be worked out before the song is moved into the lambda on the next line.
        const int64_t frames = SongRenderer::Frames(song);
        // The lambda owns its song and name, as it may run long after this call has returned.
        // Songs are always marked as loops here, whereas a recipe says for itself.
        return AudioClip::Deferred(
            name, frames, true, [song = std::move(song), name] { return SongRenderer::Render(song, name); });
    }
    SoundRecipe recipe = SoundRecipe::FromFile(file);
    if (render == Render::AtLoad) return Synth::Render(recipe, name);
    const int64_t frames = Synth::Frames(recipe);
    const bool loop = recipe.loop;
    return AudioClip::Deferred(name, frames, loop,
                               [recipe = std::move(recipe), name] { return Synth::Render(recipe, name); });
}

namespace {
// Every resource store loads clips, so prefab and scene files can name them by resource path.
const bool registered = ResourceStore::AddStandardLoader(
    typeid(AudioClip), {AudioClipStore::kRecipeSuffix, AudioClipStore::kSongSuffix},
    [](const fs::path& file) -> std::shared_ptr<const void> {
        // No root is known to this loader, so the clip is named by the file path as handed in,
        // less its suffix.
        std::string name = file.generic_string();
        for (const char* suffix : {AudioClipStore::kRecipeSuffix, AudioClipStore::kSongSuffix}) {
            if (EndsWith(name, suffix)) name.resize(name.size() - std::string(suffix).size());
        }
        return std::make_shared<const AudioClip>(AudioClipStore::LoadFile(file.string(), name));
    });
}  // namespace

void AudioClipStore::AddLoaderTo(ResourceStore& store, Render render,
                                 std::function<void(std::shared_ptr<const AudioClip>)> loaded) {
    // The root is copied into the loader, so the lambda keeps no reference to the store.
    const fs::path root = store.Root();
    store.AddLoader<AudioClip>({kRecipeSuffix, kSongSuffix}, [root, render, loaded](const fs::path& file) {
        std::string name = file.lexically_relative(root).generic_string();
        for (const char* suffix : {kRecipeSuffix, kSongSuffix}) {
            // "Audio/Guns/PistolShot.sfx.json" becomes "Audio/Guns/PistolShot", the same form that
            // Load takes.
            if (EndsWith(name, suffix)) name.resize(name.size() - std::string(suffix).size());
        }
        auto clip = std::make_shared<const AudioClip>(LoadFile(file.string(), name, render));
        // Runs before the clip is returned, and gets the same shared clip, so samples rendered by
        // the callback serve later users too.
        if (loaded) loaded(clip);
        return clip;
    });
}

std::vector<std::string> AudioClipStore::List() const {
    std::vector<std::string> paths;
    for (const std::string& relative : files.Under("Audio")) {
        for (const char* suffix : {kRecipeSuffix, kSongSuffix}) {
            // A file with neither suffix adds nothing to the list.
            if (EndsWith(relative, suffix))
                paths.push_back(relative.substr(0, relative.size() - std::string(suffix).size()));
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace varn
