// One HTTP exchange: what is asked and, once done, what came back. Destroying a request that is
// still in flight cancels its transfer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varn {

class WebRequest {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // method is "GET" or "POST"; the body is sent as it is.
    WebRequest(std::string url, std::string method, std::string body = {}, Headers headers = {});
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    const std::string url;
    const std::string method;
    const std::string body;
    const Headers headers;

    // Filled in when done. `error` is empty unless the exchange failed before a whole response
    // arrived; an HTTP error status is a response, not an error.
    bool done = false;
    long responseCode = 0;
    std::string error;
    Headers responseHeaders;
    std::string text;

    // Done, without a transport error, with a 2xx status.
    bool Succeeded() const;
    // The first response header of that name (case-insensitive); empty when absent.
    std::string ResponseHeader(std::string_view name) const;
    // Ends the request without a response.
    void Fail(std::string message);

private:
    std::function<void()> cancel;  // set by the client while the transfer is in flight
    friend class WebClient;
};

}  // namespace varn
