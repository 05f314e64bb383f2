// Analytics service: the game's events with their named parameters, shaped like a real
// analytics SDK's event logging. Nothing leaves the machine: every event becomes one line
// of "analytics.jsonl" in the data folder (see event_sink.h for the line, the cap and the
// threads), so a person can audit what a real build would send. The run's one service is
// reached as AnalyticsService::current().
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/services/event_sink.h"

namespace wp {

class AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `folder` empty: the persistent data folder of the run (an engine service is built
    // this way). `cap` [Units: bytes]
    explicit AnalyticsService(std::string folder = {}, size_t cap = kEventJournalCap);
    // The run's service, created on first use (a journal in the persistent data folder)
    // and destroyed with the engine.
    static AnalyticsService& current();

    // Logs the event `name` with `params`, in their order. Returns at once.
    void log_event(std::string_view name, const EventParams& params = {});
    // Waits until every logged event is in the file.
    void flush() { sink_.flush(); }
    std::string path() const { return sink_.path(); }

private:
    EventSink sink_;
};

}  // namespace wp
