#include "crosspromo/CatalogueRequest.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/engine.h"

namespace {

// Starts the GET; the result is shared with the completion, which may arrive after the
// routine waiting for it was stopped.
std::shared_ptr<std::optional<wp::HttpResponse>> StartGet(std::string url, std::size_t maxBytes) {
    auto result = std::make_shared<std::optional<wp::HttpResponse>>();
    wp::HttpRequest request;
    request.url = std::move(url);
    request.max_body_bytes = maxBytes;
    wp::engine_http_client(wp::Engine::current())
        .get(std::move(request),
             [result](wp::HttpResponse response) { *result = std::move(response); });
    return result;
}

wp::HttpResponse Finished(std::optional<wp::HttpResponse>& result) {
    wp::HttpResponse response = std::move(*result);
    if (response.error.empty() && !response.ok())
        response.error = "HTTP " + std::to_string(response.status);
    return response;
}

// The routine is a member function: clang 14 cannot emit a free coroutine function under
// the fuzzing build's flags ("cannot represent a difference across sections").
struct Getter {
    wp::Routine Get(std::string url, std::size_t maxBytes) const;
};

wp::Routine Getter::Get(std::string url, std::size_t maxBytes) const {
    const auto result = StartGet(std::move(url), maxBytes);
    while (!result->has_value()) co_await wp::next_frame();
    co_yield Finished(*result);
}

}  // namespace

wp::Routine CatalogueGet(std::string url, std::size_t maxBytes) {
    static const Getter getter;
    return getter.Get(std::move(url), maxBytes);
}
