/*
 * Keeps one describing function for the whole process in a function-local static, built on first
 * use, so Set works even during static initialisation.
 */
#include "platform/core/StatusProbe.h"

namespace varn {

namespace {
std::function<std::string()>& Describer() {
    static std::function<std::string()> describe;
    return describe;
}
}  // namespace

void StatusProbe::Set(std::function<std::string()> describe) {
    Describer() = std::move(describe);
}

std::string StatusProbe::Describe() {
    const std::function<std::string()>& describe = Describer();
    return describe ? describe() : "null";
}

}  // namespace varn
