#pragma once
// Item kind 1: a programmatic part (polygon kinds and the effect model), with its picture, model and
// texture animation settings.
#include <array>
#include <cstdint>
#include <string>

#include "effect/EffectPartTemplate.h"

class ProgramaticPartTemplate : public EffectPartTemplate {
public:
    ProgramaticPartTemplate() = default;
    ~ProgramaticPartTemplate() override;

    EffectTypeName GetTextureName() const { return EffectTypeName(m_TextureName); }
    EffectTypeName GetModelName() const { return EffectTypeName(m_ModelName); }
    void SetTextureName(EffectTypeName name) { m_TextureName = name.GetString(); }
    void SetModelName(EffectTypeName name) { m_ModelName = name.GetString(); }
    void SetText464(EffectTypeName name) { m_Text464 = name.GetString(); }
    void SetText528(EffectTypeName name) { m_Text528 = name.GetString(); }
    // Non-zero draws the polygon kinds with alpha blending, zero additively.
    int32_t GetBlendSetting() const { return m_Values672[4]; }

    int32_t m_Value328 = 0;
    int32_t m_Value332 = 0;
    std::string m_Text336;
    std::string m_TextureName;
    std::string m_Text464;
    std::string m_Text528;
    std::string m_ModelName;
    int32_t m_Value656 = 0;
    int32_t m_Value660 = 0;
    int32_t m_Value664 = 0;
    uint8_t m_Byte668 = 0;
    std::array<int32_t, 5> m_Values672{};
    int32_t m_FrameColumns = 0;
    int32_t m_FrameRows = 0;
    int32_t m_FirstFrame = 0;
    int32_t m_EndFrame = 0;
    float m_FrameInterval = 0.0f;
};
