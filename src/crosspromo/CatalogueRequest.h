// GET requests of the more-apps lists as timed routines: the routine waits for the off-thread
// request frame by frame and yields its wp::HttpResponse, so a handler writes
//     std::any r = co_await CatalogueGet(url, kMaxIconBytes);
//     const auto& response = std::any_cast<const wp::HttpResponse&>(r);
#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/routine.h"
#include "platform/net/http_client.h"

// Starts a GET of `url` whose body may hold at most `maxBytes`; yields the response once
// it has arrived. A response that is not 2xx gets an error text ("HTTP 404"), so callers
// look at `error` alone.
wp::Routine CatalogueGet(std::string url, std::size_t maxBytes);
