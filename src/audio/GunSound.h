// A gun's sound element; guns drive it through the element's own operations.
#pragma once

#include "audio/SoundElement.h"

namespace varn {

class GunSound : public SoundElement {
public:
    virtual void Play();  // starts the sound only when it is not already playing
};

}  // namespace varn
