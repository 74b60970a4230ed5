// A fixture component the fuzzed prefab, scene and controller files may name: a field of every
// kind a component may describe (values, enums, references, assets, records and lists of them),
// and methods of every argument kind for buttons and animation events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FuzzPart.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace varn::fuzz {

class FuzzProbe : public Component {
public:
    enum class Kind { Plain, Striped, Dotted };
    struct Stats {
        float range = 1;
        int count = 0;
        std::vector<std::string> tags;
        std::vector<int> codes;
        void Describe(Fields& f);
    };

    bool flag = false;
    int count = 0;
    float speed = 0;
    double weight = 0;
    std::string label;
    Vector2 size;
    Vector3 offset;
    Quaternion turn;
    Color tint = Color::White();
    Kind kind = Kind::Plain;
    Ref<GameObject> target;
    Ref<FuzzPart> part;
    Ref<Transform> anchor;
    std::shared_ptr<const AnimatorController> controller;
    std::shared_ptr<const AudioClip> clip;
    Stats stats;
    std::vector<Stats> levels;
    std::vector<Ref<GameObject>> spawns;
    std::vector<Vector3> points;
    std::vector<std::vector<float>> grid;

    void Describe(Fields& f) override;
};

}  // namespace varn::fuzz
