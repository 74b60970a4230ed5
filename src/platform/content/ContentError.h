// A broken content file: the message names the file, the object path and the field.
#pragma once

#include <stdexcept>
#include <string>

namespace varn {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace varn
