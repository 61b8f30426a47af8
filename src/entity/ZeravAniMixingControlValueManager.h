#pragma once
// The animation mixing control values: per race and sex and per actor animation, how far a player's
// upper body turns against the legs during an automatic action.
// Minimal for now: the mixing table is not loaded yet, so no animation has a twist record and the
// automatic action plays without an upper-body turn.
#include <cstdint>

struct ZeravAniMixingRecord {
    float twistDegrees = 0.0f;
};

class ZeravAniMixingControlValueManager {
public:
    static ZeravAniMixingControlValueManager& Instance() {
        static ZeravAniMixingControlValueManager instance;
        return instance;
    }
    // The record of (type word, animation id, key), null when there is none.
    const ZeravAniMixingRecord* FindTwist(uint32_t /*typeWord*/, int32_t /*animationId*/,
                                          int32_t /*key*/) const {
        return nullptr;
    }
};
