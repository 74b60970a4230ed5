// libFuzzer's entry for the level file (LevelFileFuzz).
#include "LevelFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    varn::fuzz::LevelFileFuzz::Run(data, size);
    return 0;
}
