#include "crosspromo/CatalogueRequest.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/engine.h"

wp::Routine CatalogueGet(std::string url, std::size_t maxBytes) {
    // Shared with the completion, which may arrive after this routine was stopped.
    auto result = std::make_shared<std::optional<wp::HttpResponse>>();
    wp::HttpRequest request;
    request.url = std::move(url);
    request.max_body_bytes = maxBytes;
    wp::engine_http_client(wp::Engine::current())
        .get(std::move(request),
             [result](wp::HttpResponse response) { *result = std::move(response); });
    while (!result->has_value()) co_await wp::next_frame();
    wp::HttpResponse response = std::move(**result);
    if (response.error.empty() && !response.ok())
        response.error = "HTTP " + std::to_string(response.status);
    co_yield std::move(response);
}
