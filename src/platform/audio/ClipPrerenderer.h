// Synthesises sounds on worker threads while the game loads and plays, so that a game with a sound
// device opens without waiting for every sound, and a sound is ready by the time it is first heard.
// A clip wanted before its turn is rendered by whoever wants it: a clip renders once, on the
// first thread to ask.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/LogOutput.h"
#include "platform/core/SceneSystem.h"

namespace varn {

class AudioClip;

class ClipPrerenderer : public SceneSystem {
public:
    using Clip = std::shared_ptr<const AudioClip>;

    explicit ClipPrerenderer(int threads = DefaultThreads());
    // Waits for the clips being rendered; the ones not begun are left to render when needed.
    ~ClipPrerenderer() override;
    ClipPrerenderer(const ClipPrerenderer&) = delete;
    ClipPrerenderer& operator=(const ClipPrerenderer&) = delete;

    void Add(Clip clip);
    // What a loader keeps: adds clips while this renderer lives, and nothing after.
    std::function<void(Clip)> Adder() const;
    // Until every clip added so far is rendered.
    void WaitIdle();

    static int DefaultThreads();

    // The browser build has no worker threads: it renders one clip a frame here instead.
    void EndFrame(Scene&) override;

private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::deque<Clip> clips;
        int busy = 0;
        bool stopping = false;
    };
    static void Push(Queue& queue, Clip clip);
    // log: the game's, which the workers write to as well.
    static void Work(Queue& queue, LogOutput* log);

    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    std::vector<std::thread> workers;
};

}  // namespace varn
