/*
 * Passes a queue of clips to worker threads. Push adds a clip under the mutex and wakes one
 * worker; Work takes it out, renders it with the mutex released, and signals idle when nothing is
 * queued or under way. The destructor sets stopping, drops the clips not begun and joins the
 * workers, so the queue they refer to outlives them.
 */
#include "platform/audio/ClipPrerenderer.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace varn {

ClipPrerenderer::ClipPrerenderer(int threads) {
    for (int i = 0; i < std::max(1, threads); ++i)
        workers.emplace_back(Work, std::ref(*queue), &LogOutput::Running());
}

ClipPrerenderer::~ClipPrerenderer() {
    {
        const std::lock_guard lock(queue->mutex);
        queue->stopping = true;
        queue->clips.clear();
    }
    queue->wake.notify_all();
    for (std::thread& t : workers) t.join();
}

int ClipPrerenderer::DefaultThreads() {
    // Leave a core to the game itself.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which gives -1 and so one thread; 2 cores also give one,
    // 8 give three.
    return std::clamp(cores - 1, 1, 3);
}

void ClipPrerenderer::EndFrame(Scene&) {}

void ClipPrerenderer::Add(Clip clip) {
    Push(*queue, std::move(clip));
}

std::function<void(ClipPrerenderer::Clip)> ClipPrerenderer::Adder() const {
    // The weak pointer lets a loader keep this function after the renderer is gone: lock then
    // fails and the clip is ignored.
    return [weak = std::weak_ptr<Queue>(queue)](Clip clip) {
        if (const std::shared_ptr<Queue> q = weak.lock()) Push(*q, std::move(clip));
    };
}

void ClipPrerenderer::Push(Queue& queue, Clip clip) {
    if (!clip || !clip->IsDeferred()) return;
    {
        const std::lock_guard lock(queue.mutex);
        if (queue.stopping) return;
        queue.clips.push_back(std::move(clip));
    }
    queue.wake.notify_one();
}

void ClipPrerenderer::WaitIdle() {
    std::unique_lock lock(queue->mutex);
    queue->idle.wait(lock, [&] { return queue->clips.empty() && queue->busy == 0; });
}

void ClipPrerenderer::Work(Queue& queue, LogOutput* log) {
    LogOutput::SetRunning(log);
    std::unique_lock lock(queue.mutex);
    for (;;) {
        queue.wake.wait(lock, [&] { return queue.stopping || !queue.clips.empty(); });
        if (queue.stopping) break;
        const Clip clip = std::move(queue.clips.front());
        queue.clips.pop_front();
        // Counted under the same lock as the removal, so WaitIdle cannot see an empty queue while
        // this clip is unfinished.
        ++queue.busy;
        lock.unlock();
        try {
            clip->Rendered();
        } catch (const std::exception& e) {
            // The clip stays unrendered; whoever plays it first meets the same error there.
            Log::Warning("sound " + clip->name + ": cannot be synthesised ahead: " + e.what());
        }
        lock.lock();
        --queue.busy;
        if (queue.clips.empty() && queue.busy == 0) queue.idle.notify_all();
    }
    queue.idle.notify_all();
}

}  // namespace varn
