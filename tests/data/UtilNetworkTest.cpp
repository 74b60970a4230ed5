/*
 * Runs Util's web and ping routines on a component, frame by frame, and checks what their
 * callbacks receive. Web requests go to a loopback server that answers in real time, so those
 * tests step frames until the callback has fired; pings use a replaced starter and depend on scene
 * time alone. The request counter, reachability flag, log listener and ping starter are shared by
 * the whole process, which is why the fixture sets or restores them around each test. Callbacks
 * write into locals of the test, so those locals must outlive the routine.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackHttpServer.h"
#include "data/Util.h"
#include "platform/content/Settings.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/net/WebClient.h"
#include "support/TestEngine.h"

namespace varn {
namespace {

using test::LoopbackHttpServer;

// What a callback saw of its request: the request itself is released once the callback returns.
struct Seen {
    bool called = false;
    // Tells a callback that got a null request apart from one that got a request with empty
    // fields.
    bool hadRequest = false;
    long responseCode = 0;
    std::string error;
    std::string text;
    std::string testHeader;
};

class UtilNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Restarts the numbering so that the first request of each test is logged as Request 1.
        Util::requestNumber = 0;
        Util::SetInternetReachable(true);
        Util::SetLogListener([this](std::string_view line) { logLines.emplace_back(line); });
        // A plain component is enough, as it only serves to host the routines.
        runner = scene.CreateObject("net")->AddComponent<Component>();
    }

    void TearDown() override {
        Util::SetLogListener({});
        Util::SetInternetReachable(true);
        // Replaced starters capture locals of their test by reference, so they must not stay
        // installed after it ends.
        Util::StartPing = savedPing;
    }

    // Copies the fields out while the request still exists. The returned callback holds a
    // reference to seen, which therefore has to live until the routine has finished or been
    // stopped.
    Util::RequestCallback Record(Seen& seen) {
        return [&seen](const WebRequest* request) {
            seen.called = true;
            // A null request means nothing was sent; called is already set, so the test can still
            // see that the callback ran.
            if (!request) return;
            seen.hadRequest = true;
            seen.responseCode = request->responseCode;
            seen.error = request->error;
            seen.text = request->text;
            seen.testHeader = request->ResponseHeader("x-varn-test");
        };
    }

    // Runs frames until done() holds; the server answers on its own thread, so frames are spaced a
    // little in real time. False if it never held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 5000) {
        // The limit keeps a lost answer from hanging the run: 5000 frames take at least 5 seconds
        // of real time and cover about 83 seconds of scene time.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            scene.Frame(1.0 / 60.0);
            framesRun++;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    Scene scene;
    // Built from scene, so it has to stay declared after it: members are initialised in the order
    // of declaration.
    WebClient& client = scene.AddSystem<WebClient>(scene.Engine());
    Component* runner = nullptr;
    std::vector<std::string> logLines;
    int framesRun = 0;
    // Taken when the fixture is constructed, before a test body can install its own starter.
    const Util::PingStarter savedPing = Util::StartPing;
};

TEST_F(UtilNetworkTest, GetWaitsAcrossFramesAndCallsBackWithTheResponse) {
    LoopbackHttpServer server("pong");
    Seen seen;
    runner->StartRoutine(Util::ExecuteGetCommand(server.Url("/status?x=1"), Record(seen)));
    EXPECT_FALSE(seen.called);  // the request is in flight; the frame goes on
    ASSERT_TRUE(RunUntil([&] { return seen.called; }));

    EXPECT_GE(framesRun, 1);
    EXPECT_TRUE(seen.hadRequest);
    EXPECT_EQ(seen.responseCode, 200);
    EXPECT_EQ(seen.error, "");
    EXPECT_EQ(seen.text, "pong");
    EXPECT_EQ(seen.testHeader, "loopback");
    const auto requests = server.Requests();
    // Stops here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/status?x=1");
    // Once the callback has returned, the client no longer holds the request.
    EXPECT_EQ(client.InFlight(), 0u);
    EXPECT_EQ(logLines.at(0), "[HTTP GET] Request 1 " + server.Url("/status?x=1"));
}

TEST_F(UtilNetworkTest, GetWhileUnreachableCallsBackAtOnceAndSendsNothing) {
    LoopbackHttpServer server;
    Util::SetInternetReachable(false);
    Seen seen;
    runner->StartRoutine(Util::ExecuteGetCommand(server.Url("/"), Record(seen)));
    // No frame has run yet: StartRoutine carries the routine up to its first wait, and the
    // unreachable path has none.
    EXPECT_TRUE(seen.called);
    EXPECT_FALSE(seen.hadRequest);
    EXPECT_EQ(client.InFlight(), 0u);

    // A POST is still sent; once it has arrived, the skipped GET has certainly not.
    Seen posted;
    runner->StartRoutine(Util::ExecutePostCommand(server.Url("/post"), "{}", Record(posted)));
    ASSERT_TRUE(RunUntil([&] { return posted.called; }));
    EXPECT_EQ(posted.responseCode, 200);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
}

TEST_F(UtilNetworkTest, PostSendsTheJsonBodyWithItsContentType) {
    LoopbackHttpServer server;
    // The letters outside ASCII show that the body is sent as raw UTF-8, unlike the credentials of
    // basic authentication, where they become question marks.
    const std::string body = R"({"player":"Räsänen","score":12})";
    Seen seen;
    runner->StartRoutine(Util::ExecutePostCommand(server.Url("/scores"), body, Record(seen)));
    ASSERT_TRUE(RunUntil([&] { return seen.called; }));

    EXPECT_EQ(seen.responseCode, 200);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/scores");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    // A plain POST carries no credentials; an absent header reads as an empty string here.
    EXPECT_EQ(requests[0].Header("Authorization"), "");
    EXPECT_EQ(requests[0].body, body);  // UTF-8 bytes as they are
    EXPECT_EQ(logLines.at(0), "[HTTP POST] Request 1 " + server.Url("/scores") + " " + body);
}

TEST_F(UtilNetworkTest, PostWithAnEmptyBodyIsStillAPost) {
    LoopbackHttpServer server;
    Seen seen;
    runner->StartRoutine(Util::ExecutePostCommand(server.Url("/empty"), "", Record(seen)));
    ASSERT_TRUE(RunUntil([&] { return seen.called; }));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "");
}

TEST_F(UtilNetworkTest, BasicAuthSendsTheExactHeaderAndNeverLogsThePassword) {
    struct Case {
        std::string username, password, header;
    };
    const Case cases[] = {
        {"Aladdin", "open sesame", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {"user", "", "Basic dXNlcjo="},                        // the colon is sent even without a password
        {"jürgen", "pässwörd", "Basic aj9yZ2VuOnA/c3N3P3Jk"},  // outside ASCII: '?'
    };
    LoopbackHttpServer server;
    for (const Case& c : cases) {
        // Each case must find only its own line, as the count of one below depends on it.
        logLines.clear();
        Seen seen;
        runner->StartRoutine(Util::ExecutePostCommandWithBasicAuth(server.Url("/auth"), c.username,
                                                                   c.password, "{\"a\":1}", Record(seen)));
        ASSERT_TRUE(RunUntil([&] { return seen.called; })) << c.username;
        // The server keeps the requests of all cases so far, so the newest one is the last.
        const auto request = server.Requests().back();
        EXPECT_EQ(request.Header("Authorization"), c.header) << c.username;
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        EXPECT_EQ(request.body, "{\"a\":1}");
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(c.username), std::string::npos) << logLines[0];
        // An empty password is found in any string, at position 0, so the check only makes sense
        // for a real one.
        if (!c.password.empty()) {
            EXPECT_EQ(logLines[0].find(c.password), std::string::npos) << logLines[0];
        }
        // Dropping the six characters of "Basic " leaves the encoded credentials, which would give
        // the password away just as the plain text would.
        EXPECT_EQ(logLines[0].find(c.header.substr(6)), std::string::npos) << logLines[0];
    }
}

// The unreachable GET sends nothing but still takes number 1 and logs its line, so the two POSTs
// get 2 and 3.
TEST_F(UtilNetworkTest, RequestNumbersCountFromOneWhateverTheKind) {
    LoopbackHttpServer server;
    Util::SetInternetReachable(false);
    Seen get, post, auth;
    runner->StartRoutine(Util::ExecuteGetCommand(server.Url("/"), Record(get)));
    runner->StartRoutine(Util::ExecutePostCommand(server.Url("/"), "{}", Record(post)));
    runner->StartRoutine(
        Util::ExecutePostCommandWithBasicAuth(server.Url("/"), "u", "p", "{}", Record(auth)));
    // The GET is left out of the wait because its callback has already run inside StartRoutine.
    ASSERT_TRUE(RunUntil([&] { return post.called && auth.called; }));
    ASSERT_EQ(logLines.size(), 3u);
    EXPECT_TRUE(logLines[0].starts_with("[HTTP GET] Request 1 "));
    EXPECT_TRUE(logLines[1].starts_with("[HTTP POST] Request 2 "));
    EXPECT_TRUE(logLines[2].starts_with("[HTTP POST] Request 3 "));
    // Three numbers are used up, so the next one handed out is 4.
    EXPECT_EQ(Util::GetRequestNumber(), 4);
}

// A port on the loopback address with nothing behind it.
int ClosedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port field is still zero, so the system picks a free port; getsockname then reads back
    // which one.
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    // Closing the socket leaves the port without a listener, so a connection to it is refused.
    close(s);
    return ntohs(address.sin_port);
}

// A failed connection does not give a null request: the callback gets a real one with an error
// text and response code 0, since no HTTP answer came.
TEST_F(UtilNetworkTest, AFailedExchangeStillCallsBackWithItsError) {
    Seen seen;
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
    runner->StartRoutine(Util::ExecuteGetCommand(url, Record(seen)));
    ASSERT_TRUE(RunUntil([&] { return seen.called; }));
    EXPECT_TRUE(seen.hadRequest);
    EXPECT_NE(seen.error, "");
    EXPECT_EQ(seen.responseCode, 0);
}

// A file address ends in an error with no text, so the routine cannot be used to read local files.
TEST_F(UtilNetworkTest, OnlyHttpAndHttpsAreSpoken) {
    Seen seen;
    runner->StartRoutine(Util::ExecuteGetCommand("file:///etc/hostname", Record(seen)));
    ASSERT_TRUE(RunUntil([&] { return seen.called; }));
    EXPECT_NE(seen.error, "");
    EXPECT_EQ(seen.text, "");
}

TEST_F(UtilNetworkTest, StoppingTheRoutineReleasesTheRequestInFlight) {
    // Listens but never accepts: the request goes out and no answer ever comes.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections for a listening socket by itself, up to the backlog, so the
    // client connects although nothing accepts.
    ASSERT_EQ(listen(silent, 4), 0);
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);

    Seen seen;
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    runner->StartRoutine(Util::ExecuteGetCommand(url, Record(seen)));
    // Gives the client some frames to work on the request, which must still be open afterwards.
    scene.RunFrames(10);
    EXPECT_EQ(client.InFlight(), 1u);
    // The count has to drop at once, with no frame in between, so ending the routine is itself
    // what lets the request go.
    runner->StopAllRoutines();
    EXPECT_EQ(client.InFlight(), 0u);
    // Two more frames would bring out a callback that had merely been delayed.
    scene.RunFrames(2);
    EXPECT_FALSE(seen.called);
    close(silent);
}

// Runs without the fixture, whose client would be in the way. Unlike the unreachable GET, the
// callback here gets a request object, already done and with an error set.
TEST(UtilNetworkWithoutClientTest, TheCallbackGetsAFailedRequest) {
    Scene bare;
    ASSERT_EQ(test::TestEngine().Web(), nullptr);
    Component* alone = bare.CreateObject("net")->AddComponent<Component>();
    bool called = false;
    std::string error;
    alone->StartRoutine(Util::ExecutePostCommand("http://127.0.0.1:1/", "{}", [&](const WebRequest* request) {
        called = true;
        // A fatal assertion leaves only the lambda, not the test, but it does protect the reads of
        // request below.
        ASSERT_NE(request, nullptr);
        EXPECT_TRUE(request->done);
        error = request->error;
    }));
    bare.RunFrames(2);
    EXPECT_TRUE(called);
    EXPECT_EQ(error, "no web client is running");
}

// ---- Ping ----------------------------------------------------------------------------------------

// A ping that answers at its n-th poll (counting from 1); 0 never answers.
Util::PingStarter AnswersAtPoll(int n) {
    return [n](const std::string&) {
        // The counter is created per started ping and held by a shared pointer, so copies of the
        // returned function go on counting together. With n = 2 the first poll gives false, the
        // second and later ones true.
        auto polls = std::make_shared<int>(0);
        return std::function<bool()>([polls, n] { return n > 0 && ++*polls >= n; });
    };
}

// Repeats the float additions one by one so that the rounding error matches the routine's own sum;
// multiplying 0.1f by the step count could differ in the last bits.
float SumOfSteps(int steps) {
    float time = 0;
    for (int i = 0; i < steps; ++i) time += 0.1f;
    return time;
}

// The routine polls before it waits, so a ping that is ready at once reports 0 without a single
// frame.
TEST_F(UtilNetworkTest, PingAnsweredBeforeTheFirstPollReportsZero) {
    Util::StartPing = AnswersAtPoll(1);
    std::optional<float> waited;
    runner->StartRoutine(Util::ExecutePingCommand("127.0.0.1", 5, [&](float t) { waited = t; }));
    ASSERT_TRUE(waited.has_value());
    EXPECT_EQ(*waited, 0.0f);
}

TEST_F(UtilNetworkTest, PingAnsweredDuringTheFourthWaitReportsFourSteps) {
    // The first poll comes before any wait and one more follows each 0.1 second step, so the fifth
    // poll comes after four steps, about 0.4 seconds.
    Util::StartPing = AnswersAtPoll(5);
    std::optional<float> waited;
    runner->StartRoutine(Util::ExecutePingCommand("127.0.0.1", 5, [&](float t) { waited = t; }));
    scene.RunSeconds(1);
    ASSERT_TRUE(waited.has_value());
    EXPECT_EQ(*waited, SumOfSteps(4));
    EXPECT_NEAR(*waited, 0.4f, 1e-6f);
}

TEST_F(UtilNetworkTest, PingThatNeverAnswersTimesOutAfterFiftyOneSteps) {
    Util::StartPing = AnswersAtPoll(0);
    std::optional<float> waited;
    double endedAt = -1;
    runner->StartRoutine(Util::ExecutePingCommand("127.0.0.1", 5, [&](float t) {
        waited = t;
        endedAt = scene.time.time;
    }));
    // At this point the rounded sum is still below the limit of 5, so the routine takes one more
    // step and reports at about 5.1 seconds.
    scene.RunSeconds(5.0);
    EXPECT_FALSE(waited.has_value());  // fifty steps add up to just under 5
    scene.RunSeconds(1.0);
    ASSERT_TRUE(waited.has_value());
    EXPECT_EQ(*waited, SumOfSteps(51));
    EXPECT_FLOAT_EQ(*waited, 5.0999975f);
    // A routine resumes only on a frame, so its end can be off by up to one frame.
    EXPECT_NEAR(endedAt, 5.1, 1.0 / 60.0);
}

TEST_F(UtilNetworkTest, ConnectivityTestPingsAgainFiveSecondsAfterATimeOutAndTwentyAfterAnAnswer) {
    std::vector<double> starts;
    int pings = 0;
    // The first ping never answers; the others answer at once.
    Util::StartPing = [&](const std::string& address) {
        EXPECT_EQ(address, "192.0.2.7");
        starts.push_back(scene.time.time);
        // The comparison is evaluated when the ping starts and stored in its function, so later
        // pings do not change the first one's answer.
        return std::function<bool()>([first = pings++ == 0] { return !first; });
    };
    // Both sets name an address, and the ping must go to the one from the second set.
    test::TestEngine().SetSettings(
        Settings::FromJson({{"pingAddress", "8.8.8.8"}}, {{"pingAddress", "192.0.2.7"}}));
    runner->StartRoutine(Util::TestInternetConnection());
    test::TestEngine().SetSettings(Settings());  // read once, at the start
    EXPECT_TRUE(Util::IsInternetReachable());

    // Covers the time-out at about 5.1 seconds, which clears the flag.
    scene.RunSeconds(6);
    EXPECT_FALSE(Util::IsInternetReachable());
    // Now at 11 seconds: the second ping started at about 10.1 and was answered at once, which
    // sets the flag again.
    scene.RunSeconds(5);
    EXPECT_TRUE(Util::IsInternetReachable());
    // Now at 36 seconds: the third ping started at about 30.1 and a fourth is not due before 50.1,
    // hence exactly three starts.
    scene.RunSeconds(25);

    ASSERT_EQ(starts.size(), 3u) << ::testing::PrintToString(starts);
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(starts[0], 0.0, frame);
    // The gap is the 5.1 seconds spent waiting for the lost ping plus the pause of 5 that follows
    // it.
    EXPECT_NEAR(starts[1] - starts[0], 5.1 + 5.0, frame);
    EXPECT_NEAR(starts[2] - starts[1], 20.0, frame);
    EXPECT_TRUE(Util::IsInternetReachable());
    EXPECT_EQ(logLines.at(0), "RECEIVED PING - 5.0999975");
    EXPECT_EQ(logLines.at(1), "RECEIVED PING - 0");
}

TEST_F(UtilNetworkTest, ConnectivityTestPingsTheDefaultAddressWithoutASetting) {
    std::string pinged;
    Util::StartPing = [&](const std::string& address) {
        pinged = address;
        return std::function<bool()>([] { return true; });
    };
    runner->StartRoutine(Util::TestInternetConnection());
    // Needs no frame, because the first ping starts inside StartRoutine.
    EXPECT_EQ(pinged, Util::DEFAULT_PING_ADDRESS);
}

// The call must neither ping nor leave a routine in the scene, even after a second of frames.
TEST_F(UtilNetworkTest, ReachabilityCheckStartsNothing) {
    int pings = 0;
    Util::StartPing = [&](const std::string&) {
        ++pings;
        return std::function<bool()>([] { return true; });
    };
    Util::StartInternetReachabilityCheck();
    scene.RunSeconds(1);
    EXPECT_EQ(pings, 0);
    EXPECT_EQ(scene.routines.Count(), 0u);
}

}  // namespace
}  // namespace varn
