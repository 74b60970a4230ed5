// libFuzzer's entry for prefab and scene files (PrefabFuzz).
#include "PrefabFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    varn::fuzz::PrefabFuzz::Run(data, size);
    return 0;
}
