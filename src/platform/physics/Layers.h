// The 16 physics layers: their names and which pairs of layers meet (form contacts and block).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace varn {

class Layers {
public:
    static constexpr int kCount = 16;
    static constexpr uint32_t kAll = 0xFFFF;

    // Every layer meets every layer; only layer 0 has a name ("Default").
    Layers();

    // Reads assets/settings/layers.json (see docs/formats/layers.md). On failure returns nothing and
    // error names the file and the field at fault.
    static std::optional<Layers> Load(const std::string& path, std::string& error);
    static std::optional<Layers> Parse(const nlohmann::json& doc, const std::string& source,
                                       std::string& error);

    static bool Valid(int layer) { return layer >= 0 && layer < kCount; }
    static uint32_t Bit(int layer) { return Valid(layer) ? 1u << layer : 0u; }

    const std::string& Name(int layer) const;
    int IndexOf(std::string_view name) const;  // -1 when no layer has that name
    // A mask of the named layers; unknown names add nothing.
    uint32_t MaskOf(std::initializer_list<std::string_view> names) const;

    bool Meets(int a, int b) const;
    uint32_t Mask(int layer) const;           // the layers that meet `layer`
    void SetMeets(int a, int b, bool meets);  // both ways

private:
    std::array<std::string, kCount> names;
    std::array<uint32_t, kCount> masks;
};

}  // namespace varn
