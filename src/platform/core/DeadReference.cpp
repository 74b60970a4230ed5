/*
 * Words and throws the error for a bad reference read: the type becomes a readable name, and
 * wasSet picks between the destroyed and the empty wording.
 */
#include "platform/core/DeadReference.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace varn {

namespace {
std::string ReadableName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type name is used, so the message still names a type.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (name.rfind("varn::", 0) == 0) name.erase(0, 6);
    return name;
}
}  // namespace

void DeadReference::Raise(const std::type_info& type, bool wasSet) {
    const std::string name = ReadableName(type);
    throw DeadReference(wasSet ? "read of a destroyed " + name + " through a reference"
                               : "read of an empty reference to " + name);
}

}  // namespace varn
