// Loads clips by resource path ("Audio/Guns/PistolShot") from the resources folder: a *.sfx.json recipe
// or a *.song.json song, synthesised once and kept for the life of the store.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace varn {

class ResourceStore;

class AudioClipStore {
public:
    // `root` is the resources folder, holding Audio/.
    explicit AudioClipStore(std::string root = DefaultRoot());

    // The clip at `path`; a missing, broken or unsafe path is an error naming the file and the field.
    std::shared_ptr<const AudioClip> Load(const std::string& path);
    // Every clip's resource path under Audio/, in name order.
    std::vector<std::string> List() const;
    // The file a resource path is read from, or "" when neither kind exists.
    std::string FileFor(const std::string& path) const;

    // Lets `store` load clips by resource path, so prefab and scene files can name them.
    static void AddLoaderTo(ResourceStore& store);
    // One recipe or song file as a clip named `name`; throws naming the file and the field.
    static AudioClip LoadFile(const std::string& file, const std::string& name);

    static std::string DefaultRoot();
    static constexpr const char* kRecipeSuffix = ".sfx.json";
    static constexpr const char* kSongSuffix = ".song.json";

private:
    std::string root;
    std::map<std::string, std::shared_ptr<const AudioClip>> loaded;
};

}  // namespace varn
