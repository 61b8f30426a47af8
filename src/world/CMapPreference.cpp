/*
 * Parses a map preference record and pushes its lighting, material and fog values to the renderer
 * and the environment. Load picks the layout from the version in an optional tag header, reads the
 * fields strictly in file order through a reader that stops at the first failure, then clamps a
 * few of them. ApplyLightingAndFog sends whatever the record holds at that moment. The lights it
 * adds are remembered in one slot shared by all preferences, so an apply replaces the lights of
 * the one before.
 */
#include "world/CMapPreference.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/FloatToInt.h"
#include "core/GemFileSystem.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixLightManager.h"
#include "world/EnviornmentSystemClass.h"

namespace {

// The two lights the last apply added; whichever preference applied last owns them.
struct MapPrefLights {
    // The manager that made the lights, kept so that they are removed only through that same
    // manager.
    HalixLightManager* manager = nullptr;
    HalixLight* light[2] = {nullptr, nullptr};
};
MapPrefLights g_MapPrefLights;

// Reads fields in sequence with a sticky failure flag: after the first failed read the later calls
// do nothing, so their targets keep their earlier values. Load can therefore list its fields
// without a check after each and ask Ok() once at the end.
class MapPrefReader {
public:
    explicit MapPrefReader(EngineMemoryFile& file) : m_File(file) {}
    bool Ok() const { return m_Ok; }
    void Float(float* v) {
        if (m_Ok) m_Ok = m_File.ReadFloat(v);
    }
    void Int(int32_t* v) {
        if (m_Ok) m_Ok = m_File.ReadInt(v);
    }
    void String(std::string* s) {
        if (m_Ok) m_Ok = m_File.ReadString(*s);
    }
    void Floats(float* v, int n) {
        for (int i = 0; i < n; ++i) Float(&v[i]);
    }
    void Vector3(float* v) {
        if (m_Ok) m_Ok = m_File.ReadVector3(v);
    }
    void Ints(int32_t* v, int n) {
        for (int i = 0; i < n; ++i) Int(&v[i]);
    }
    // A float stored truncated to an int.
    void TruncatedInts(int32_t* v, int n) {
        for (int i = 0; i < n; ++i) {
            float f = 0.0f;
            Float(&f);
            // Stored only after a good read; otherwise the local 0 would overwrite the value the
            // record already had.
            if (m_Ok) v[i] = FloatToInt(f);
        }
    }

private:
    EngineMemoryFile& m_File;
    bool m_Ok = true;
};

// True when the file starts with the "ZERAVMAPPREF" tag string (checked without reading past the end).
bool MapPrefHasHeader(const EngineMemoryFile& file) {
    static constexpr char kTag[] = "ZERAVMAPPREF";
    const int32_t tagLength = static_cast<int32_t>(sizeof kTag - 1);
    if (file.GetSize() < 4) return false;
    ByteReader in(file.GetData(), static_cast<size_t>(file.GetSize()));
    const int32_t length = in.I32();
    // The tag is a 4-byte length followed by its characters, and the length may count a closing
    // zero. The 12-character tag thus passes with length 12 in a file of at least 16 bytes, or
    // with length 13, a zero at offset 16 and at least 17 bytes.
    if (length < tagLength || length > tagLength + 1 || file.GetSize() < 4 + length) return false;
    return std::memcmp(file.GetData() + 4, kTag, static_cast<size_t>(tagLength)) == 0 &&
           (length == tagLength || file.GetData()[4 + tagLength] == 0);
}

// The ambient and fog colours go to the device as channels of 0 to 255.
void ClampDeviceColour(int32_t c[3], const char* what) {
    for (int i = 0; i < 3; ++i) {
        if (c[i] >= 0 && c[i] <= 255) continue;
        ClientLogOnce(std::string("mappref.colour.") + what,
                      "map preference %s colour %d outside 0..255; clamped", what, c[i]);
        // For example 300 becomes 255 and -5 becomes 0.
        c[i] = std::clamp(c[i], 0, 255);
    }
}

// The terrain's cell size: pages of 512 cells fit the world from 1/64 to 8192 units; no number or a
// negative one leaves the terrain without cells.
void ClampTerrainScale(float& scale) {
    constexpr float kSmallest = 1.0f / 64.0f, kLargest = 8192.0f;
    if (scale == 0.0f || (scale >= kSmallest && scale <= kLargest)) return;
    ClientLogOnce("mappref.terrain-scale", "map preference terrain cell size %g out of range; clamped",
                  scale);
    // 10000 becomes 8192 and 0.001 becomes 1/64, while -3 becomes 0. NaN fails every comparison,
    // so it gets past the range test above and also ends as 0.
    scale = scale > kLargest ? kLargest : (scale > 0.0f ? kSmallest : 0.0f);
}

// Scales 0..255 channels to fractions: 255 gives 1.0 and 51 gives 0.2. Nothing is clamped here, so
// 510 gives 2.0.
void MapPrefColour(const int32_t c[3], float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(c[i]) * (1.0f / 255.0f);
}

}  // namespace

