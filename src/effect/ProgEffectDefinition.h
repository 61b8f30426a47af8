#pragma once
// One programmatic effect definition of "ZeravProgEffectFile.pef" (weapon trails and similar polygon
// effects), and the reader of that file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "effect/EffectTypeName.h"

class EffectFileSource;

class ProgEffectDefinition {
public:
    static constexpr size_t kRecordSize = 428;

    // Copies one record (kRecordSize bytes); nothing for a null definition.
    static void FromRecord(ProgEffectDefinition* definition, const uint8_t* record);

    std::string m_Name;
    int32_t m_Kind = 0;  // a weapon trail takes only kind 0
    int32_t m_FrameColumns = 0;
    int32_t m_FrameRows = 0;
    int32_t m_Values76[3] = {0, 0, 0};
    float m_StartRatio = 0.0f;
    float m_EndRatio = 0.0f;
    float m_FrameRate = 0.0f;
    float m_PolygonParameter = 0.0f;
    int32_t m_Value104 = 0;
    std::string m_FirstBone;
    std::string m_SecondBone;
    std::string m_TextureName;
    std::string m_Text300;
    std::string m_Text364;
};

using ProgEffectMap = std::map<EffectTypeName, std::unique_ptr<ProgEffectDefinition>>;

// Reads a whole .pef into the map; a name already present keeps its first definition. Returns how
// many definitions entered the map.
int LoadProgramaticEffectFile(EffectFileSource* file, ProgEffectMap* map);
