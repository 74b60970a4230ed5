#include "platform/content/FileIndex.h"

namespace varn {

namespace fs = std::filesystem;

const std::set<std::string>& FileIndex::Files() const {
    if (files) return *files;
    files.emplace();
    std::error_code error;  // no folder (or an unreadable part of it): no files there
    for (auto it =
             fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code unreadable;
        if (!it->is_regular_file(unreadable)) continue;
        // The walk's paths begin with root itself, so the rest is the file's path within it.
        files->insert(it->path().lexically_relative(root).generic_string());
    }
    return *files;
}

bool FileIndex::Has(const std::string& path) const {
    return Files().count(path) > 0;
}

std::vector<std::string> FileIndex::Under(std::string folder) const {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    const std::string prefix = folder.empty() ? "" : folder + "/";
    std::vector<std::string> out;
    for (auto it = Files().lower_bound(prefix);
         it != Files().end() && it->compare(0, prefix.size(), prefix) == 0; ++it) {
        out.push_back(*it);
    }
    return out;
}

}  // namespace varn
