/*
 * Keeps one scratch folder for the process and writes inputs into it as files. Folder() makes it
 * on first use, and both write methods go through it, so callers need no setup. Without a folder
 * or a complete write there is nothing to test, so those failures abort.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/content/DataFolders.h"

namespace varn::fuzz {

namespace {

struct Scratch {
    std::filesystem::path path;
    Scratch() {
        const std::optional<std::filesystem::path> made = DataFolders::MakeTemporary("varn-fuzz");
        if (!made) {
            std::fprintf(stderr, "fuzz: no scratch folder under the temporary folder\n");
            std::abort();
        }
        path = *made;
    }
    // Runs with the static destructors at normal exit; the error_code form keeps a failed removal
    // from throwing there.
    ~Scratch() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

}  // namespace

const std::filesystem::path& FuzzInput::Folder() {
    static const Scratch scratch;
    return scratch.path;
}

std::filesystem::path FuzzInput::Write(const std::filesystem::path& relativePath, const uint8_t* data,
                                       size_t size) {
    const std::filesystem::path file = Folder() / relativePath;
    std::filesystem::create_directories(file.parent_path());
    // Truncating matters because targets reuse the same path: a shorter input must not keep the
    // tail of a longer one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open also leaves the stream in a failed state, so this one test covers both.
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
    return file;
}

std::filesystem::path FuzzInput::WriteText(const std::filesystem::path& relativePath,
                                           const std::string& text) {
    return Write(relativePath, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace varn::fuzz
