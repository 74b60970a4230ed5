// The error a Ref raises when it is read (`->`, `*`) while its object is destroyed or was never set.
// The entry-point guard that catches it logs it with the component whose call it ended.
#pragma once

#include <stdexcept>
#include <typeinfo>

namespace varn {

class DeadReference : public std::logic_error {
public:
    using std::logic_error::logic_error;

    // wasSet: the reference once pointed at an object (now destroyed), rather than at none.
    [[noreturn]] static void Raise(const std::type_info& type, bool wasSet);
};

}  // namespace varn
