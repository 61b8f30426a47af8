#pragma once
// The animation mixing control values: per race and sex and per actor animation, how far a player's
// upper body turns against the legs during an automatic action. The client ships no records, so
// every lookup finds nothing unless records are supplied before the first one; the automatic action
// then plays without an upper-body turn.
#include <cstdint>
#include <map>

struct ZeravAniMixingRecord {
    float twistDegrees = 0.0f;
};

class ZeravAniMixingControlValueManager {
public:
    static ZeravAniMixingControlValueManager& Instance() {
        static ZeravAniMixingControlValueManager instance;
        return instance;
    }
    virtual ~ZeravAniMixingControlValueManager() = default;

    // The inner key of an animation id and a part (the automatic action passes part -1).
    static uint32_t KeyOf(int32_t animationId, int32_t part) {
        return static_cast<uint32_t>(animationId) << 16 | (static_cast<uint32_t>(part) & 0xFFFFu);
    }
    // The record of (race/sex index, key), null when there is none; a miss creates no entry.
    const ZeravAniMixingRecord* Find(int32_t raceSexIndex, uint32_t key) {
        m_Loaded = 1;
        auto outer = m_Table.find(raceSexIndex);
        if (outer == m_Table.end()) return nullptr;
        auto inner = outer->second.find(key);
        return inner == outer->second.end() ? nullptr : &inner->second;
    }
    // Where records come from when an installation supplies them.
    void Supply(int32_t raceSexIndex, uint32_t key, const ZeravAniMixingRecord& record) {
        m_Table[raceSexIndex][key] = record;
    }
    void Clear() { m_Table.clear(); }
    bool IsLoaded() const { return m_Loaded != 0; }

private:
    ZeravAniMixingControlValueManager() = default;
    uint8_t m_Loaded = 0;
    std::map<int32_t, std::map<uint32_t, ZeravAniMixingRecord>> m_Table;
};
