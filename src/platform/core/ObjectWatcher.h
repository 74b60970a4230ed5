// Told when something that decides where an object stands or what it meets changes: its transform
// or one above it (once the world values had been read since the last change), or its layer. The
// physics world watches its bodies at rest this way instead of looking at each of them every step.
#pragma once

namespace varn {

class GameObject;

class ObjectWatcher {
public:
    virtual void ObjectChanged(GameObject& obj) = 0;

protected:
    ~ObjectWatcher() = default;
};

}  // namespace varn
