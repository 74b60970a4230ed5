// What the browser page's tests read of a running game (through StatusProbe): the buttons shown
// and where a finger would press them, the soldier, the stored preferences, and how often each run
// event happened. A trace sink while installed, counting events; it changes nothing in the game.
#pragma once

#include <map>
#include <string>

#include "platform/core/Trace.h"

namespace varn {

class FrameTimer;
class Scene;
class UIEventSystem;
class Window;

class PageStatus : public TraceSink {
public:
    // timer may be null: then no frame work is reported.
    PageStatus(const Scene& scene, const Window& window, const FrameTimer* timer);
    ~PageStatus() override;
    PageStatus(const PageStatus&) = delete;
    PageStatus& operator=(const PageStatus&) = delete;

    // Becomes the trace sink and the status probe's source until destroyed; each event is passed
    // on to next, where there is one (the demo's own recorder).
    void Install(TraceSink* next = nullptr);

    void Write(std::string_view event, std::initializer_list<TraceField> fields) override;
    std::string Json() const;

private:
    const Scene& scene;
    const Window& window;
    const FrameTimer* timer;
    std::map<std::string, int, std::less<>> counts;  // by event and kind (Write)
    TraceSink* next = nullptr;
    bool installed = false;
};

}  // namespace varn
