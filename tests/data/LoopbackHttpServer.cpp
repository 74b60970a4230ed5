/*
 * Answers loopback connections from a background thread and keeps what was asked, so a test can
 * send real HTTP and look at it afterwards. The constructor binds the socket and starts the thread
 * in Serve, which accepts a connection, passes it to Handle and closes it. Handle reads the
 * request, stores it and sends the fixed body. The request list is shared with the test's thread
 * and guarded by the mutex; the stop flag is atomic and ends the loop.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace varn::test {

namespace {

// The longest Serve waits for a connection before it looks at the stop flag again, so destroying
// an idle server takes about this long at most.
constexpr int kPollMilliseconds = 20;

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can be, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Blank text must leave here: substr throws when it starts at npos.
    if (first == std::string_view::npos) return {};
    // For " 12 " first is 1 and the last non-blank is 2, so the length is 2 - 1 + 1 = 2.
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Reads until the connection closes, the wanted size is reached, or a second passes idle.
bool ReadMore(int connection, std::string& data) {
    pollfd waiting{connection, POLLIN, 0};
    if (poll(&waiting, 1, 1000) <= 0) return false;
    char buffer[4096];
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    // Zero means the peer has closed its side, a negative value an error; no more data comes in
    // either case.
    if (got <= 0) return false;
    data.append(buffer, static_cast<size_t>(got));
    return true;
}

LoopbackHttpServer::Request Parse(const std::string& head) {
    LoopbackHttpServer::Request request;
    size_t at = head.find("\r\n");
    const std::string requestLine = head.substr(0, at);
    const size_t space = requestLine.find(' ');
    request.method = requestLine.substr(0, space);
    // The target lies between the first and the last space: in "GET /a HTTP/1.1" these are at 3
    // and 6, which leaves 6 - 3 - 1 = 2 characters, "/a".
    request.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
    // at stands on the line break before the next header, and + 2 steps over it. The last header
    // has no break after it, so next becomes npos, substr takes the rest and the loop ends.
    while (at != std::string::npos && at + 2 < head.size()) {
        const size_t next = head.find("\r\n", at + 2);
        const std::string line = head.substr(at + 2, next - at - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(line.substr(0, colon), Trimmed(line.substr(colon + 1)));
        at = next;
    }
    return request;
}

}  // namespace

std::string LoopbackHttpServer::Request::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(std::string body) : responseBody(std::move(body)) {
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) throw std::runtime_error("test server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers can run side by side; getsockname below
    // reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 8) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    port = ntohs(address.sin_port);
    // Started last, because Serve uses the listener at once.
    thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The flag must be set before the join, or Serve would never return. The listener is closed
    // after it, since Serve polls it until then.
    stopping = true;
    thread.join();
    close(listener);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    const std::lock_guard lock(mutex);
    // Returns a copy made under the lock, as the server thread may append while the caller reads.
    return requests;
}

void LoopbackHttpServer::Serve() {
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        if (poll(&waiting, 1, kPollMilliseconds) <= 0) continue;
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Handle(connection);
        close(connection);
    }
}

void LoopbackHttpServer::Handle(int connection) {
    std::string data;
    size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
        if (!ReadMore(connection, data)) return;
    Request request = Parse(data.substr(0, headEnd));
    const std::string length = request.Header("Content-Length");
    // A request without a Content-Length counts as one without a body.
    const size_t bodySize = length.empty() ? 0 : std::stoul(length);
    // The 4 is the length of the blank-line mark that ends the head. Body bytes may already have
    // arrived with the head, so the total is compared.
    while (data.size() < headEnd + 4 + bodySize)
        if (!ReadMore(connection, data)) return;
    request.body = data.substr(headEnd + 4, bodySize);
    {
        // Stored before the answer is sent, so a client that has its response also finds its
        // request in Requests(). The inner scope frees the lock before the sends, which may block.
        const std::lock_guard lock(mutex);
        requests.push_back(std::move(request));
    }
    const std::string response =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Varn-Test: loopback\r\n"
        "Content-Length: " +
        std::to_string(responseBody.size()) + "\r\nConnection: close\r\n\r\n" + responseBody;
    size_t sent = 0;
    while (sent < response.size()) {
        // MSG_NOSIGNAL turns a connection closed by the client into an error result; the signal
        // would end the test process. send may take only a part, hence the loop.
        const ssize_t n = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace varn::test