bool CMapPreference::Load(const std::string& path) {
    // Missing and empty files are expected (a map without a preference): no fault report.
    std::string probe = path;
    if (GemFileSystem::Get().GetFileSize(probe) == 0) return false;
    EngineMemoryFile file;
    if (!file.Load(path) || file.GetSize() <= 0) return false;
    MapPrefReader r(file);
    // Only the version is reset here. Groups of fields that the file's layout lacks keep what the
    // record held before, which is the defaults in a fresh one.
    m_Version = 0.0f;
    if (MapPrefHasHeader(file)) {
        // The header check worked on the raw data and did not move the reader, so the tag has to
        // be read again to reach the version behind it.
        std::string tag;
        r.String(&tag);
        r.Float(&m_Version);
    }
    // Files without the tag stay at version 0 and land here too. This layout stores colours as
    // floats and all 19 loose floats in one run; it has no fog, material or name fields.
    if (m_Version < 1.0f) {
        r.Vector3(m_SunDirection);
        r.TruncatedInts(m_SunColour, 3);
        r.TruncatedInts(m_AmbientColour, 3);
        r.TruncatedInts(m_ThirdColour, 3);
        r.Float(&m_ThirdNear);
        r.Float(&m_ThirdFar);
        r.Floats(m_Floats, 19);
        ClampDeviceColour(m_AmbientColour, "ambient");
        ClampTerrainScale(m_Floats[2]);
        return r.Ok();
    }
    r.Ints(m_ThirdColour, 3);
    r.Float(&m_ThirdNear);
    r.Float(&m_ThirdFar);
    r.Float(&m_FogNear);
    r.Float(&m_FogFar);
    r.Float(&m_SecondNear);
    r.Float(&m_SecondFar);
    r.Vector3(m_SunDirection);
    r.Ints(m_SunColour, 3);
    r.Vector3(m_Light1Direction);
    r.Ints(m_Light1Colour, 3);
    r.Ints(m_AmbientColour, 3);
    for (auto& colour : m_Material) r.Ints(colour, 3);
    r.Int(&m_MaterialPower);
    // Only part of the array is stored in this layout: indices 2 and 3, then 7 to 14. The other
    // entries are not touched.
    r.Floats(&m_Floats[2], 2);
    r.Floats(&m_Floats[7], 8);
    for (std::string& name : m_Name) r.String(&name);
    // Each later version appends its group behind the older ones, so these blocks must stay in
    // ascending order. A 1.2 file reads the 1.1 and 1.2 groups and stops there.
    if (m_Version >= 1.1f) {
        r.Ints(m_FogColour, 3);
        r.Ints(m_FogExtra, 3);
    }
    if (m_Version >= 1.2f) {
        r.Ints(m_ExtraInts, 4);
        for (std::string& name : m_ExtraNames) r.String(&name);
        r.Floats(m_ExtraFloats, 2);
    }
    if (m_Version >= 1.3f) r.String(&m_SkyName);
    if (m_Version >= 1.4f) {
        r.Vector3(m_Light2Direction);
        r.Ints(m_Light2Colour, 3);
    }
    if (m_Version >= 2.0f) {
        r.Floats(m_SceneScalar, 2);
        r.Ints(m_SceneColour1, 3);
        r.Ints(m_SceneColour2, 3);
        r.Vector3(m_SecondSunDirection);
        r.Ints(m_SecondSunColour, 3);
        r.Ints(m_SceneVector, 3);
        // The file order is B, C, A and then the power of A; sorting these reads would mix up the
        // colours.
        r.Ints(m_MaterialB, 3);
        r.Ints(m_MaterialC, 3);
        r.Ints(m_MaterialA, 3);
        r.Int(&m_MaterialPowerA);
    }
    // Clamping also runs after a failed read, because the fields read up to then stay in the
    // record and can still be applied.
    ClampDeviceColour(m_AmbientColour, "ambient");
    ClampDeviceColour(m_FogColour, "fog");
    ClampTerrainScale(m_Floats[2]);
    return r.Ok();
}

namespace {

// Adds a light at the origin that shines along the given direction, and returns the manager's
// handle for later removal. The colour is passed on in its stored scale, not divided by 255.
HalixLight* MapPrefAddLight(HalixLightManager* lights, const int32_t colour[3], const float direction[3]) {
    static const float kOrigin[3] = {0.0f, 0.0f, 0.0f};
    HalixLightDesc desc;
    desc.kind = 2;
    desc.range = 900.0f;
    desc.red = static_cast<float>(colour[0]);
    desc.green = static_cast<float>(colour[1]);
    desc.blue = static_cast<float>(colour[2]);
    desc.position = kOrigin;
    desc.lifetime = -1.0f;
    desc.theta = 0.5235988f;
    desc.phi = 1.0471976f;
    desc.attenuation = 0.0005f;
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    // Normalises the direction: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A zero vector
    // skips the division and leaves the descriptor's own default direction.
    if (length > 0.0f) {
        desc.dx = direction[0] / length;
        desc.dy = direction[1] / length;
        desc.dz = direction[2] / length;
    }
    return lights->AddLight(desc);
}

}  // namespace

