/*
 * Holds the names of the 16 layers and a bit mask for each of them, and reads both from JSON. Load
 * fetches the document and Parse checks it in two passes, names before pairs, filling a fresh
 * table that is returned only when every record is valid. SetMeets writes both rows of a pair, so
 * the masks stay symmetric and Meets needs to read just one row. Out-of-range layers are
 * tolerated: they meet nothing and have an empty name.
 */
#include "platform/physics/Layers.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/JsonFile.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
// Name returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoName;

std::string Where(const std::string& source, size_t record, const char* field) {
    return source + ": layers[" + std::to_string(record) + "]." + field;
}
}  // namespace

Layers::Layers() {
    masks.fill(kAll);
    names[0] = "Default";
}

const std::string& Layers::Name(int layer) const {
    return Valid(layer) ? names[layer] : kNoName;
}

int Layers::IndexOf(std::string_view name) const {
    // Unnamed layers hold an empty string, so an empty search would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

uint32_t Layers::MaskOf(std::initializer_list<std::string_view> list) const {
    uint32_t mask = 0;
    // An unknown name gives index -1, for which Bit returns 0.
    for (std::string_view n : list) mask |= Bit(IndexOf(n));
    return mask;
}

bool Layers::Meets(int a, int b) const {
    return Valid(a) && Valid(b) && (masks[a] & Bit(b)) != 0;
}

uint32_t Layers::Mask(int layer) const {
    return Valid(layer) ? masks[layer] : 0u;
}

void Layers::SetMeets(int a, int b, bool meets) {
    if (!Valid(a) || !Valid(b)) return;
    if (meets) {
        masks[a] |= Bit(b);
        masks[b] |= Bit(a);
    } else {
        masks[a] &= ~Bit(b);
        masks[b] &= ~Bit(a);
    }
}

std::optional<Layers> Layers::Load(const std::string& path, std::string& error) {
    const std::optional<nlohmann::json> doc = JsonFile::Read(path, error);
    if (!doc) return std::nullopt;
    return Parse(*doc, path, error);
}

std::optional<Layers> Layers::Parse(const nlohmann::json& doc, const std::string& source,
                                    std::string& error) {
    // contains comes first because reading a missing key of a const json object with [] is
    // undefined.
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array()) {
        error = source + ": \"layers\" must be a list";
        return std::nullopt;
    }
    const nlohmann::json& list = doc["layers"];
    Layers out;
    // The constructor's defaults are cleared: a leftover "Default" would make a file that uses
    // that name fail as a duplicate, and the full masks would let unlisted layers meet everything.
    out.names.fill(std::string());
    out.masks.fill(0);
    std::array<bool, kCount> seen{};
    // Names first, so that "meets" may name a layer listed further down.
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& rec = list[i];
        if (!rec.is_object() || !rec.contains("index") || !rec["index"].is_number_integer()) {
            error = Where(source, i, "index") + ": must be a whole number";
            return std::nullopt;
        }
        const int index = rec["index"].get<int>();
        if (!Valid(index)) {
            error = Where(source, i, "index") + ": " + std::to_string(index) + " is outside 0..15";
            return std::nullopt;
        }
        if (seen[index]) {
            error = Where(source, i, "index") + ": layer " + std::to_string(index) + " is listed twice";
            return std::nullopt;
        }
        seen[index] = true;
        if (!rec.contains("name") || !rec["name"].is_string() || rec["name"].get<std::string>().empty()) {
            error = Where(source, i, "name") + ": must be a non-empty text";
            return std::nullopt;
        }
        const std::string name = rec["name"].get<std::string>();
        if (out.IndexOf(name) >= 0) {
            error = Where(source, i, "name") + ": \"" + name + "\" is used twice";
            return std::nullopt;
        }
        out.names[index] = name;
    }
    // Keeps the pairs as written, since SetMeets makes the masks symmetric and hides which side
    // listed them.
    std::array<uint32_t, kCount> listed{};
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& rec = list[i];
        // Already known to be a whole number in 0..15 from the first pass.
        const int index = rec["index"].get<int>();
        // A record without "meets" can still meet layers that list it.
        if (!rec.contains("meets")) continue;
        if (!rec["meets"].is_array()) {
            error = Where(source, i, "meets") + ": must be a list of layer names";
            return std::nullopt;
        }
        const nlohmann::json& meets = rec["meets"];
        for (size_t k = 0; k < meets.size(); ++k) {
            const int other = meets[k].is_string() ? out.IndexOf(meets[k].get<std::string>()) : -1;
            if (other < 0) {
                error = Where(source, i, "meets") + "[" + std::to_string(k) + "]: " + meets[k].dump() +
                        " is not a layer name";
                return std::nullopt;
            }
            listed[index] |= Bit(other);
            out.SetMeets(index, other, true);
        }
    }
    // A pair listed on one side only still meets; say so, since the table is meant to read both ways.
    for (int a = 0; a < kCount; ++a) {
        for (int b = a + 1; b < kCount; ++b) {
            // If layer 3 lists 5 but 5 does not list 3, ab is true and ba false, and the warning
            // names layer 3 first.
            const bool ab = (listed[a] & Bit(b)) != 0;
            const bool ba = (listed[b] & Bit(a)) != 0;
            if (ab != ba) {
                Log::Warning(source + ": \"" + out.names[ab ? a : b] + "\" meets \"" + out.names[ab ? b : a] +
                             "\" but not the other way round; they meet");
            }
        }
    }
    return out;
}

}  // namespace varn
