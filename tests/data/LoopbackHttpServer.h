// A small HTTP/1.1 server on 127.0.0.1 for tests: one thread, one connection at a time. It records
// every request and answers each with 200 and a fixed body.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace varn::test {

class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // The first header of that name (case-insensitive); empty when absent.
        std::string Header(std::string_view name) const;
    };

    explicit LoopbackHttpServer(std::string responseBody = "pong");
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    ~LoopbackHttpServer();

    int Port() const { return port; }
    std::string Url(std::string_view path) const;
    std::vector<Request> Requests() const;

private:
    void Serve();
    void Handle(int connection);

    std::string responseBody;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<Request> requests;
    std::thread thread;
};

}  // namespace varn::test
