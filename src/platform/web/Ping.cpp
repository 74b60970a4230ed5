// A page cannot send ICMP: the echo is never sent and never reports done.
#include "platform/net/Ping.h"

namespace varn {

Ping::Ping(std::string address) : address(std::move(address)) {}

Ping::~Ping() = default;

bool Ping::IsDone() {
    return false;
}

bool Ping::Open() {
    return false;
}

bool Ping::SendEcho(uint32_t) {
    return false;
}

bool Ping::IsOurReply(const unsigned char*, size_t) const {
    return false;
}

void Ping::Close() {}

}  // namespace varn
