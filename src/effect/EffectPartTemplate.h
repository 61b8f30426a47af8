#pragma once
// One item of an effect template as read from the effect file: the settings every part kind shares,
// its three key tracks (start, loop, end) and an optional raw data block.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect/EffectPartKey.h"
#include "effect/EffectTypeName.h"
#include "platform/d3d9/D3DXMath.h"

class EffectPartTemplate {
public:
    static constexpr int kTrackCount = 3;
    enum Track { kStartTrack = 0, kLoopTrack = 1, kEndTrack = 2 };

    EffectPartTemplate() = default;
    virtual ~EffectPartTemplate();
    EffectPartTemplate(const EffectPartTemplate&) = delete;
    EffectPartTemplate& operator=(const EffectPartTemplate&) = delete;

    // A new key with the defaults at the end of a track (0, 1 or 2); null for another track.
    EffectPartKey* AddKey(int track);
    const EffectPartKey* GetKey(int track, int index) const;
    int GetKeyCount(int track) const;
    // The per-second rates of every key (only for the animations whose flag is set) and the length of
    // the start track.
    void PrepareKeys();

    void SetDataBlock(std::vector<uint8_t> block) { m_DataBlock = std::move(block); }
    const std::vector<uint8_t>& GetDataBlock() const { return m_DataBlock; }

    EffectTypeName GetStartBoneName() const { return EffectTypeName(m_StartBone); }
    EffectTypeName GetEndBoneName() const { return EffectTypeName(m_EndBone); }
    EffectTypeName GetThirdText() const { return EffectTypeName(m_ThirdText); }
    void SetStartBoneName(EffectTypeName name) { m_StartBone = name.GetString(); }
    void SetEndBoneName(EffectTypeName name) { m_EndBone = name.GetString(); }
    void SetThirdText(EffectTypeName name) { m_ThirdText = name.GetString(); }

    // The kind name from the item header (for programmatic items the polygon kind).
    std::string m_TypeName;
    int32_t m_Index = 0;
    uint16_t m_Word1 = 0xFFFF;
    uint16_t m_Word2 = 0xFFFF;
    std::string m_Name;
    D3DXVECTOR3 m_Vector{0.0f, 0.0f, 0.0f};
    int32_t m_Setting84 = 0;
    int32_t m_Setting88 = 2;
    float m_StartDelay = 0.0f;
    uint8_t m_Flag = 1;
    uint8_t m_bScrollU = 0;
    uint8_t m_bScrollV = 0;
    uint8_t m_bAnimateColour = 0;
    uint8_t m_bAnimateScale = 0;
    uint8_t m_bAnimateRotation = 0;
    uint8_t m_bAnimateTranslation = 0;
    std::string m_StartBone;
    std::string m_EndBone;
    D3DXVECTOR3 m_Offset{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_FixedRotation{0.0f, 0.0f, 0.0f};
    std::string m_ThirdText;
    int32_t m_Setting324 = 0;
    // Sum of the start keys' durations.
    float m_StartTrackLength = 0.0f;

private:
    std::vector<std::unique_ptr<EffectPartKey>> m_Tracks[kTrackCount];
    std::vector<uint8_t> m_DataBlock;
};
