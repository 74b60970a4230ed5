// Temporary assets and data folders installed as the game's folders for one test.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/DataFolders.h"

namespace varn {

class TempFolders {
public:
    TempFolders() : saved(DataFolders::Main()) {
        root = *DataFolders::MakeTemporary("varn-data-test");
        std::filesystem::create_directories(root / "assets" / "packaged");
        std::filesystem::create_directories(root / "assets" / "settings");
        std::filesystem::create_directories(root / "data");
        DataFolders::SetMain({root / "assets", root / "data"});
    }
    TempFolders(const TempFolders&) = delete;
    TempFolders& operator=(const TempFolders&) = delete;
    ~TempFolders() {
        DataFolders::SetMain(saved);
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

    std::filesystem::path Packaged(const std::string& name) const {
        return root / "assets" / "packaged" / name;
    }
    std::filesystem::path Data(const std::string& name) const { return root / "data" / name; }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path root;

private:
    DataFolders saved;
};

}  // namespace varn
