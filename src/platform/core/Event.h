// A multicast callback without arguments (a death, a hit, a reset): subscribers run in the order in
// which they subscribed. A copy starts with no subscribers, so a copied component never calls the
// original's listeners.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace varn {

class Event {
public:
    using Handler = std::function<void()>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    // A handle for Unsubscribe.
    int Subscribe(Handler handler) {
        handlers.emplace_back(++lastHandle, std::move(handler));
        return lastHandle;
    }
    void Unsubscribe(int handle) {
        std::erase_if(handlers, [handle](const auto& h) { return h.first == handle; });
    }
    // Runs the subscribers of this moment; one may unsubscribe itself or others while it runs.
    void Invoke() const {
        const auto now = handlers;
        for (const auto& h : now) h.second();
    }
    bool Empty() const { return handlers.empty(); }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int lastHandle = 0;
};

}  // namespace varn
