// Installs a fixture's assets folder (packaged level file, resources) as the test engine's, with
// the level file read afresh.
#pragma once

#include <memory>
#include <string>

#include "data/VarnLevels.h"
#include "platform/content/DataFolders.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/EngineContext.h"
#include "support/TestEngine.h"

namespace varn::test {

class StageFolders {
public:
    // fixture: a folder under tests/fixtures holding assets/packaged and assets/resources. With
    // gameResources the game's own assets serve, and the fixture's level file comes in as the
    // writable folder's copy, which takes precedence over the packaged one.
    explicit StageFolders(const std::string& fixture, bool gameResources = false) {
        const std::filesystem::path source(VARN_SOURCE_DIR);
        const std::filesystem::path assets = source / "tests/fixtures" / fixture / "assets";
        if (gameResources) {
            TestEngine().SetFolders({source / "assets", assets / "packaged"});
        } else {
            TestEngine().SetFolders({assets, {}});
        }
        TestEngine().SetResources(std::make_unique<ResourceStore>(TestEngine().Folders().Resources()));
        VarnLevels::Instance()->Clear();
    }
    StageFolders(const StageFolders&) = delete;
    StageFolders& operator=(const StageFolders&) = delete;
    ~StageFolders() { VarnLevels::Instance()->Clear(); }
};

}  // namespace varn::test
