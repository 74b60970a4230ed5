// Puts a game's store behind a file that can be read but no longer written, as on a read-only
// data folder, keeping the values it held; the folder goes when the test ends.
#pragma once

#include <filesystem>
#include <system_error>

#include "platform/content/DataFolders.h"
#include "platform/core/EngineContext.h"
#include "platform/store/PrefsStore.h"

namespace varn::test {

class ReadOnlyStore {
public:
    explicit ReadOnlyStore(EngineContext& engine)
        : engine(engine), folder(*DataFolders::MakeTemporary("varn-read-only")) {
        {
            const std::unique_ptr<PrefsStore> file = PrefsStore::Open(folder);
            for (const auto& [key, value] : engine.Prefs().Entries()) file->SetInt(key, value);
        }
        engine.SetPrefs(PrefsStore::OpenReadOnly(folder));
    }
    ReadOnlyStore(const ReadOnlyStore&) = delete;
    ReadOnlyStore& operator=(const ReadOnlyStore&) = delete;
    ~ReadOnlyStore() {
        engine.SetPrefs(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

private:
    EngineContext& engine;
    std::filesystem::path folder;
};

}  // namespace varn::test
