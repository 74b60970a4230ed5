// libFuzzer's entry for sound recipe files (SoundFuzz).
#include "SoundFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    varn::fuzz::SoundFuzz::RunRecipe(data, size);
    return 0;
}
