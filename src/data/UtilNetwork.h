// Util's network functions: HTTP GET and POST, a ping with a time-out, and the connectivity test.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Routine.h"
#include "platform/net/WebRequest.h"

namespace varn {

class UtilNetwork {
public:
    // Timed routines: run them on a component of your own. Requests go through the current
    // WebClient, which the frame loop polls once a frame. A callback may be empty.

    // Receives the finished request (read its code, error, headers and text), or null when none
    // was sent.
    using RequestCallback = std::function<void(const WebRequest*)>;
    // Receives the seconds waited.
    using PingCallback = std::function<void(float)>;
    // Sends a ping to the address and gives its "answered yet?" poll.
    using PingStarter = std::function<std::function<bool()>(const std::string&)>;

    // The setting that names the address the connectivity test pings, and its default.
    static constexpr const char* PING_ADDRESS_SETTING = "pingAddress";
    static constexpr const char* DEFAULT_PING_ADDRESS = "8.8.8.8";
    // Starts the pings of ExecutePingCommand: an ICMP echo unless replaced (tests do).
    static PingStarter StartPing;
    // The counter behind GetRequestNumber.
    static std::atomic<int> requestNumber;

    // Adds 1 to the counter and returns the new value: the first request is number 1.
    static int GetRequestNumber();
    // Skipped (callback with null) while the internet is unreachable.
    static Routine ExecuteGetCommand(std::string url, RequestCallback callback);
    // A POST of the JSON text, sent whatever the reachability flag says.
    static Routine ExecutePostCommand(std::string url, std::string data, RequestCallback callback);
    // The same with HTTP basic authentication; the password never reaches a log line.
    static Routine ExecutePostCommandWithBasicAuth(std::string url, std::string username,
                                                   std::string password, std::string data,
                                                   RequestCallback callback);
    // Calls back once with the waited time: the answer rounded up to the next 0.1 s poll step, or
    // at least timeOut when the ping did not answer in time.
    static Routine ExecutePingCommand(std::string address, float timeOut, PingCallback callback);
    // Endless: pings the address of the setting and keeps IsInternetReachable up to date, testing
    // again 20 s after an answer and 5 s after a time-out.
    static Routine TestInternetConnection();
    // The game does not test connectivity: does nothing.
    static void StartInternetReachabilityCheck();
    static bool IsInternetReachable();
    static void SetInternetReachable(bool reachable);

private:
    static std::unique_ptr<WebRequest> SendRequest(std::string url, std::string method, std::string body,
                                                   WebRequest::Headers headers);
    static Routine Exchange(std::unique_ptr<WebRequest> request, RequestCallback callback);

    static thread_local bool isInternetReachable;  // this thread's game's
};

}  // namespace varn
