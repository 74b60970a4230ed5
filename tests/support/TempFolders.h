// Temporary assets and data folders installed as the test engine's folders.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/DataFolders.h"
#include "platform/core/EngineContext.h"
#include "support/TestEngine.h"

namespace varn {

using test::TestEngine;

// The constructor makes the folders on disk before handing them to the engine, and it needs a
// running test engine, so an instance belongs inside a test or its fixture. A test puts its
// content at paths from Packaged or Data, using Write.
class TempFolders {
public:
    TempFolders() {
        root = *DataFolders::MakeTemporary("varn-data-test");
        std::filesystem::create_directories(root / "assets" / "packaged");
        std::filesystem::create_directories(root / "assets" / "settings");
        std::filesystem::create_directories(root / "data");
        TestEngine().SetFolders({root / "assets", root / "data"});
    }
    TempFolders(const TempFolders&) = delete;
    TempFolders& operator=(const TempFolders&) = delete;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TempFolders() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

    std::filesystem::path Packaged(const std::string& name) const {
        return root / "assets" / "packaged" / name;
    }
    std::filesystem::path Data(const std::string& name) const { return root / "data" / name; }
    // Makes the parent folders first, since ofstream creates only the file itself. Existing
    // content is replaced, and binary mode keeps line ends as given.
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path root;
};

}  // namespace varn
