/*
 * Sends one ICMP echo request from the constructor, then looks for its answer each time IsDone is
 * called, so the waiting and the timeout belong to the caller. Open picks the kind of socket and
 * records it in raw, which decides how IsOurReply reads what arrives. If any step of the
 * constructor fails, the socket is left at -1 and IsDone keeps returning false. The socket is
 * closed once the reply is found, or else by the destructor.
 */
#include "platform/net/Ping.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace varn {

namespace {

constexpr size_t kPayloadSize = 16;
constexpr size_t kHeaderSize = 8;

std::atomic<uint16_t> nextSequence{1};

// The Internet checksum: big-endian 16-bit words are added, carries are folded back into the low
// half and the result is inverted. An odd last byte counts as a high byte. A sum of 0x1FFFE folds
// to 0x10000 and then to 1, which is why the fold is a loop.
uint16_t Checksum(const unsigned char* data, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (length % 2) sum += static_cast<uint32_t>(data[length - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

uint16_t ReadU16(const unsigned char* at) {
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

void WriteU16(unsigned char* at, uint16_t value) {
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value & 0xFF);
}

// Once per process: the connectivity test pings for ever, and one line says enough.
void WarnNoSocket(int error) {
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        Log::Warning(std::string("ping: no ICMP socket can be opened (") + std::strerror(error) +
                     "); pings will time out");
}

}  // namespace

Ping::Ping(std::string address_) : address(std::move(address_)) {
    in_addr destination{};
    if (inet_pton(AF_INET, address.c_str(), &destination) != 1) {
        Log::Warning("ping: \"" + address + "\" is not an IPv4 address; the ping will time out");
        return;
    }
    sequence = nextSequence.fetch_add(1);
    // The shift binds before the XOR: process 0x1234 with sequence 3 gives 0x1234 ^ 0x0300 =
    // 0x1134.
    identifier = static_cast<uint16_t>(getpid() ^ sequence << 8);
    if (!Open()) return;
    sent = SendEcho(destination.s_addr);
    if (!sent) Close();
}

Ping::~Ping() {
    Close();
}

bool Ping::Open() {
    socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (socket >= 0) return true;
    // Kept because the second attempt may overwrite errno, and the warning reports the first
    // failure.
    const int datagramError = errno;
    socket = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (socket >= 0) {
        raw = true;
        return true;
    }
    WarnNoSocket(datagramError);
    return false;
}

bool Ping::SendEcho(uint32_t destination) {
    std::array<unsigned char, kHeaderSize + kPayloadSize> packet{};
    packet[0] = ICMP_ECHO;
    WriteU16(&packet[4], identifier);  // a datagram socket puts its own identifier here
    WriteU16(&packet[6], sequence);
    std::memcpy(&packet[kHeaderSize], "varn connectivity", kPayloadSize);
    // Must come last: it covers the whole packet, with its own field still zero.
    WriteU16(&packet[2], Checksum(packet.data(), packet.size()));

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = destination;
    const ssize_t written =
        sendto(socket, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return written == static_cast<ssize_t>(packet.size());
}

bool Ping::IsOurReply(const unsigned char* packet, size_t length) const {
    if (raw) {
        if (length < sizeof(ip)) return false;
        // The low four bits count 32-bit words: a first byte of 0x45 means 5 * 4 = 20 bytes of IP
        // header to skip.
        const size_t ipHeader = static_cast<size_t>(packet[0] & 0x0F) * 4;
        if (length < ipHeader + kHeaderSize) return false;
        packet += ipHeader;
        length -= ipHeader;
        if (ReadU16(&packet[4]) != identifier) return false;
    }
    if (length < kHeaderSize) return false;
    return packet[0] == ICMP_ECHOREPLY && ReadU16(&packet[6]) == sequence;
}

bool Ping::IsDone() {
    if (done || socket < 0) return done;
    std::array<unsigned char, 1500> buffer{};
    for (;;) {
        const ssize_t got = recv(socket, buffer.data(), buffer.size(), 0);
        if (got < 0) break;  // nothing more waiting (or an error: keep waiting, the caller times out)
        if (IsOurReply(buffer.data(), static_cast<size_t>(got))) {
            done = true;
            Close();
            break;
        }
    }
    return done;
}

void Ping::Close() {
    if (socket >= 0) ::close(socket);
    socket = -1;
}

}  // namespace varn
