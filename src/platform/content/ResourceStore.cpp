/*
 * Finds resources by path under a root folder, reads them on first request and keeps the result,
 * failures included. LoadPrefab builds templates through a PrefabLoader whose resolvers call back
 * into this store, so reading one prefab can read others and load assets on the way. LoadAsset
 * picks a loader by type, preferring the store's own over the shared standard ones. LoadScene uses
 * the same resolvers but builds in a temporary scene and copies the result into the live one.
 */
#include "platform/content/ResourceStore.h"

#include <algorithm>

#include "platform/content/ContentError.h"
#include "platform/content/PrefabLoader.h"
#include "platform/core/Log.h"

namespace varn {

namespace fs = std::filesystem;

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The length test comes first because the unsigned subtraction would wrap for a string shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

// files is built from the member, since the parameter of the same name has already been moved
// from.
ResourceStore::ResourceStore(fs::path root) : root(std::move(root)), files(this->root) {}

void ResourceStore::AddLoader(std::type_index type, std::vector<std::string> extensions, AssetLoader load) {
    loaders[type] = {std::move(extensions), std::move(load), {}};
}

// Built on first use, so registrations from static initialisers in any order find it.
std::map<std::type_index, ResourceStore::Loader>& ResourceStore::StandardLoaders() {
    static std::map<std::type_index, Loader> standard;
    return standard;
}

bool ResourceStore::AddStandardLoader(std::type_index type, std::vector<std::string> extensions,
                                      AssetLoader load, MissingAsset missing) {
    StandardLoaders()[type] = {std::move(extensions), std::move(load), std::move(missing)};
    return true;
}

// The pointer leads into a std::map, whose entries stay in place when other types are registered.
const ResourceStore::Loader* ResourceStore::FindLoader(std::type_index type) const {
    if (auto it = loaders.find(type); it != loaders.end()) return &it->second;
    const auto& standard = StandardLoaders();
    auto it = standard.find(type);
    return it == standard.end() ? nullptr : &it->second;
}

std::vector<std::string> ResourceStore::ExtensionsOf(std::type_index type) const {
    const Loader* loader = FindLoader(type);
    return loader ? loader->extensions : std::vector<std::string>{};
}

// Resource paths come from files: keep them inside the resources folder.
bool ResourceStore::SafePath(const std::string& path) const {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // Compares whole parts: "Guns/../Gun5" is refused although it would stay inside, while
    // "Guns..old" passes.
    for (const auto& part : fs::path(path)) {
        if (part == "..") return false;
    }
    return true;
}

GameObject* ResourceStore::LoadPrefab(const std::string& path) {
    // A kept Ref that tests false falls through, and the prefab is read again.
    if (auto it = prefabs.find(path); it != prefabs.end() && it->second) return it->second.Get();
    if (missingPrefabs.count(path)) return nullptr;
    const fs::path file = root / (path + PrefabExtension);
    if (!HasFile(path + PrefabExtension)) {
        Log::Warning("resource not found: " + path + " (no " + file.string() + ")");
        missingPrefabs.insert(path);
        return nullptr;
    }
    // With A containing B and B containing A, the inner request for A ends here with null. B then
    // fails for lack of A, and A for lack of B, so both end up in missingPrefabs.
    if (std::find(loading.begin(), loading.end(), path) != loading.end()) {
        Log::Error(file.string() + ": the prefab contains itself");
        return nullptr;
    }
    GameObject* prefab = ReadPrefab(path, file);
    if (prefab) {
        prefabs[path] = Ref<GameObject>(prefab);
    } else {
        missingPrefabs.insert(path);
    }
    return prefab;
}

// Broken content is logged here and becomes null. Nested reads push and pop in pairs, so the last
// entry of loading is this path again at the pop.
GameObject* ResourceStore::ReadPrefab(const std::string& path, const fs::path& file) {
    loading.push_back(path);
    GameObject* prefab = nullptr;
    try {
        JsonFieldReader::Resolvers resolvers;
        resolvers.prefab = [this](const std::string& p) { return LoadPrefab(p); };
        resolvers.asset = [this](std::type_index t, const std::string& p) { return LoadAsset(t, p); };
        // A new loader for each file: a nested prefab re-enters this function while the outer
        // loader is still in the middle of its own document.
        PrefabLoader loader(templates, std::move(resolvers));
        // The parsed document is a temporary that lasts until LoadPrefab returns, as long as the
        // loader's pointers into it are used.
        prefab = loader.LoadPrefab(PrefabLoader::ReadJsonFile(file), file.string());
    } catch (const ContentError& e) {
        Log::Error(e.what());
    }
    loading.pop_back();
    return prefab;
}

std::shared_ptr<const void> ResourceStore::LoadAsset(std::type_index type, const std::string& path) {
    // The type is part of the key, so one path can be kept as several kinds of asset.
    const auto key = std::make_pair(type, path);
    if (auto it = assets.find(key); it != assets.end()) return it->second;
    const Loader* loader = FindLoader(type);
    // This failure is not kept: it is logged at each request, and a loader added later will be
    // used.
    if (!loader) {
        Log::Error("resource " + path + ": no loader for this kind of asset");
        return nullptr;
    }
    std::shared_ptr<const void> asset;
    bool found = false;
    for (const std::string& ext : loader->extensions) {
        if (!HasFile(path + ext)) continue;
        const fs::path file = root / (path + ext);
        found = true;
        try {
            asset = loader->load(file);
        } catch (const std::exception& e) {
            Log::Error(file.string() + ": " + e.what());
        }
        break;
    }
    if (!found) {
        Log::Warning("resource not found: " + path + (loader->missing ? "; using a stand-in" : ""));
        if (loader->missing) asset = loader->missing(path);
    }
    assets[key] = asset;  // a miss is kept too, so it is reported once
    return asset;
}

// Cuts the matching extension off: "Guns/Gun5.prefab.json" with ".prefab.json" gives "Guns/Gun5".
std::vector<std::string> ResourceStore::ListFolder(const std::string& folder,
                                                   const std::vector<std::string>& extensions) const {
    std::vector<std::string> out;
    if (!folder.empty() && !SafePath(folder)) return out;  // "" is the whole store
    for (const std::string& rel : files.Under(folder)) {
        for (const std::string& ext : extensions) {
            if (EndsWith(rel, ext)) {
                out.push_back(rel.substr(0, rel.size() - ext.size()));
                break;
            }
        }
    }
    // Files that differ only in extension give the same path twice; sorting puts them side by
    // side, as unique needs.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<GameObject*> ResourceStore::LoadScene(const fs::path& file, Scene& live) {
    // Building apart from live means a ContentError leaves the function before live is touched.
    // staging must outlast InstantiateAll, which reads the originals from it.
    Scene staging(Scene::Kind::TemplateStore);
    JsonFieldReader::Resolvers resolvers;
    resolvers.prefab = [this](const std::string& p) { return LoadPrefab(p); };
    resolvers.asset = [this](std::type_index t, const std::string& p) { return LoadAsset(t, p); };
    PrefabLoader loader(staging, std::move(resolvers));
    const std::vector<GameObject*> built = loader.LoadScene(PrefabLoader::ReadJsonFile(file), file.string());
    // A vector of GameObject* does not convert to one of const GameObject*, so the pointers are
    // copied over.
    std::vector<const GameObject*> originals(built.begin(), built.end());
    return live.InstantiateAll(originals);
}

}  // namespace varn
