// The ad behaviour file is outside input: any text must give either the defaults with a
// reason (never half a file), or a behaviour whose every value lies within the bounds the
// services rely on: fill rates 0..1, latencies and showing times 0..600 s, revenue 0..100,
// a two-letter country code of A-Z and error codes of 1..64 letters, digits or '_' (they
// reach the log and the notifications).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/ad_behaviour.h"

namespace {

bool CodeText(std::string_view s, size_t min, size_t max, bool letters_only) {
    if (s.size() < min || s.size() > max) return false;
    for (const char c : s) {
        const bool upper = c >= 'A' && c <= 'Z';
        if (letters_only ? !upper
                         : !(upper || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

bool WithinBounds(const wp::AdNetworkBehaviour& n) {
    if (!CodeText(n.country_code, 2, 2, true)) return false;
    if (!(n.init_latency >= 0 && n.init_latency <= wp::kMaxAdSeconds)) return false;
    for (const wp::AdFormatBehaviour& f : n.formats) {
        if (!(f.fill_rate >= 0 && f.fill_rate <= 1)) return false;
        if (!(f.load_latency >= 0 && f.load_latency <= wp::kMaxAdSeconds)) return false;
        if (!(f.show_seconds >= 0 && f.show_seconds <= wp::kMaxAdSeconds)) return false;
        if (!(f.revenue >= 0 && f.revenue <= wp::kMaxAdRevenue)) return false;
        if (!CodeText(f.error_code, 1, 64, false)) return false;
    }
    return true;
}

bool SameNetwork(const wp::AdNetworkBehaviour& a, const wp::AdNetworkBehaviour& b) {
    if (a.country_code != b.country_code || a.init_latency != b.init_latency) return false;
    for (size_t i = 0; i < a.formats.size(); ++i) {
        const wp::AdFormatBehaviour& x = a.formats[i];
        const wp::AdFormatBehaviour& y = b.formats[i];
        if (x.fill_rate != y.fill_rate || x.load_latency != y.load_latency ||
            x.error_code != y.error_code || x.revenue != y.revenue ||
            x.show_seconds != y.show_seconds)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const wp::AdBehaviourResult r = wp::parse_ad_behaviour(text);
    if (!WithinBounds(r.behaviour.mediation) || !WithinBounds(r.behaviour.direct)) std::abort();
    if (!r.error.empty()) {
        const wp::AdBehaviour defaults;
        if (!SameNetwork(r.behaviour.mediation, defaults.mediation) ||
            !SameNetwork(r.behaviour.direct, defaults.direct))
            std::abort();
    }
    if (size > wp::kMaxAdBehaviourFileBytes && r.error.empty()) std::abort();
    return 0;
}
