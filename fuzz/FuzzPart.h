// A fixture component the fuzzed prefab, scene and controller files may name: a part other
// objects refer to and animation events call.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace varn::fuzz {

class FuzzPart : public Component {
public:
    int hits = 0;

    void Describe(Fields& f) override;
};

}  // namespace varn::fuzz
