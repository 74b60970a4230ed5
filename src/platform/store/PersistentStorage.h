// Where the preferences store's file outlives the program. On the desktop it is on disk already;
// in the browser the file lives in the page's memory and is copied to IndexedDB after each commit.
#pragma once

#include <string>

namespace varn {

class PersistentStorage {
public:
    // A write was committed to the store's file: keep it beyond this page.
    static void Committed();
    // The store's file could not be read and was moved to movedTo: tell the player.
    static void Damaged(const std::string& movedTo);
};

}  // namespace varn
