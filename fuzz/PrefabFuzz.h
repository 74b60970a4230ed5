// Fuzzes prefab and scene files through the resource store, as the game loads them: the input is
// read as a prefab (Fuzz/Input.prefab.json) and as a scene file, each built, instantiated into a
// live scene with the engine's systems and run for a few frames. Besides the engine's components
// the files may name the fixture components FuzzProbe and FuzzPart, and the resources Fuzz/Part (a
// prefab) and Fuzz/Idle (an animation controller).
#pragma once

#include <cstddef>
#include <cstdint>

namespace varn::fuzz {

class PrefabFuzz {
public:
    static void Run(const uint8_t* data, size_t size);
};

}  // namespace varn::fuzz
