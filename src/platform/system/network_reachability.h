// Network reachability, as the device reports it: whether some network is up, and which
// kind. It says nothing about whether a particular server answers.
#pragma once

#include <optional>

struct ifaddrs;

namespace wp {

enum class NetworkReachability {
    NotReachable,
    ViaCarrierDataNetwork,
    ViaLocalAreaNetwork,
};

// The set answer, else the system's: a network interface other than loopback that is up
// and running with an IPv4 or IPv6 address beyond its link (not link-local) counts as a
// local area network.
NetworkReachability network_reachability();
// Tests set the answer; nullopt asks the system again (engine teardown does this too).
void set_network_reachability(std::optional<NetworkReachability> answer);

// The answer for one list of interfaces as getifaddrs() gives it (the system's check,
// apart so that it can be tried on any list).
NetworkReachability reachability_of(const ifaddrs* interfaces);

}  // namespace wp
