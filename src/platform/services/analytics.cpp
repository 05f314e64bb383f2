/*
 * Wraps each event's name and parameters in a record and hands it to the service's own sink, which
 * queues and writes it.
 */
#include "platform/services/analytics.h"

#include "platform/engine/engine.h"

namespace wp {

AnalyticsService& AnalyticsService::current() {
    return Engine::current().service<AnalyticsService>();
}

AnalyticsService::AnalyticsService(std::string folder, size_t cap)
    : sink_(kFileName, std::move(folder), cap) {}

void AnalyticsService::log_event(std::string_view name, const EventParams& params) {
    sink_.append({.event = std::string(name), .params = params});
}

}  // namespace wp
