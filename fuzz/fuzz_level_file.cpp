// libFuzzer's entry for the level file (LevelFileFuzz).
#include "LevelFileFuzz.h"

// The game's scene is loaded before the first input, outside the time an input may take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    varn::fuzz::LevelFileFuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    varn::fuzz::LevelFileFuzz::Run(data, size);
    return 0;
}
