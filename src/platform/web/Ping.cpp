// A page cannot send ICMP: the echo is never sent and never reports done.
#include "platform/net/Ping.h"

namespace varn {

Ping::Ping(std::string address) : address(std::move(address)) {
    sent = Open() && SendEcho(0);
}

Ping::~Ping() = default;

bool Ping::IsDone() {
    return done;
}

bool Ping::Open() {
    socket = -1;
    raw = false;
    return false;
}

bool Ping::SendEcho(uint32_t) {
    identifier = 0;
    ++sequence;
    return false;
}

bool Ping::IsOurReply(const unsigned char*, size_t) const {
    return false;
}

void Ping::Close() {}

}  // namespace varn
