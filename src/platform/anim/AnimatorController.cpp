/*
 * Name lookups over a loaded controller, and the way from a JSON file to the shared, read-only
 * object. FromFile parses the file and hands the document to FromJson, where a temporary reader
 * builds the result and uses the path as the prefix of its error messages. The lookups are linear
 * scans that give the first match or -1.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/AnimatorControllerReader.h"
#include "platform/content/ContentError.h"
#include "platform/content/PrefabLoader.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
// Every store loads controllers; a broken file is logged with its own message (file, state,
// field) and loads as nothing.
const bool registered = ResourceStore::AddStandardLoader<AnimatorController>(
    {AnimatorController::Extension},
    [](const std::filesystem::path& file) -> std::shared_ptr<const AnimatorController> {
        try {
            return AnimatorController::FromFile(file);
        } catch (const ContentError& e) {
            Log::Error(e.what());
            return nullptr;
        }
    });
}  // namespace

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    // A layer out of range counts as not found, so the -1 of a failed FindLayerOf may be passed
    // straight in.
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The reader keeps state names unique within a layer, not across layers, so the lowest layer wins:
// with "Idle" in layers 0 and 2 the result is 0.
int AnimatorController::FindLayerOf(std::string_view stateName) const {
    for (size_t i = 0; i < layers.size(); ++i) {
        if (FindState(static_cast<int>(i), stateName) >= 0) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromFile(const std::filesystem::path& file) {
    return FromJson(PrefabLoader::ReadJsonFile(file), file.string());
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& document,
                                                                       const std::string& source) {
    return AnimatorControllerReader(source).Read(document);
}

}  // namespace varn
