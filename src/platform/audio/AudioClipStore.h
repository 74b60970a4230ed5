// Loads clips by resource path ("Audio/Guns/PistolShot") from the resources folder: a *.sfx.json recipe
// or a *.song.json song, synthesised once and kept for the life of the store.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/content/FileIndex.h"

namespace varn {

class ResourceStore;

class AudioClipStore {
public:
    // When clips are synthesised: at load, or deferred until their samples are first needed (a
    // headless run, which times its sounds but never hears them).
    enum class Render { AtLoad, WhenNeeded };

    // `root` is the resources folder, holding Audio/.
    explicit AudioClipStore(std::string root, Render render = Render::AtLoad);

    // The clip at `path`; a missing, broken or unsafe path is an error naming the file and the field.
    std::shared_ptr<const AudioClip> Load(const std::string& path);
    // Every clip's resource path under Audio/, in name order.
    std::vector<std::string> List() const;
    // The file a resource path is read from, or "" when neither kind exists.
    std::string FileFor(const std::string& path) const;

    // Lets `store` load clips by resource path, so prefab and scene files can name them. `loaded`
    // hears of each clip as it is loaded (to synthesise deferred ones ahead).
    static void AddLoaderTo(ResourceStore& store, Render render = Render::AtLoad,
                            std::function<void(std::shared_ptr<const AudioClip>)> loaded = nullptr);
    // One recipe or song file as a clip named `name`; throws naming the file and the field. The file
    // is read and checked now, whenever it is rendered.
    static AudioClip LoadFile(const std::string& file, const std::string& name,
                              Render render = Render::AtLoad);

    static constexpr const char* kRecipeSuffix = ".sfx.json";
    static constexpr const char* kSongSuffix = ".song.json";

private:
    std::string root;
    FileIndex files;  // every file under root, read once
    Render render;
    std::map<std::string, std::shared_ptr<const AudioClip>> loaded;
};

}  // namespace varn
