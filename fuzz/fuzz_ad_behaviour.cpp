// The ad behaviour file is outside input: any text must give either the defaults with a
// reason, or a behaviour whose every value lies within the bounds the services rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/ad_behaviour.h"

namespace {

bool WithinBounds(const wp::AdNetworkBehaviour& n) {
    if (n.country_code.size() != 2) return false;
    if (!(n.init_latency >= 0 && n.init_latency <= wp::kMaxAdSeconds)) return false;
    for (const wp::AdFormatBehaviour& f : n.formats) {
        if (!(f.fill_rate >= 0 && f.fill_rate <= 1)) return false;
        if (!(f.load_latency >= 0 && f.load_latency <= wp::kMaxAdSeconds)) return false;
        if (!(f.show_seconds >= 0 && f.show_seconds <= wp::kMaxAdSeconds)) return false;
        if (!(f.revenue >= 0 && f.revenue <= wp::kMaxAdRevenue)) return false;
        if (f.error_code.empty() || f.error_code.size() > 64) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const wp::AdBehaviourResult r =
        wp::parse_ad_behaviour(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!WithinBounds(r.behaviour.mediation) || !WithinBounds(r.behaviour.direct)) std::abort();
    return 0;
}
