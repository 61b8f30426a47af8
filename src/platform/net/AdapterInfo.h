#pragma once
// The network adapters' hardware addresses, in place of the IP Helper's adapter list.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platformnet {

struct AdapterInfo {
    std::string name;
    std::array<uint8_t, 6> address{};
};

// Adapters with a 6-byte hardware address, loopback and all-zero addresses left out, in the
// system's interface order (getifaddrs; /sys/class/net when that lists none).
std::vector<AdapterInfo> GetAdaptersInfo();
// The first adapter's address; all zero when there is none.
std::array<uint8_t, 6> FirstAdapterAddress();

// Tests: a fixed list instead of the system's; null restores the system's.
void SetAdaptersForTesting(const std::vector<AdapterInfo>* adapters);

}  // namespace platformnet
