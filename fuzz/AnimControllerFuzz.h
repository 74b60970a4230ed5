// Fuzzes animation controller files: the input is read as Fuzz/Input.anim.json through the
// resource store, as an Animator's field names it; a controller that loads is played on an object
// with a FuzzProbe (events call its methods, curves drive its fields) and a sprite renderer, its
// parameters set and its states entered in turn, over a few seconds of frames.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varn::fuzz {

class AnimControllerFuzz {
public:
    static void Run(const uint8_t* data, size_t size);
};

}  // namespace varn::fuzz
