// libFuzzer's entry for song files (SoundFuzz).
#include "SoundFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    varn::fuzz::SoundFuzz::RunSong(data, size);
    return 0;
}
