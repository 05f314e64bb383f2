#include "platform/system/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <mutex>

#include "platform/engine/static_ref.h"

namespace wp {
namespace {

std::mutex answer_mutex;
std::optional<NetworkReachability> set_answer;

const bool kRegistered = [] {
    on_reset_statics([] { set_network_reachability(std::nullopt); });
    return true;
}();

NetworkReachability ask_system() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    const NetworkReachability found = reachability_of(list);
    freeifaddrs(list);
    return found;
}

// An address that can reach beyond the link: IPv4 or IPv6, neither loopback nor link-local.
// A link that is up but has only its hardware entry (no DHCP answer yet) or only a
// self-assigned link-local address reaches no network.
bool routable(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        const auto* b = reinterpret_cast<const unsigned char*>(&in->sin_addr);
        return b[0] != 127 && !(b[0] == 169 && b[1] == 254) && !(b[0] == 0);
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) && !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) &&
               !IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr);
    }
    return false;
}

}  // namespace

NetworkReachability reachability_of(const ifaddrs* interfaces) {
    for (const ifaddrs* a = interfaces; a != nullptr; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        if (a->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
            (flags & IFF_LOOPBACK) == 0 && routable(a->ifa_addr))
            return NetworkReachability::ViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

NetworkReachability network_reachability() {
    {
        std::lock_guard lock(answer_mutex);
        if (set_answer) return *set_answer;
    }
    return ask_system();
}

void set_network_reachability(std::optional<NetworkReachability> answer) {
    std::lock_guard lock(answer_mutex);
    set_answer = answer;
}

}  // namespace wp
