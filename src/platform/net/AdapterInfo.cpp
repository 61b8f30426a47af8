/*
 * Collects the name and six-byte hardware address of the machine's network interfaces.
 * GetAdaptersInfo first looks for a list set by a test, then asks getifaddrs, and reads
 * /sys/class/net only when that yields nothing. Nothing is cached: without a test list, each call
 * queries the system again.
 */
#include "platform/net/AdapterInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

namespace platformnet {
namespace {

// Guards g_AdapterTestList, which is copied out while the lock is held, so a caller's vector stays
// valid when the list is replaced.
std::mutex g_AdapterTestLock;
std::optional<std::vector<AdapterInfo>> g_AdapterTestList;

bool AdapterAddressIsUsable(const std::array<uint8_t, 6>& a) {
    return std::any_of(a.begin(), a.end(), [](uint8_t b) { return b != 0; });
}

std::vector<AdapterInfo> AdaptersFromIfAddrs() {
    std::vector<AdapterInfo> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // getifaddrs gives one entry per interface and address family, some with no address at
        // all. The AF_PACKET entry is the one that carries the hardware address.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET || (it->ifa_flags & IFF_LOOPBACK)) continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        if (ll->sll_halen != 6) continue;
        AdapterInfo info;
        info.name = it->ifa_name ? it->ifa_name : "";
        std::copy(ll->sll_addr, ll->sll_addr + 6, info.address.begin());
        if (AdapterAddressIsUsable(info.address)) out.push_back(info);
    }
    freeifaddrs(list);
    return out;
}

std::vector<AdapterInfo> AdaptersFromSysfs() {
    std::vector<AdapterInfo> out;
    std::error_code ec;
    std::vector<std::string> names;
    // With the error_code form a directory that cannot be opened gives an empty loop, not an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps FirstAdapterAddress stable between runs. The
    // order is by text, so eth10 comes before eth2.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name == "lo") continue;
        std::ifstream file("/sys/class/net/" + name + "/address");
        std::string text;
        if (!(file >> text)) continue;
        unsigned b[6];
        if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) !=
            6)
            continue;
        AdapterInfo info;
        info.name = name;
        for (int i = 0; i < 6; ++i) info.address[static_cast<size_t>(i)] = static_cast<uint8_t>(b[i]);
        if (AdapterAddressIsUsable(info.address)) out.push_back(info);
    }
    return out;
}

}  // namespace

std::vector<AdapterInfo> GetAdaptersInfo() {
    {
        std::lock_guard lock(g_AdapterTestLock);
        // The block ends the lock before the slower system queries below.
        if (g_AdapterTestList) return *g_AdapterTestList;
    }
    std::vector<AdapterInfo> out = AdaptersFromIfAddrs();
    if (out.empty()) out = AdaptersFromSysfs();
    return out;
}

std::array<uint8_t, 6> FirstAdapterAddress() {
    std::vector<AdapterInfo> adapters = GetAdaptersInfo();
    return adapters.empty() ? std::array<uint8_t, 6>{} : adapters.front().address;
}

void SetAdaptersForTesting(const std::vector<AdapterInfo>* adapters) {
    std::lock_guard lock(g_AdapterTestLock);
    if (adapters)
        g_AdapterTestList = *adapters;
    else
        g_AdapterTestList.reset();
}

}  // namespace platformnet
