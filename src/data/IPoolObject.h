// What every pooled template carries on its root: told each time a copy is handed out again.
#pragma once

namespace varn {

class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    // Called after the copy has been activated and placed, so it sees its new position.
    virtual void onSpawned() = 0;
};

}  // namespace varn
