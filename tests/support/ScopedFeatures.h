/*
 * Saves the version key and the listed features' states, then overwrites them through the shared
 * singleton; the destructor writes them back the same way, so nested objects must end in reverse
 * order of creation.
 */
#pragma once
// Switches features on the last edition's table for one test, and puts them and the version key back.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/CFeatureSwitch.h"

namespace testsupport {

class ScopedFeatures {
public:
    explicit ScopedFeatures(std::initializer_list<std::pair<uint32_t, int32_t>> features) {
        CFeatureSwitch& all = CFeatureSwitch::Instance();
        m_OldKey = all.GetVersionKey();
        all.SetVersionKey(CFeatureSwitch::kVersionKeys[15]);
        for (const auto& [feature, on] : features) {
            // Read before the overwrite below and with the new key already set, so the state kept
            // is the one seen under that key.
            m_Kept.emplace_back(feature, all.IsEnabled(feature) ? 1 : 0);
            all.SetFeatureForVersions(feature, on, {15});
        }
    }
    ~ScopedFeatures() {
        CFeatureSwitch& all = CFeatureSwitch::Instance();
        for (const auto& [feature, on] : m_Kept) all.SetFeatureForVersions(feature, on, {15});
        all.SetVersionKey(m_OldKey);
    }
    // A copy would restore the same state a second time, possibly in the middle of another test.
    ScopedFeatures(const ScopedFeatures&) = delete;
    ScopedFeatures& operator=(const ScopedFeatures&) = delete;

private:
    std::string m_OldKey;
    std::vector<std::pair<uint32_t, int32_t>> m_Kept;
};

}  // namespace testsupport
