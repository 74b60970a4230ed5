// The files under one folder (the packaged resources), read in one walk of it the first time a
// path is looked up: finding or listing a file is then a search in memory, with no system call.
// Paths are relative to the folder, with '/' and their extension: "Guns/Gun5.prefab.json".
// The game does not change its resources while it runs, so the walk is never repeated.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace varn {

class FileIndex {
public:
    explicit FileIndex(std::filesystem::path root) : root(std::move(root)) {}

    bool Has(const std::string& path) const;
    // The files in folder and below it, sorted; "" is every file.
    std::vector<std::string> Under(std::string folder) const;

private:
    const std::set<std::string>& Files() const;

    std::filesystem::path root;
    mutable std::optional<std::set<std::string>> files;
};

}  // namespace varn
