#include "platform/store/PersistentStorage.h"

namespace varn {

// A committed SQLite write is on disk already.
void PersistentStorage::Committed() {}

// The log says so; the desktop has no other place to tell the player.
void PersistentStorage::Damaged(const std::string&) {}

}  // namespace varn
