// Runs web requests on libcurl's multi interface. Polled once a frame (it joins the frame loop as
// a scene system), so a routine can wait for its request without stalling the frame.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/SceneSystem.h"

namespace varn {

class EngineContext;
class WebRequest;

class WebClient final : public SceneSystem {
public:
    // Joins engine's web clients until destroyed: code without a scene finds it there.
    explicit WebClient(EngineContext& engine);
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;
    // Requests still in flight end with an error.
    ~WebClient() override;

    // Starts the exchange. The request must stay where it is until it is done or destroyed;
    // destroying it first cancels the transfer. Only http and https are spoken, and https
    // certificates and host names are verified.
    void Send(WebRequest& request);
    // Moves every transfer on without blocking and completes those that have ended.
    void Poll();
    size_t InFlight() const;

    void PollInput(Scene&) override { Poll(); }

private:
    struct State;
    EngineContext& engine;
    std::shared_ptr<State> state;
};

}  // namespace varn
