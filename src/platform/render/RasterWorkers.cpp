/*
 * Runs picture jobs from one locked queue: Submit wraps a job so that its surface reaches the
 * caller through a future, and threads in Work take jobs oldest first.
 */
#include "platform/render/RasterWorkers.h"

#include <algorithm>

namespace varn {

RasterWorkers::RasterWorkers(int count) {
#ifndef __EMSCRIPTEN__
    for (int i = 0; i < count; ++i) threads.emplace_back([this] { Work(); });
#else
    (void)count;
#endif
}

RasterWorkers::~RasterWorkers() {
    {
        // Set under the lock, so a worker between testing its wait condition and falling asleep
        // cannot miss the wake-up.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
    for (auto& job : jobs) job();  // none were left to run them
}

int RasterWorkers::DefaultThreads() {
    // Leave a core to the game itself.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // An unknown core count is reported as 0, which clamps to 1; 16 cores give 4.
    return std::clamp(cores - 1, 1, 4);
}

std::future<SDL_Surface*> RasterWorkers::Submit(Job job) {
    std::packaged_task<SDL_Surface*()> task(std::move(job));
    std::future<SDL_Surface*> done = task.get_future();
    if (threads.empty()) {
        task();
        return done;
    }
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(task));
    }
    wake.notify_one();
    return done;
}

void RasterWorkers::Work() {
    for (;;) {
        std::packaged_task<SDL_Surface*()> task;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // Stopping alone does not end a worker; the queue must be empty too.
            if (jobs.empty()) return;
            task = std::move(jobs.front());
            jobs.pop_front();
        }
        task();
    }
}

}  // namespace varn
