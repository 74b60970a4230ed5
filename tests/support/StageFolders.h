// Installs a fixture's assets folder (packaged level file, resources) as the game's for one test,
// with the level file read afresh, and puts everything back afterwards.
#pragma once

#include <memory>
#include <string>

#include "data/VarnLevels.h"
#include "platform/content/DataFolders.h"
#include "platform/content/ResourceStore.h"

namespace varn::testing {

class StageFolders {
public:
    // fixture: a folder under tests/fixtures holding assets/packaged and assets/resources.
    explicit StageFolders(const std::string& fixture) : saved(DataFolders::Main()) {
        const std::filesystem::path assets =
            std::filesystem::path(VARN_SOURCE_DIR) / "tests/fixtures" / fixture / "assets";
        DataFolders::SetMain({assets, {}});
        ResourceStore::SetMain(std::make_unique<ResourceStore>(assets / "resources"));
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

}  // namespace varn::testing
