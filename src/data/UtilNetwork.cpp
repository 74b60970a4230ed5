/*
 * Runs web requests and pings as routines that wait without blocking and report through a
 * callback. The GET and POST commands number and log the request, start it with SendRequest and
 * let Exchange wait for it and deliver it. TestInternetConnection pings repeatedly and stores the
 * outcome in the reachability flag, which ExecuteGetCommand consults before sending; the POST
 * commands send regardless.
 */
#include "data/UtilNetwork.h"

#include <charconv>

#include "data/UtilLog.h"
#include "data/UtilText.h"
#include "platform/content/Settings.h"
#include "platform/core/EngineContext.h"
#include "platform/net/Ping.h"
#include "platform/net/WebClient.h"

namespace varn {

namespace {

std::function<bool()> StartIcmpPing(const std::string& address) {
    auto ping = std::make_shared<Ping>(address);
    // The returned function shares ownership of the ping, keeping it alive for as long as anyone
    // can still ask whether it is done.
    return [ping] { return ping->IsDone(); };
}

// The shortest text that reads back as the same float: 5.0999975, 0.4.
std::string ShortestText(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// What the connectivity test learns from each ping and keeps between tests.
struct ConnectionTest {
    // Used both as the ping's timeout and as the limit for counting as reachable; a ping that
    // times out reports at least this value and so fails the "less than" test.
    float maxTime = 5;
    float secondsToWait = 10;
};

}  // namespace

UtilNetwork::PingStarter UtilNetwork::StartPing = &StartIcmpPing;
std::atomic<int> UtilNetwork::requestNumber{0};
// Each thread has its own flag, starting at true, so a result stored on one thread is not seen by
// requests started on another.
thread_local bool UtilNetwork::isInternetReachable = true;

int UtilNetwork::GetRequestNumber() {
    // fetch_add returns the value before the addition, so adding 1 makes the first number 1 and
    // matches the stored counter.
    return requestNumber.fetch_add(1) + 1;
}

bool UtilNetwork::IsInternetReachable() {
    return isInternetReachable;
}

void UtilNetwork::SetInternetReachable(bool reachable) {
    isInternetReachable = reachable;
}

void UtilNetwork::StartInternetReachabilityCheck() {}

std::unique_ptr<WebRequest> UtilNetwork::SendRequest(std::string url, std::string method, std::string body,
                                                     WebRequest::Headers headers) {
    auto request =
        std::make_unique<WebRequest>(std::move(url), std::move(method), std::move(body), std::move(headers));
    // Exchange waits for done with no time limit of its own, so a request that nobody will send is
    // failed here rather than left pending.
    if (WebClient* client = EngineContext::Running().Web())
        client->Send(*request);
    else
        request->Fail("no web client is running");
    return request;
}

// Waits for the request, hands it to the callback, then releases it; stopping the routine while it
// waits releases it as well.
Routine UtilNetwork::Exchange(std::unique_ptr<WebRequest> request, RequestCallback callback) {
    // The request belongs to the coroutine's frame, so this pointer holds through the wait and the
    // callback. A callback that needs the response later must copy it.
    const WebRequest* inFlight = request.get();
    UntilWait responded = Until([inFlight] { return inFlight->done; });
    co_await std::move(responded);
    if (callback) callback(inFlight);
}

Routine UtilNetwork::ExecuteGetCommand(std::string url, RequestCallback callback) {
    const int n = GetRequestNumber();
    UtilLog::Log("[HTTP GET] Request " + std::to_string(n) + " " + url);
    if (!IsInternetReachable()) {
        // Offline, the callback still runs but receives null, so GET callbacks must check the
        // pointer before reading it.
        if (callback) callback(nullptr);
        co_return;
    }
    Routine exchange = Exchange(SendRequest(url, "GET", {}, {}), std::move(callback));
    co_await std::move(exchange);
}

Routine UtilNetwork::ExecutePostCommand(std::string url, std::string data, RequestCallback callback) {
    WebRequest::Headers headers{{"Content-Type", "application/json"}};
    const int n = GetRequestNumber();
    UtilLog::Log("[HTTP POST] Request " + std::to_string(n) + " " + url + " " + data);
    Routine exchange = Exchange(SendRequest(url, "POST", data, std::move(headers)), std::move(callback));
    co_await std::move(exchange);
}

Routine UtilNetwork::ExecutePostCommandWithBasicAuth(std::string url, std::string username,
                                                     std::string password, std::string data,
                                                     RequestCallback callback) {
    // The credentials are joined by a colon before encoding: "user" and "pw" become "user:pw",
    // then "dXNlcjpwdw==". A user name containing a colon would be split in the wrong place by the
    // server.
    WebRequest::Headers headers{
        {"Content-Type", "application/json"},
        {"Authorization", "Basic " + UtilText::Base64Encode(UtilText::ToAscii(username + ":" + password))}};
    const int n = GetRequestNumber();
    UtilLog::Log("[HTTP POST] Request " + std::to_string(n) + " " + url + " " + username + " " + data);
    Routine exchange = Exchange(SendRequest(url, "POST", data, std::move(headers)), std::move(callback));
    co_await std::move(exchange);
}

Routine UtilNetwork::ExecutePingCommand(std::string address, float timeOut, PingCallback callback) {
    const std::function<bool()> answered = StartPing(address);
    const float timeDiff = 0.1f;
    float time = 0;
    // The reported time is the sum of the 0.1 second waits, not a measurement: an answer already
    // there gives 0, and a timeOut of 0.25 with no answer gives about 0.3. The limit is tested
    // before asking again, so an answer arriving during the last wait still counts as a timeout.
    while (!answered()) {
        co_await Seconds(timeDiff);
        time += timeDiff;
        if (time >= timeOut) break;
    }
    if (callback) callback(time);
}

Routine UtilNetwork::TestInternetConnection() {
    const std::string address =
        EngineContext::Running().GameSettings().GetString(PING_ADDRESS_SETTING, DEFAULT_PING_ADDRESS);
    // Shared with the callback, so the interval the callback sets is the one the loop below waits
    // for.
    const auto test = std::make_shared<ConnectionTest>();
    const PingCallback onPing = [test](float t) {
        UtilLog::Log("RECEIVED PING - " + ShortestText(t));
        SetInternetReachable(t < test->maxTime);
        // A failed test is repeated sooner: about 5 seconds of timeout plus a 5 second wait,
        // against 20 seconds after a success.
        test->secondsToWait = IsInternetReachable() ? 20.0f : 5.0f;
    };
    // Has no exit of its own; it runs until the routine is stopped.
    for (;;) {
        // Built before the await: g++ 12 mishandles temporaries inside a co_await expression.
        Routine ping = ExecutePingCommand(address, test->maxTime, onPing);
        co_await std::move(ping);
        co_await Seconds(test->secondsToWait);
    }
}

}  // namespace varn
