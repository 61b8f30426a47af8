#pragma once
// Which game features exist in the edition the player logged in to, by version key
// ("ZV_a.b.c.d"), and a few write-once named values set at start-up ("TRANSMODE", "TRANSMODEDIR").
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CFeatureSwitch {
public:
    static constexpr int kVersionCount = 16;
    // Keys by index, as SetFeatureForVersions names them.
    static const char* const kVersionKeys[kVersionCount];
    static constexpr int kEndOfList = -1;

    CFeatureSwitch();
    virtual ~CFeatureSwitch();
    CFeatureSwitch(const CFeatureSwitch&) = delete;
    CFeatureSwitch& operator=(const CFeatureSwitch&) = delete;

    // The process-wide instance.
    static CFeatureSwitch& Instance();

    // True only when the current key has a table holding the feature with the value 1.
    bool IsEnabled(uint32_t feature) const;
    void SetVersionKey(std::string_view key);
    std::string GetVersionKey() const;

    // Sets the feature's value in the table of each listed index, stopping at -1 or an index outside 0..15.
    void SetFeatureForVersions(uint32_t feature, int32_t value, std::initializer_list<int> versionIndices);
    // The same with the indices as arguments, the list ended by kEndOfList:
    // SetFeatureForVersions(7, 1, 2, 3, kEndOfList).
    template <typename... Indices>
    void SetFeatureForVersions(uint32_t feature, int32_t value, int firstIndex, Indices... moreIndices) {
        SetFeatureForVersions(feature, value, {firstIndex, static_cast<int>(moreIndices)...});
    }
    // Registers a key with an empty table; a key that has one keeps it.
    void AddVersionTable(std::string_view key);
    void BuildVersionTables();

    void RegisterValueName(std::string_view name, uint32_t permission);
    bool ResetValueNames();
    // A value is written once: later calls for the same name are ignored.
    void SetValue(std::string_view name, const void* bytes, size_t count);
    bool GetValue(std::string_view name, void* out, size_t outSize) const;
    void SetInt(std::string_view name, int32_t value);
    int32_t GetInt(std::string_view name) const;
    void SetString(std::string_view name, std::string_view text);
    // The stored text, or null when the name has no value. Valid until ClearValues.
    const char* GetString(std::string_view name) const;
    void ClearValues();

private:
    using FeatureTable = std::map<uint32_t, int32_t>;
    FeatureTable& TableFor(const std::string& key);
    void SelectCurrentTable();

    mutable std::mutex m_Lock;
    std::map<std::string, FeatureTable, std::less<>> m_Tables;
    std::string m_VersionKey;
    // The current key's table, read without the lock: tables are only made during construction.
    std::atomic<const FeatureTable*> m_pCurrent{nullptr};
    std::map<std::string, std::vector<char>, std::less<>> m_Values;
    std::map<std::string, uint32_t, std::less<>> m_ValueNames;
};
