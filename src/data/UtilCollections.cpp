#include "data/UtilCollections.h"

#include <chrono>

namespace varn {

bool UtilCollections::Contains(const std::vector<std::string>* array, std::string_view value) {
    return array && std::ranges::find(*array, value) != array->end();
}

uint32_t UtilCollections::ShuffleSeed() {
    // Local time differs from UTC by whole minutes, so its milliseconds are the clock's.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() %
                                 1000);
}

}  // namespace varn
