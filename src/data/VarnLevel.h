// One stage's record of the level file: obstacles, side objects, pick-ups and soldiers as
// object codes (see LevelCodes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/BaseModel.h"

namespace varn {

class VarnLevel : public BaseModel {
public:
    VarnLevel() = default;
    explicit VarnLevel(JsonDoc record) : BaseModel(std::move(record)) {}

    static constexpr const char* GroundObjsKey = "GroundObjs";
    static constexpr const char* EnemiesKey = "Enemies";
    static constexpr const char* SideObjsKey = "SideObjs";
    static constexpr const char* PickUpsKey = "PickUps";
    static constexpr const char* EffectIDKey = "EffectID";

    // Each read builds a new list; a missing key gives an empty one. An element that is not a
    // whole number is an error naming the record and the element.
    std::vector<std::int32_t> GroundObjs() const { return List(GroundObjsKey); }
    std::vector<std::int32_t> Enemies() const { return List(EnemiesKey); }
    std::vector<std::int32_t> SideObjs() const { return List(SideObjsKey); }
    std::vector<std::int32_t> PickUps() const { return List(PickUpsKey); }
    std::vector<std::int32_t> EffectID() const { return List(EffectIDKey); }

    // Where the record lies, for error messages ("VarnLevels.json record 7"); empty when unknown.
    std::string where;

private:
    std::vector<std::int32_t> List(const char* key) const;
};

}  // namespace varn
