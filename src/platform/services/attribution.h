// Attribution service: install attribution and ad-revenue records, shaped like a real
// attribution SDK (events with a map of values; ad revenue with the serving network, the
// mediation side's code, an amount and a currency). Every call becomes one line of
// "attribution.jsonl" in the data folder (see event_sink.h for the line, the cap and the
// threads). The run's one service is reached as AttributionService::current().
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/services/event_sink.h"

namespace wp {

// One paid ad impression as the attribution side records it.
struct AdRevenueRecord {
    std::string network{};  // the ad network that served the impression
    std::string mediation_network{};  // the attribution code of the mediating side
    EventRevenue revenue{};
    EventParams params{};  // extra texts: country, ad unit, ad type, placement, ...
};

class AttributionService {
public:
    static constexpr const char* kFileName = "attribution.jsonl";
    // The event name of ad-revenue lines.
    static constexpr const char* kAdRevenueEvent = "ad_revenue";

    // `folder` empty: the persistent data folder of the run. `cap` [Units: bytes]
    explicit AttributionService(std::string folder = {}, size_t cap = kEventJournalCap);
    // The run's service, created on first use (a journal in the persistent data folder)
    // and destroyed with the engine.
    static AttributionService& current();

    // Sends the event `name` with `params`. Returns at once.
    void log_event(std::string_view name, const EventParams& params = {});
    // Records one paid impression as the event "ad_revenue". Returns at once.
    void log_ad_revenue(const AdRevenueRecord& record);
    // Waits until every call's line is in the file.
    void flush() { sink_.flush(); }
    std::string path() const { return sink_.path(); }

private:
    EventSink sink_;
};

}  // namespace wp
