// libFuzzer's entry for animation controller files (AnimControllerFuzz).
#include "AnimControllerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    varn::fuzz::AnimControllerFuzz::Run(data, size);
    return 0;
}
