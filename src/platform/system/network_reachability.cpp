#include "platform/system/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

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
    NetworkReachability found = NetworkReachability::NotReachable;
    for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        if (a->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
            (flags & IFF_LOOPBACK) == 0) {
            found = NetworkReachability::ViaLocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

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
