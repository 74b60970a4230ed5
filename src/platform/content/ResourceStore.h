// The packaged resources, loaded by path under assets/resources: prefabs (as templates to
// instantiate) and assets of any type that has a loader (sprites, clips, controllers...).
// A missing path gives none and a warning; a broken file gives none and an error naming it.
// Each path is read once and kept.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/content/FileIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace varn {

class ResourceStore {
public:
    static constexpr const char* PrefabExtension = ".prefab.json";
    using AssetLoader = std::function<std::shared_ptr<const void>(const std::filesystem::path& file)>;

    explicit ResourceStore(std::filesystem::path root);
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // Load<GameObject>("Guns/Gun5") gives the template, others a shared asset; null when absent.
    template <class T>
    auto Load(const std::string& path) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return LoadPrefab(path);
        } else {
            return std::static_pointer_cast<const T>(LoadAsset(typeid(T), path));
        }
    }
    // Everything of that type in the folder and below it, in name order.
    template <class T>
    auto LoadAll(const std::string& folder) {
        if constexpr (std::is_same_v<T, GameObject>) {
            std::vector<GameObject*> out;
            for (const std::string& p : ListFolder(folder, {PrefabExtension})) {
                if (GameObject* g = LoadPrefab(p)) out.push_back(g);
            }
            return out;
        } else {
            std::vector<std::shared_ptr<const T>> out;
            for (const std::string& p : ListFolder(folder, ExtensionsOf(typeid(T)))) {
                if (auto a = Load<T>(p)) out.push_back(std::move(a));
            }
            return out;
        }
    }

    // A loader for asset type T, for files with these extensions (tried in order).
    template <class T>
    void AddLoader(std::vector<std::string> extensions,
                   std::function<std::shared_ptr<const T>(const std::filesystem::path&)> load) {
        AddLoader(typeid(T), std::move(extensions),
                  [load = std::move(load)](const std::filesystem::path& f) -> std::shared_ptr<const void> {
                      return load(f);
                  });
    }
    void AddLoader(std::type_index type, std::vector<std::string> extensions, AssetLoader load);

    // What a resource path that has no file gives instead of none (a visible stand-in picture).
    using MissingAsset = std::function<std::shared_ptr<const void>(const std::string& path)>;
    // A loader that every store has unless it adds its own for the type; an asset type registers
    // it once, in its own source file:
    //   namespace { const bool registered = ResourceStore::AddStandardLoader<AnimatorController>(...); }
    static bool AddStandardLoader(std::type_index type, std::vector<std::string> extensions, AssetLoader load,
                                  MissingAsset missing = {});
    template <class T>
    static bool AddStandardLoader(
        std::vector<std::string> extensions,
        std::function<std::shared_ptr<const T>(const std::filesystem::path&)> load) {
        return AddStandardLoader(
            typeid(T), std::move(extensions),
            [load = std::move(load)](const std::filesystem::path& f) -> std::shared_ptr<const void> {
                return load(f);
            });
    }
    bool HasLoader(std::type_index type) const { return FindLoader(type) != nullptr; }

    GameObject* LoadPrefab(const std::string& path);
    std::shared_ptr<const void> LoadAsset(std::type_index type, const std::string& path);
    // Whether the store has this file ("Guns/Gun5.prefab.json"); found in its index, not on disk.
    bool HasFile(const std::string& file) const { return SafePath(file) && files.Has(file); }
    // Resource paths (no extension) of the files in folder and below, sorted by path.
    std::vector<std::string> ListFolder(const std::string& folder,
                                        const std::vector<std::string>& extensions) const;

    // Loads a scene file into a live scene: its objects are built, their references resolved,
    // then copied into the scene with every OnCreate before the first OnEnable. Throws
    // ContentError (naming file, object and field) when the file is broken.
    std::vector<GameObject*> LoadScene(const std::filesystem::path& file, Scene& live);

    const std::filesystem::path& Root() const { return root; }
    Scene& Templates() { return templates; }

private:
    struct Loader {
        std::vector<std::string> extensions;
        AssetLoader load;
        MissingAsset missing;
    };
    static std::map<std::type_index, Loader>& StandardLoaders();
    const Loader* FindLoader(std::type_index type) const;
    std::vector<std::string> ExtensionsOf(std::type_index type) const;
    bool SafePath(const std::string& path) const;
    GameObject* ReadPrefab(const std::string& path, const std::filesystem::path& file);

    std::filesystem::path root;
    FileIndex files;  // every file under root, read once
    Scene templates{Scene::Kind::TemplateStore};
    std::map<std::string, Ref<GameObject>> prefabs;
    std::set<std::string> missingPrefabs;
    std::vector<std::string> loading;  // prefabs being read, to catch one that contains itself
    std::map<std::type_index, Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets;
};

}  // namespace varn
