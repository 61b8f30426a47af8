/*
 * Holds a record of five numbers and a text, and the table that looks such records up by the first
 * number.
 */
#pragma once
// Minimap registration details (MinimapRegistDetail.bin), held by the map manager.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct MinimapRegistDetailEntry {
    // Element 0 doubles as the map key.
    std::array<int32_t, 5> values{};
    std::string text;
};

class CMinimapRegistDetailTable {
public:
    static constexpr size_t kRecordSize = 72;
    // Five numbers of 4 bytes and 52 bytes of text make up the 72-byte record.
    static constexpr size_t kTextSize = 52;

    explicit CMinimapRegistDetailTable(const char* dataFolder);
    virtual ~CMinimapRegistDetailTable();

    void AddRecord(const uint8_t* record, size_t size);
    const MinimapRegistDetailEntry* Find(int32_t key) const;
    size_t Count() const { return m_Entries.size(); }
    const std::map<int32_t, MinimapRegistDetailEntry>& Entries() const { return m_Entries; }

private:
    std::map<int32_t, MinimapRegistDetailEntry> m_Entries;
};
