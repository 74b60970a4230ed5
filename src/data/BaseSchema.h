// The key names that every document of the game library may carry.
#pragma once

namespace varn::Schema {

struct BaseSchema {
    static constexpr const char* Id = "id";
    static constexpr const char* CreatedTimeStamp = "cts";
    static constexpr const char* LastModifiedTimeStamp = "lts";
};

}  // namespace varn::Schema
