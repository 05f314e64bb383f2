/*
 * Builds records for one sink from two kinds of call: plain events leave the revenue unset, paid
 * impressions fill it in.
 */
#include "platform/services/attribution.h"

#include "platform/engine/engine.h"

namespace wp {

AttributionService& AttributionService::current() {
    return Engine::current().service<AttributionService>();
}

AttributionService::AttributionService(std::string folder, size_t cap)
    : sink_(kFileName, std::move(folder), cap) {}

void AttributionService::log_event(std::string_view name, const EventParams& params) {
    sink_.append({.event = std::string(name), .params = params});
}

void AttributionService::log_ad_revenue(const AdRevenueRecord& record) {
    // A set `revenue`, even with amount 0, makes format_line write the network and revenue fields.
    sink_.append({.event = kAdRevenueEvent,
                  .params = record.params,
                  .network = record.network,
                  .mediation_network = record.mediation_network,
                  .revenue = record.revenue});
}

}  // namespace wp
