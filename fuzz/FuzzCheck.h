// What every loader promises whatever its input: no crash, no hang, and an error that names the
// file. While a check lives it hears the log; an error line, or an error message handed to it,
// that does not name the file is a finding and ends the run with a report (the input is kept by
// libFuzzer). The game's own console lines are muted meanwhile, so a long run stays readable.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace varn::fuzz {

class FuzzCheck {
public:
    // fileName: the name (not the path) every error must mention, as "VarnLevels.json".
    explicit FuzzCheck(std::string fileName);
    ~FuzzCheck();
    FuzzCheck(const FuzzCheck&) = delete;
    FuzzCheck& operator=(const FuzzCheck&) = delete;

    // An error the loader gave (an exception's message, a tool's error output).
    void Error(std::string_view message) const;
    // Errors heard in the log so far.
    int LoggedErrors() const { return loggedErrors; }
    // From here on what the file built runs in a scene: errors logged then are about the game
    // (a component missing its manager in a bare scene), not the file, and need not name it.
    void Running() { running = true; }

    // Reports a broken promise and aborts, so that libFuzzer keeps the input.
    [[noreturn]] static void Fail(std::string_view what);

private:
    std::string fileName;
    int loggedErrors = 0;
    bool running = false;
    std::streambuf* console = nullptr;
};

}  // namespace varn::fuzz
