/*
 * Gathers appended bytes in memory and passes them to a POSIX descriptor in large writes. Append
 * fills the buffer, Flush empties it through WriteOut, and the first error stays in failure until
 * Close reports it. Between Open and Close a file normally holds a slot in openFiles, which the
 * signal handler walks to save what is still buffered.
 */
#include "platform/core/StreamedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

namespace varn {

namespace {

// The open files a crash must flush. Slots, not a list, so the signal handler reads them without
// a lock or an allocation; more open files than slots simply go unflushed at a crash.
constexpr size_t kSlots = 16;
std::array<std::atomic<StreamedFile*>, kSlots> openFiles{};
std::mutex slotsMutex;

constexpr int kFatalSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousActions[std::size(kFatalSignals)];

void OnFatalSignal(int signal) {
    StreamedFile::FlushAllForCrash();
    // Whatever handled the signal before (the default, a sanitizer) still gets it.
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
        if (kFatalSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
    }
    // The signal is blocked while its handler runs, so this one is delivered on return, to the
    // action just restored.
    raise(signal);
}

void InstallCrashHandlers() {
    // Once only: a second pass would save OnFatalSignal as its own previous action, and the raise
    // would come back here forever.
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
            sigaction(kFatalSignals[i], &action, &previousActions[i]);
        }
    });
}

}  // namespace

StreamedFile::~StreamedFile() {
    std::string ignored;
    Close(ignored);
}

bool StreamedFile::Open(const std::filesystem::path& file, std::string& error) {
    // A loss in the file open before is reported here, and the new one is then not opened.
    if (!Close(error)) return false;
    path = file;
    failure = 0;
    used = 0;
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!buffer) buffer = std::make_unique<char[]>(kBufferSize);
    InstallCrashHandlers();
    Register();
    return true;
}

void StreamedFile::Append(std::string_view bytes) {
    if (fd < 0) return;
    // With 65000 bytes held, 1000 more exceed 65536, so the 65000 go out first and the 1000 start
    // the buffer afresh.
    if (used + bytes.size() > kBufferSize) {
        Flush();
        if (bytes.size() > kBufferSize) {
            WriteOut(bytes.data(), bytes.size());
            return;
        }
    }
    std::memcpy(buffer.get() + used, bytes.data(), bytes.size());
    used += bytes.size();
}

void StreamedFile::Flush() {
    if (fd < 0 || used == 0) return;
    WriteOut(buffer.get(), used);
    used = 0;
}

void StreamedFile::WriteOut(const char* bytes, size_t size) {
    // A write may take only part of the bytes, so the rest is tried again; after a failure nothing
    // more is written.
    while (size > 0 && failure == 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failure = written < 0 ? errno : EIO;
            return;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

bool StreamedFile::Close(std::string& error) {
    if (fd < 0) return true;
    Flush();
    // Before the descriptor is closed, since its number may be reused and a crash would then write
    // into another file.
    Unregister();
    if (::close(fd) != 0 && failure == 0) failure = errno;
    fd = -1;
    if (failure == 0) return true;
    error = "cannot write " + path.string() + ": " + std::strerror(failure);
    return false;
}

void StreamedFile::FlushAllForCrash() {
    for (std::atomic<StreamedFile*>& slot : openFiles) {
        StreamedFile* file = slot.load();
        if (file && file->used > 0) {
            [[maybe_unused]] const ssize_t ignored = ::write(file->fd, file->buffer.get(), file->used);
            file->used = 0;
        }
    }
}

void StreamedFile::Register() {
    const std::lock_guard lock(slotsMutex);
    for (std::atomic<StreamedFile*>& slot : openFiles) {
        if (!slot.load()) {
            slot.store(this);
            return;
        }
    }
}

void StreamedFile::Unregister() {
    const std::lock_guard lock(slotsMutex);
    for (std::atomic<StreamedFile*>& slot : openFiles) {
        if (slot.load() == this) slot.store(nullptr);
    }
}

}  // namespace varn
