// The page keeps the data folder in IndexedDB (web/pre.js mounts it and loads it before the game
// starts); these hand the page the moments to save it and the news of a damaged store.
#include "platform/store/PersistentStorage.h"

#include <emscripten.h>

namespace varn {

void PersistentStorage::Committed() {
    EM_ASM({
        if (Module.varnPersist) Module.varnPersist();
    });
}

void PersistentStorage::Damaged(const std::string& movedTo) {
    EM_ASM(
        {
            if (Module.varnStoreDamaged) Module.varnStoreDamaged(UTF8ToString($0));
        },
        movedTo.c_str());
}

}  // namespace varn
