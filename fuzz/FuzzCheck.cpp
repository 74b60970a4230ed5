/*
 * Hooks the log and mutes std::cerr for as long as a check lives, and aborts on an error that does
 * not name the file. There is one log listener and one console buffer, so checks must follow one
 * another, not overlap.
 */
#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "platform/core/Log.h"

namespace varn::fuzz {

namespace {

// Swallows the game's console lines (std::cerr) while a check runs.
class NullBuffer : public std::streambuf {
protected:
    // EOF as a result would mean failure and set the stream's bad bit, so EOF coming in is
    // answered with 0.
    int overflow(int c) override { return c == EOF ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

NullBuffer& Null() {
    static NullBuffer buffer;
    return buffer;
}

}  // namespace

FuzzCheck::FuzzCheck(std::string fileName) : fileName(std::move(fileName)) {
    console = std::cerr.rdbuf(&Null());
    Log::SetListener([this](LogLevel level, std::string_view message) {
        if (level != LogLevel::Error) return;
        // Counted before the running test, so LoggedErrors() includes errors from play.
        ++loggedErrors;
        if (!running) Error(message);
    });
}

FuzzCheck::~FuzzCheck() {
    // The listener holds this, so it must go before the object does.
    Log::SetListener({});
    std::cerr.rdbuf(console);
}

void FuzzCheck::Error(std::string_view message) const {
    if (message.find(fileName) != std::string_view::npos) return;
    Fail("an error that does not name " + fileName + ": " + std::string(message));
}

void FuzzCheck::Fail(std::string_view what) {
    // Written through stdio, because std::cerr may be muted at this point.
    std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace varn::fuzz
