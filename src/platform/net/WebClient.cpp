/*
 * Carries WebRequest exchanges through one curl multi handle. Send builds an easy handle whose
 * callbacks write straight into the request, and files it in State's transfers; Poll moves the
 * transfers on and hands the finished ones to Complete, which fills in the outcome and calls
 * Remove. Transfers progress only inside Poll, so it must keep being called. Remove is the one way
 * out for a queued transfer, whether it finished, was cancelled or was cut off by the destructor.
 */
#include "platform/net/WebClient.h"

#include <curl/curl.h>

#include <array>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"

namespace varn {

namespace {

constexpr long kMaxRedirects = 32;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            Log::Error("web: curl could not be initialised");
    });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<WebRequest*>(user)->text.append(data, size * count);
    return size * count;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// One header line at a time; a status line starts a new response (after a redirect or a 100).
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        request->responseHeaders.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        // Split at the first colon only, so "X-Time: 10:30" gives "X-Time" and "10:30". A repeated
        // name gets another entry, and the blank line that ends the headers has no colon and is
        // passed over.
        request->responseHeaders.emplace_back(Trimmed(line.substr(0, colon)),
                                              Trimmed(line.substr(colon + 1)));
    }
    return size * count;
}

}  // namespace

// Shared so that a request's cancel function can hold it weakly and do nothing once the client is
// gone.
struct WebClient::State {
    struct Transfer {
        WebRequest* request = nullptr;
        curl_slist* headers = nullptr;
        // Curl writes here through a bare pointer, so the Transfer lives on the heap, where moving
        // its owner or rehashing the map leaves the address unchanged.
        std::array<char, CURL_ERROR_SIZE> errorText{};
    };

    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;

    // An unknown handle is ignored. The handle leaves the multi handle before it is freed, and the
    // header list is freed after it because curl does not copy that list. Clearing cancel keeps
    // the request from later cancelling a freed handle.
    void Remove(CURL* easy) {
        const auto found = transfers.find(easy);
        if (found == transfers.end()) return;
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(found->second->headers);
        found->second->request->cancel = nullptr;
        transfers.erase(found);
    }

    void Complete(CURL* easy, CURLcode result) {
        const auto found = transfers.find(easy);
        if (found == transfers.end()) return;
        Transfer& transfer = *found->second;
        WebRequest& request = *transfer.request;
        // The status and the error text must be read before Remove, which frees the handle and the
        // buffer.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &request.responseCode);
        if (result != CURLE_OK) {
            request.error = transfer.errorText[0] ? transfer.errorText.data() : curl_easy_strerror(result);
        }
        request.done = true;
        Remove(easy);
    }
};

WebClient::WebClient(EngineContext& e) : engine(e), state(std::make_shared<State>()) {
    InitCurlOnce();
    state->multi = curl_multi_init();
    if (!state->multi) Log::Error("web: curl could not start a request queue; web requests will fail");
    engine.AddWebClient(*this);
}

WebClient::~WebClient() {
    while (!state->transfers.empty()) {
        const auto first = state->transfers.begin();
        // Taken before Remove destroys the Transfer that points to it.
        WebRequest& request = *first->second->request;
        state->Remove(first->first);
        request.done = true;
        request.error = "the web client closed before the response arrived";
    }
    if (state->multi) curl_multi_cleanup(state->multi);
    engine.RemoveWebClient(*this);
}

size_t WebClient::InFlight() const {
    return state->transfers.size();
}

void WebClient::Send(WebRequest& request) {
    if (request.method != "GET" && request.method != "POST") {
        request.Fail("unsupported HTTP method " + request.method);
        return;
    }
    CURL* easy = state->multi ? curl_easy_init() : nullptr;
    if (!easy) {
        request.Fail("curl could not create a transfer");
        return;
    }
    auto transfer = std::make_unique<State::Transfer>();
    transfer->request = &request;
    for (const auto& [name, value] : request.headers)
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    // A large body would otherwise wait for a "100 Continue" that many servers never send.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &request);
    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets a body with zero bytes in it go out whole; curl reads the body
        // from the request itself without copying it.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }

    if (curl_multi_add_handle(state->multi, easy) != CURLM_OK) {
        // Not yet in transfers, so Remove would not find it: both pieces are freed here.
        curl_slist_free_all(transfer->headers);
        curl_easy_cleanup(easy);
        request.Fail("curl could not queue the transfer");
        return;
    }
    state->transfers.emplace(easy, std::move(transfer));
    // Set only once the transfer is in the map, where Remove can find it.
    request.cancel = [weak = std::weak_ptr<State>(state), easy] {
        if (const auto live = weak.lock()) live->Remove(easy);
    };
}

void WebClient::Poll() {
    if (!state->multi || state->transfers.empty()) return;
    int running = 0;
    const CURLMcode code = curl_multi_perform(state->multi, &running);
    if (code != CURLM_OK)
        Log::Error(std::string("web: curl failed to move transfers on: ") + curl_multi_strerror(code));
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(state->multi, &left)) {
        // Complete gets copies of both values, since removing the handle invalidates message.
        if (message->msg == CURLMSG_DONE) state->Complete(message->easy_handle, message->data.result);
    }
}

}  // namespace varn
