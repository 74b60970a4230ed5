// Puts the game's store behind a file that can be read but no longer written, as on a read-only
// data folder, keeping the values it held; the folder goes when the test ends.
#pragma once

#include <filesystem>
#include <system_error>

#include "platform/content/DataFolders.h"
#include "platform/store/PrefsStore.h"

namespace varn::test {

class ReadOnlyStore {
public:
    ReadOnlyStore() : folder(*DataFolders::MakeTemporary("varn-read-only")) {
        {
            const std::unique_ptr<PrefsStore> file = PrefsStore::Open(folder);
            for (const auto& [key, value] : PrefsStore::Main().Entries()) file->SetInt(key, value);
        }
        PrefsStore::SetMain(PrefsStore::OpenReadOnly(folder));
    }
    ReadOnlyStore(const ReadOnlyStore&) = delete;
    ReadOnlyStore& operator=(const ReadOnlyStore&) = delete;
    ~ReadOnlyStore() {
        PrefsStore::SetMain(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

private:
    std::filesystem::path folder;
};

}  // namespace varn::test
