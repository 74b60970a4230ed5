// One authored pool of the object pool: the tag it is asked for by and the template it copies.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace varn {

class Fields;

struct Pool {
    std::string tag;  // compared exactly, case-sensitive
    Ref<GameObject> prefab;

    void Describe(Fields& f);
};

}  // namespace varn
