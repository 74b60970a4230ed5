// Rasterises pictures on worker threads, so that a stage's many pictures are made side by side and
// a large picture met outside a stage's build does not hold up a frame. The browser build has no
// threads: there a job runs as it is submitted.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace varn {

class RasterWorkers {
public:
    using Job = std::function<SDL_Surface*()>;

    explicit RasterWorkers(int threads = DefaultThreads());
    // Runs the jobs still queued, then stops: every future given out becomes ready.
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    std::future<SDL_Surface*> Submit(Job job);

    static int DefaultThreads();

private:
    void Work();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::packaged_task<SDL_Surface*()>> jobs;
    bool stopping = false;
    std::vector<std::thread> threads;
};

}  // namespace varn
