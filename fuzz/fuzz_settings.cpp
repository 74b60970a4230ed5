// libFuzzer's entry for settings.json (SettingsFuzz).
#include "SettingsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    varn::fuzz::SettingsFuzz::Run(data, size);
    return 0;
}
