// The browser's web requests: each one a fetch() of the page, completed on the next poll so that
// a response lands in the same place of the frame as on the desktop.
#include "platform/net/WebClient.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/net/WebRequest.h"

// clang-format off
EM_JS(void, VarnFetchStart, (int id, const char* method, const char* url, const char* headers,
                             const char* body, int bodyLength), {
    const controller = new AbortController();
    Module.varnFetches = Module.varnFetches || {};
    Module.varnFetches[id] = controller;
    const init = {method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headers)),
                  signal: controller.signal, redirect: "follow", cache: "no-store"};
    if (init.method === "POST") init.body = HEAPU8.slice(body, body + bodyLength);
    let status = 0;
    let headerText = "";
    const finish = (bytes, error) => {
        if (!(id in Module.varnFetches)) return;  // cancelled meanwhile
        delete Module.varnFetches[id];
        const encoder = new TextEncoder();
        const parts = [encoder.encode(headerText), bytes, encoder.encode(error)];
        const pointers = parts.map(part => {
            const pointer = _malloc(part.length + 1);
            HEAPU8.set(part, pointer);
            HEAPU8[pointer + part.length] = 0;
            return pointer;
        });
        _VarnFetchDone(id, status, pointers[0], pointers[1], parts[1].length, pointers[2]);
        pointers.forEach(pointer => _free(pointer));
    };
    fetch(UTF8ToString(url), init)
        .then(response => {
            status = response.status;
            response.headers.forEach((value, name) => { headerText += name + ": " + value + "\n"; });
            return response.arrayBuffer();
        })
        .then(buffer => finish(new Uint8Array(buffer), ""),
              error => finish(new Uint8Array(0), String(error && error.message || error)));
});

// The entry is deleted before the abort, so when the aborted fetch rejects, finish no longer finds
// the number and does not call back into the game.
EM_JS(void, VarnFetchAbort, (int id), {
    const controller = Module.varnFetches && Module.varnFetches[id];
    if (!controller) return;
    delete Module.varnFetches[id];
    controller.abort();
});
// clang-format on

namespace varn {

namespace {

// Holds a response between the page's callback and the next Poll. The request is borrowed, not
// owned.
struct Transfer {
    WebRequest* request = nullptr;
    bool finished = false;
    long status = 0;
    std::string headers;
    std::string body;
    std::string error;
};

// Every transfer in flight, by its number, for the page's callbacks to find.
std::unordered_map<int, Transfer*>& InFlightById() {
    // Shared by all clients and owning nothing: each pointer belongs to some client's State, so an
    // entry must go before its transfer is freed.
    static std::unordered_map<int, Transfer*> transfers;
    return transfers;
}

int NextId() {
    // One counter serves every client, because the page and the shared map tell transfers apart by
    // number alone.
    static int id = 0;
    return ++id;
}

// Splits each line at its first colon, so "a: b:c" gives "a" and "b:c". Lines without a colon are
// skipped, and a name with nothing after it gets an empty value.
WebRequest::Headers ParseHeaders(const std::string& text) {
    WebRequest::Headers headers;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (const size_t colon = line.find(':'); colon != std::string::npos) {
            const size_t value = line.find_first_not_of(' ', colon + 1);
            headers.emplace_back(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
        }
        start = end + 1;
    }
    return headers;
}

}  // namespace

// Held by a shared pointer so that cancel handlers can watch it weakly and outlive the client.
struct WebClient::State {
    std::unordered_map<int, std::unique_ptr<Transfer>> transfers;

    // The one way out for a transfer, whether completed, cancelled or closed; an unknown number is
    // ignored.
    void Remove(int id) {
        const auto found = transfers.find(id);
        if (found == transfers.end()) return;
        // A finished fetch has already left the page's table, so only a running one is aborted.
        if (!found->second->finished) VarnFetchAbort(id);
        InFlightById().erase(id);
        // Must precede the erase, which frees the transfer that holds this pointer.
        found->second->request->cancel = nullptr;
        transfers.erase(found);
    }
};

WebClient::WebClient(EngineContext& e) : engine(e), state(std::make_shared<State>()) {
    engine.AddWebClient(*this);
}

WebClient::~WebClient() {
    while (!state->transfers.empty()) {
        const auto first = state->transfers.begin();
        // Taken before Remove destroys the transfer; the request itself lives on and is told below
        // that it has ended.
        WebRequest& request = *first->second->request;
        state->Remove(first->first);
        request.done = true;
        request.error = "the web client closed before the response arrived";
    }
    engine.RemoveWebClient(*this);
}

size_t WebClient::InFlight() const {
    return state->transfers.size();
}

// The request must stay alive at the same address until it is done or cancelled, because the
// transfer keeps a bare pointer to it.
void WebClient::Send(WebRequest& request) {
    if (request.method != "GET" && request.method != "POST") {
        request.Fail("unsupported HTTP method " + request.method);
        return;
    }
    if (!request.url.starts_with("http://") && !request.url.starts_with("https://")) {
        request.Fail("only http and https addresses are fetched, not " + request.url);
        return;
    }
    nlohmann::json headers = nlohmann::json::object();
    // A name given twice keeps only its last value.
    for (const auto& [name, value] : request.headers) headers[name] = value;
    const int id = NextId();
    auto transfer = std::make_unique<Transfer>();
    transfer->request = &request;
    InFlightById()[id] = transfer.get();
    state->transfers.emplace(id, std::move(transfer));
    // With a weak pointer, cancelling after the client has closed does nothing.
    request.cancel = [weak = std::weak_ptr<State>(state), id] {
        if (const auto live = weak.lock()) live->Remove(id);
    };
    // Bytes that are not valid UTF-8 are replaced; the default handling would throw.
    const std::string headerText = headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The page decodes the strings and copies a POST body before this call returns, so the buffers
    // need not outlive it.
    VarnFetchStart(id, request.method.c_str(), request.url.c_str(), headerText.c_str(), request.body.data(),
                   static_cast<int>(request.body.size()));
}

void WebClient::Poll() {
    // The numbers are collected first because Remove erases from the map being walked.
    std::vector<int> finished;
    for (const auto& [id, transfer] : state->transfers) {
        if (transfer->finished) finished.push_back(id);
    }
    for (const int id : finished) {
        Transfer& transfer = *state->transfers.at(id);
        WebRequest& request = *transfer.request;
        request.responseCode = transfer.status;
        request.responseHeaders = ParseHeaders(transfer.headers);
        request.text = std::move(transfer.body);
        // Only a failed fetch brings an error text. A 404 is a completed response: its code is set
        // and no error is reported.
        if (!transfer.error.empty()) request.error = transfer.error;
        request.done = true;
        state->Remove(id);
    }
}

}  // namespace varn

// Called by the page between polls. It only stores the result and leaves the request untouched, so
// game code sees the change at Poll.
extern "C" EMSCRIPTEN_KEEPALIVE void VarnFetchDone(int id, int status, const char* headers, const char* body,
                                                   int bodyLength, const char* error) {
    const auto found = varn::InFlightById().find(id);
    // The transfer was removed before its answer came, so the answer is dropped.
    if (found == varn::InFlightById().end()) return;
    varn::Transfer& transfer = *found->second;
    transfer.finished = true;
    transfer.status = status;
    transfer.headers = headers;
    // The length is passed because a body may contain zero bytes. All the texts are copied here,
    // as the page frees its buffers right after the call.
    transfer.body.assign(body, static_cast<size_t>(bodyLength));
    transfer.error = error;
}
