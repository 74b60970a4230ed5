// The page has no worker threads: the clips are synthesised one a frame, after the frame is drawn,
// so the page never freezes for long; a clip wanted sooner renders when it is first played.
#include "platform/audio/ClipPrerenderer.h"

#include <exception>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace varn {

namespace {
void RenderFirst(std::deque<ClipPrerenderer::Clip>& clips) {
    const ClipPrerenderer::Clip clip = std::move(clips.front());
    clips.pop_front();
    try {
        clip->Rendered();
    } catch (const std::exception& e) {
        // The clip stays unrendered; whoever plays it first meets the same error there.
        Log::Warning("sound " + clip->name + ": cannot be synthesised ahead: " + e.what());
    }
}
}  // namespace

ClipPrerenderer::ClipPrerenderer(int) {}

ClipPrerenderer::~ClipPrerenderer() {
    queue->stopping = true;
    queue->clips.clear();
}

int ClipPrerenderer::DefaultThreads() {
    return 1;
}

void ClipPrerenderer::EndFrame(Scene&) {
    if (!queue->clips.empty()) RenderFirst(queue->clips);
}

void ClipPrerenderer::Add(Clip clip) {
    Push(*queue, std::move(clip));
}

std::function<void(ClipPrerenderer::Clip)> ClipPrerenderer::Adder() const {
    return [weak = std::weak_ptr<Queue>(queue)](Clip clip) {
        if (const std::shared_ptr<Queue> q = weak.lock()) Push(*q, std::move(clip));
    };
}

void ClipPrerenderer::Push(Queue& queue, Clip clip) {
    if (!clip || !clip->IsDeferred() || queue.stopping) return;
    queue.clips.push_back(std::move(clip));
}

void ClipPrerenderer::WaitIdle() {
    while (!queue->clips.empty()) RenderFirst(queue->clips);
}

void ClipPrerenderer::Work(Queue&, LogOutput*) {}

}  // namespace varn
