/*
 * Pings the loopback address and waits for its answer, then checks that text which is no IPv4
 * address is neither sent nor ever done.
 */
#include "platform/net/Ping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace varn {
namespace {

TEST(PingTest, LoopbackAnswersWhenAnIcmpSocketIsAllowed) {
    Ping ping("127.0.0.1");
    if (!ping.Sent()) GTEST_SKIP() << "this system allows no ICMP socket";
    bool done = false;
    // Polls up to 2000 times, 1 ms apart, so a missing answer fails after some two seconds instead
    // of hanging.
    for (int i = 0; i < 2000 && !done; ++i) {
        done = ping.IsDone();
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done);
    EXPECT_TRUE(ping.IsDone());  // stays done
}

TEST(PingTest, WhatIsNotAnIpv4AddressIsNeverDone) {
    for (const char* address : {"", "localhost", "256.1.1.1", "::1"}) {
        Ping ping(address);
        EXPECT_FALSE(ping.Sent()) << address;
        EXPECT_FALSE(ping.IsDone()) << address;
    }
}

}  // namespace
}  // namespace varn
