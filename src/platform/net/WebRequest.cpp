/*
 * Ends a request early through the cancel function the client left in it, and answers questions
 * about the finished response.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace varn {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    // The casts matter because tolower is undefined for negative char values. Names of different
    // length never match.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

WebRequest::WebRequest(std::string url_, std::string method_, std::string body_, Headers headers_)
    : url(std::move(url_)),
      method(std::move(method_)),
      body(std::move(body_)),
      headers(std::move(headers_)) {}

WebRequest::~WebRequest() {
    // Taken out first: the client clears it while it cancels.
    if (cancel) std::exchange(cancel, nullptr)();
}

bool WebRequest::Succeeded() const {
    return done && error.empty() && responseCode >= 200 && responseCode < 300;
}

std::string WebRequest::ResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : responseHeaders)
        if (SameName(key, name)) return value;
    return {};
}

void WebRequest::Fail(std::string message) {
    // Cancelling first makes the client let go of the request before it is marked done.
    if (cancel) std::exchange(cancel, nullptr)();
    done = true;
    error = std::move(message);
}

}  // namespace varn
