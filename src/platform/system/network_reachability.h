// Network reachability, as the device reports it: whether some network is up, and which
// kind. It says nothing about whether a particular server answers.
#pragma once

#include <optional>

namespace wp {

enum class NetworkReachability {
    NotReachable,
    ViaCarrierDataNetwork,
    ViaLocalAreaNetwork,
};

// The set answer, else the system's: a network interface other than loopback that is up
// and running counts as a local area network.
NetworkReachability network_reachability();
// Tests set the answer; nullopt asks the system again (engine teardown does this too).
void set_network_reachability(std::optional<NetworkReachability> answer);

}  // namespace wp
