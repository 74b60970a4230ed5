// A multicast event without arguments: subscribers run in the order they subscribed. A subscriber
// names the object it belongs to; once that object is destroyed it is never called again, so a
// lambda capturing `this` cannot outlive its component.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace varn {

class Event {
public:
    using Id = uint64_t;

    // Returns the id that unsubscribes it.
    Id Add(const Object* owner, std::function<void()> fn) {
        const Id id = nextId++;
        subscribers.push_back({id, owner ? owner->Token() : nullptr, std::move(fn)});
        return id;
    }
    void Remove(Id id) {
        std::erase_if(subscribers, [id](const Subscriber& s) { return s.id == id; });
    }
    void Clear() { subscribers.clear(); }
    bool Empty() const { return subscribers.empty(); }
    size_t Count() const { return subscribers.size(); }

    // Calls every live subscriber; one that subscribes or unsubscribes meanwhile changes the
    // next call, not this one.
    void Invoke() {
        std::erase_if(subscribers, [](const Subscriber& s) { return s.owner && !s.owner->alive; });
        const std::vector<Subscriber> now = subscribers;
        for (const Subscriber& s : now) {
            if (s.owner && !s.owner->alive) continue;
            s.fn();
        }
    }

private:
    struct Subscriber {
        Id id;
        std::shared_ptr<LifeToken> owner;  // null: a subscriber that belongs to no object
        std::function<void()> fn;
    };
    std::vector<Subscriber> subscribers;
    Id nextId = 1;
};

}  // namespace varn
