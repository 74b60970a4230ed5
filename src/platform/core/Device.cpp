/*
 * Answers questions about the machine and install, and opens web addresses. The identifier is
 * looked for in this thread's state, then in the data folder's file, and is made anew only when
 * neither has a usable one. SetIdentifierFolder has to come before the first UniqueIdentifier call
 * for the stored id to be found.
 */
#include "platform/core/Device.h"

#include <SDL2/SDL.h>
#include <sys/utsname.h>

#include <cctype>
#include <fstream>
#include <random>

#include "platform/core/Log.h"

namespace varn {

namespace {

constexpr const char* kIdFile = "device-id";
constexpr size_t kIdLength = 32;

// A missing or unreadable file gives an empty string, which callers treat as no value; trailing
// whitespace, such as a carriage return, is dropped.
std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// Accepts just the form NewId writes: 32 hex digits, none in upper case.
bool LooksLikeId(const std::string& id) {
    if (id.size() != kIdLength) return false;
    for (char c : id) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::string NewId() {
    std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string id;
    while (id.size() < kIdLength) {
        const unsigned bits = device();
        // Each draw yields up to eight digits, lowest four bits first, so four draws fill the 32;
        // bits ending in 0xA3 add '3', then 'a'.
        for (int i = 0; i < 8 && id.size() < kIdLength; ++i) id += digits[(bits >> (i * 4)) & 0xF];
    }
    return id;
}

struct IdState {
    std::filesystem::path folder;
    std::string id;
};
// Each game's, on its own thread, as it is its data folder's.
IdState& State() {
    thread_local IdState state;
    return state;
}

// Written beside, then moved into place, so a crash never leaves half an id.
void Store(const std::filesystem::path& folder, const std::string& id) {
    const std::filesystem::path file = folder / kIdFile;
    const std::filesystem::path part = folder / (std::string(kIdFile) + ".part");
    {
        // The enclosing block closes the stream, and so flushes it, before the file is renamed.
        std::ofstream out(part, std::ios::trunc);
        out << id << "\n";
        if (!out) {
            Log::Warning("Device: cannot write " + part.string() + "; the id lasts this run only");
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (error) Log::Warning("Device: cannot keep " + file.string() + ": " + error.message());
}

}  // namespace

void Device::SetIdentifierFolder(const std::filesystem::path& dataFolder) {
    // Emptying the remembered id makes the next UniqueIdentifier read from the new folder.
    State() = {dataFolder, ""};
}

std::string Device::UniqueIdentifier() {
    IdState& s = State();
    if (!s.id.empty()) return s.id;
    if (!s.folder.empty()) {
        const std::string stored = FirstLine(s.folder / kIdFile);
        // A file that is missing, cut short or edited out of form fails this check and is replaced
        // by a new id.
        if (LooksLikeId(stored)) return s.id = stored;
        s.id = NewId();
        Store(s.folder, s.id);
        return s.id;
    }
    // Without a folder the id is still remembered, so later calls on this thread agree until a
    // folder is set.
    return s.id = NewId();
}

std::string Device::Model() {
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!product.empty()) return product;
    utsname names{};
    // Gives, for example, "Linux x86_64" where no product name can be read.
    if (uname(&names) != 0) return "unknown";
    return std::string(names.sysname) + " " + names.machine;
}

bool Device::OpenURL(const std::string& url) {
    // Only web addresses: a settings file must not be able to open local files or programs.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("Device: not opening \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("Device: cannot open the address: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace varn