// Each subsystem is optional: a missing one skips its own part and the rest still runs. With
// applyTime the environment's current time is set again after the new fog values.
void CMapPreference::ApplyLightingAndFog(bool applyTime) {
    Halix3DClass* system = Halix3DClass::Get();
    HalixLightManager* lights = system ? system->GetLightManager() : nullptr;
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    HalixCamera* camera = system ? system->GetCamera() : nullptr;

    // Old lights go before new ones are added, or they would pile up with each apply. If the
    // manager has changed, the stored pointers do not belong to it and are just forgotten.
    if (g_MapPrefLights.manager == lights && lights) {
        for (HalixLight*& light : g_MapPrefLights.light)
            if (light) lights->RemoveLight(light);
    }
    g_MapPrefLights = MapPrefLights{lights, {nullptr, nullptr}};

    if (device) {
        device->ResetLighting();
        D3DMATERIAL9& m = device->Material();
        float c[3];
        // The order must match the rows of m_Material. Only r, g and b are written; alpha keeps
        // the value the device's material has.
        D3DCOLORVALUE* targets[4] = {&m.Diffuse, &m.Ambient, &m.Emissive, &m.Specular};
        for (int i = 0; i < 4; ++i) {
            MapPrefColour(m_Material[i], c);
            targets[i]->r = c[0];
            targets[i]->g = c[1];
            targets[i]->b = c[2];
        }
        m.Power = static_cast<float>(m_MaterialPower);
        device->ApplyMaterial();
    }
    if (lights) {
        g_MapPrefLights.light[0] = MapPrefAddLight(lights, m_Light1Colour, m_Light1Direction);
        // A zero direction means there is no second light, as with a fresh record loaded from a
        // file older than 1.4. The first light is added without such a test.
        if (m_Light2Direction[0] != 0.0f || m_Light2Direction[1] != 0.0f || m_Light2Direction[2] != 0.0f)
            g_MapPrefLights.light[1] = MapPrefAddLight(lights, m_Light2Colour, m_Light2Direction);
    }
    // Declared outside the device block because the environment receives them too; without a
    // device it gets 0 for both.
    float fogStart = 0.0f, fogEnd = 0.0f;
    if (device) {
        float c[3];
        MapPrefColour(m_SunColour, c);
        device->SetDirectionalLight(m_SunDirection[0], m_SunDirection[1], m_SunDirection[2], c[0], c[1],
                                    c[2]);
        // Ambient and fog colours go out unscaled, unlike the sun and scene colours, which pass
        // through MapPrefColour first.
        device->SetAmbientColor(static_cast<float>(m_AmbientColour[0]),
                                static_cast<float>(m_AmbientColour[1]),
                                static_cast<float>(m_AmbientColour[2]));
        MapPrefColour(m_SecondSunColour, c);
        device->SetSecondDirectionalLight(m_SecondSunDirection[0], m_SecondSunDirection[1],
                                          m_SecondSunDirection[2], c[0], c[1], c[2]);
        device->SetSceneVector(static_cast<float>(m_SceneVector[0]), static_cast<float>(m_SceneVector[1]),
                               static_cast<float>(m_SceneVector[2]));
        MapPrefColour(m_MaterialA, c);
        device->SetSceneMaterialA(c[0], c[1], c[2], m_MaterialPowerA);
        MapPrefColour(m_MaterialB, c);
        device->SetSceneMaterialB(c[0], c[1], c[2]);
        MapPrefColour(m_MaterialC, c);
        device->SetSceneMaterialC(c[0], c[1], c[2]);
        device->SetSceneScalar1(m_SceneScalar[0]);
        device->SetSceneScalar2(m_SceneScalar[1]);
        MapPrefColour(m_SceneColour1, c);
        device->SetSceneColor1(c[0], c[1], c[2]);
        MapPrefColour(m_SceneColour2, c);
        device->SetSceneColor2(c[0], c[1], c[2]);
        device->SetBrightness(1.0f);

        const float depth = camera ? camera->GetFarPlane() - camera->GetNearPlane() : 0.0f;
        // Fog distances are scaled by the camera's depth range: a depth of 8187 gives k = 10, so a
        // stored near value of 5 starts the fog at 50. Without a camera, or with equal planes, k
        // is 0 and both distances collapse to 0 instead of dividing by zero.
        const float k = depth != 0.0f ? kFogScale / depth : 0.0f;
        fogStart = k * m_FogNear;
        fogEnd = k * m_FogFar;
        device->SetFog(1, 3, static_cast<float>(m_FogColour[0]), static_cast<float>(m_FogColour[1]),
                       static_cast<float>(m_FogColour[2]), fogStart, fogEnd, 0.35f);
    }
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance()) {
        environment->SetBaseFog(fogStart, fogEnd);
        environment->SetWeatherFog(0.0f);
        if (applyTime)
            environment->SetTime(static_cast<uint8_t>(environment->GetHour()),
                                 static_cast<uint8_t>(environment->GetMinute()),
                                 static_cast<uint8_t>(environment->GetSecond()));
    }
}
