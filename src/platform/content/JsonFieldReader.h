// Fills a component's described fields from its JSON object in a prefab or scene file. Run twice:
// first for values (and prefab and asset references), then, once every object of the file exists,
// for references to objects and components inside the file.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "platform/core/Fields.h"

namespace varn {

class JsonFieldReader final : public Fields {
public:
    enum class Pass { Values, References };
    struct Resolvers {
        std::function<GameObject*(const std::string& path)> prefab;  // a template by resource path
        std::function<std::shared_ptr<const void>(std::type_index type, const std::string& path)> asset;
        std::function<bool(const std::string& ref, RefSlot& slot, std::string& why)> reference;
    };

    // where: "file: object Path: component Type", put in front of every error.
    JsonFieldReader(const nlohmann::json& object, std::string where, Pass pass, const Resolvers& resolvers);

    // Throws ContentError for a key the description does not list (Values pass only).
    void CheckAllKeysUsed(const std::unordered_set<std::string>& reserved) const;

    void Field(std::string_view name, bool& v) override;
    void Field(std::string_view name, int& v) override;
    void Field(std::string_view name, float& v) override;
    void Field(std::string_view name, double& v) override;
    void Field(std::string_view name, std::string& v) override;
    void Field(std::string_view name, Vector2& v) override;
    void Field(std::string_view name, Vector3& v) override;
    void Field(std::string_view name, Quaternion& v) override;
    void Field(std::string_view name, Color& v) override;
    void Enum(std::string_view name, int& v, std::span<const EnumName> names) override;
    void Reference(std::string_view name, RefSlot& slot) override;
    void Asset(std::string_view name, AssetSlot& slot) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginList(std::string_view name, size_t& count) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndList() override;
    using Fields::Field;

private:
    struct Level {
        const nlohmann::json* node;
        std::string label;  // "pools[2]" or "stats"
        std::unordered_set<std::string> used;
    };

    // The value for a field, or null when the file leaves it at its default.
    const nlohmann::json* Lookup(std::string_view name);
    [[noreturn]] void Fail(std::string_view name, const std::string& message) const;
    std::string FieldPath(std::string_view name) const;
    bool ReadingValues() const { return pass == Pass::Values; }
    std::vector<float> Numbers(std::string_view name, const nlohmann::json& j, size_t minCount,
                               size_t maxCount) const;

    std::string where;
    Pass pass;
    const Resolvers& resolvers;
    std::vector<Level> stack;
    std::vector<const nlohmann::json*> listStack;
};

}  // namespace varn
