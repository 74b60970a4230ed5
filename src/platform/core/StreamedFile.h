// An output file written as the run goes (a trace): bytes gather in a buffer that goes to the file
// when it is full, at Flush and Close, and when the process dies of a fatal error (an uncaught
// exception, an abort, a crash signal), so the lines before a crash are kept. Close checks the
// last write and the close, so a full disk is an error naming the file, not a silent loss.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace varn {

class StreamedFile {
public:
    static constexpr size_t kBufferSize = 64 * 1024;

    StreamedFile() = default;
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;
    ~StreamedFile();  // closes without a check: call Close to learn of a loss

    // Creates or empties file. False, with error "cannot write FILE: why", when it cannot.
    bool Open(const std::filesystem::path& file, std::string& error);
    bool IsOpen() const { return fd >= 0; }
    void Append(std::string_view bytes);
    void Flush();
    // False, with error "cannot write FILE: why", when any byte did not reach the file.
    bool Close(std::string& error);

    // Writes every open file's buffer out; safe inside a signal handler (one write call each).
    static void FlushAllForCrash();

private:
    void WriteOut(const char* bytes, size_t size);
    void Register();
    void Unregister();

    std::filesystem::path path;
    int fd = -1;
    int failure = 0;  // errno of the first write that failed
    size_t used = 0;
    std::unique_ptr<char[]> buffer;  // kBufferSize bytes, made at the first Open
};

}  // namespace varn
