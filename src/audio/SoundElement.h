// One sound of an object (a gate opening, a hazard's hurt), played through the object's audio
// source. Until audio sources exist it has nothing to play through and stays silent.
#pragma once

#include "platform/core/Component.h"

namespace varn {

class SoundElement : public Component {
public:
    virtual void PlaySound();
    virtual void StopSound();
};

}  // namespace varn
