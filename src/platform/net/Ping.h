// An ICMP echo to one IPv4 address, polled for its reply without blocking. It is sent through an
// unprivileged ICMP datagram socket where the system allows one, else a raw socket (root); where
// neither can be opened, or the address is not an IPv4 address, it never reports done.
#pragma once

#include <cstdint>
#include <string>

namespace varn {

class Ping {
public:
    explicit Ping(std::string address);
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;
    ~Ping();

    // True once the echo reply has come back.
    bool IsDone();
    // Whether the echo request went out at all.
    bool Sent() const { return sent; }
    const std::string& Address() const { return address; }

private:
    bool Open();
    bool SendEcho(uint32_t destination);
    bool IsOurReply(const unsigned char* packet, size_t length) const;
    void Close();

    std::string address;
    int socket = -1;
    bool raw = false;  // a raw socket hands over the IP header and every ICMP packet of the host
    uint16_t identifier = 0;
    uint16_t sequence = 0;
    bool sent = false;
    bool done = false;
};

}  // namespace varn
