#pragma once
// A scene's light, fog, material and sky settings from a map preference file (".prf"), and the
// step that makes them the renderer's and the environment's current lighting.
#include <cstdint>
#include <string>

class CMapPreference {
public:
    static constexpr float kFogScale = 81870.0f;

    CMapPreference() = default;

    // A missing or empty file leaves the record as it is; a read past the end keeps what came before.
    bool Load(const std::string& path);
    void ApplyLightingAndFog(bool applyTime);

    std::string m_Name[3];
    float m_Light1Direction[3] = {0, 0, 0};
    int32_t m_Light1Colour[3] = {0, 0, 0};
    float m_Light2Direction[3] = {0, 0, 0};
    int32_t m_Light2Colour[3] = {0, 0, 0};
    float m_FogNear = 0.0f, m_FogFar = 0.0f;
    float m_SecondNear = 0.0f, m_SecondFar = 0.0f;
    // Diffuse, ambient, emissive, specular (r, g, b each).
    int32_t m_Material[4][3] = {};
    int32_t m_MaterialPower = 0;
    int32_t m_FogColour[3] = {0, 0, 0};
    int32_t m_FogExtra[3] = {0, 0, 0};
    float m_SunDirection[3] = {0, 0, 0};
    int32_t m_SunColour[3] = {0, 0, 0};
    int32_t m_AmbientColour[3] = {0, 0, 0};
    int32_t m_ThirdColour[3] = {0, 0, 0};
    float m_ThirdNear = 0.0f, m_ThirdFar = 0.0f;
    // [2] terrain scale (cell size), [3] terrain detail, [7] and [8] the terrain height range.
    float m_Floats[19] = {};
    int32_t m_ExtraInts[4] = {0, 0, 0, 0};
    std::string m_ExtraNames[2];
    float m_ExtraFloats[2] = {0, 0};
    std::string m_SkyName;
    float m_SceneScalar[2] = {0, 0};
    int32_t m_SceneColour1[3] = {0, 0, 0};
    int32_t m_SceneColour2[3] = {0, 0, 0};
    float m_SecondSunDirection[3] = {0, 0, 0};
    int32_t m_SecondSunColour[3] = {0, 0, 0};
    int32_t m_SceneVector[3] = {0, 0, 0};
    int32_t m_MaterialB[3] = {0, 0, 0};
    int32_t m_MaterialC[3] = {0, 0, 0};
    int32_t m_MaterialA[3] = {0, 0, 0};
    int32_t m_MaterialPowerA = 0;

    float GetTerrainScale() const { return m_Floats[2]; }
    float GetTerrainDetail() const { return m_Floats[3]; }
    float GetVersion() const { return m_Version; }

private:
    float m_Version = 0.0f;
};
