/*
 * Reads a record's integer lists; when its place is known, errors are rethrown with the same type
 * and that place in front.
 */
#include "data/VarnLevel.h"

#include <stdexcept>

namespace varn {

std::vector<std::int32_t> VarnLevel::List(const char* key) const {
    if (where.empty()) return GetIntList(key);
    try {
        return GetIntList(key);
    } catch (const std::out_of_range& e) {
        throw std::out_of_range(where + ": " + e.what());
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(where + ": " + e.what());
    }
}

}  // namespace varn
