// Installs a fixture's assets folder (packaged level file, resources) as the game's for one test,
// with the level file read afresh, and puts everything back afterwards.
#pragma once

#include <memory>
#include <string>

#include "data/VarnLevels.h"
#include "platform/content/DataFolders.h"
#include "platform/content/ResourceStore.h"

namespace varn::test {

class StageFolders {
public:
    // fixture: a folder under tests/fixtures holding assets/packaged and assets/resources. With
    // gameResources the game's own assets serve, and the fixture's level file comes in as the
    // writable folder's copy, which takes precedence over the packaged one.
    explicit StageFolders(const std::string& fixture, bool gameResources = false)
        : saved(DataFolders::Main()) {
        const std::filesystem::path source(VARN_SOURCE_DIR);
        const std::filesystem::path assets = source / "tests/fixtures" / fixture / "assets";
        if (gameResources) {
            DataFolders::SetMain({source / "assets", assets / "packaged"});
        } else {
            DataFolders::SetMain({assets, {}});
        }
        ResourceStore::SetMain(std::make_unique<ResourceStore>(DataFolders::Main().Resources()));
        VarnLevels::Instance()->Clear();
    }
    StageFolders(const StageFolders&) = delete;
    StageFolders& operator=(const StageFolders&) = delete;
    ~StageFolders() {
        DataFolders::SetMain(saved);
        ResourceStore::SetMain(nullptr);
        VarnLevels::Instance()->Clear();
    }

private:
    DataFolders saved;
};

}  // namespace varn::test
