/*
 * Keeps the renderer's view of the Direct3D device in one object: what the card can do, the
 * current fade, fog, light and material values, and which pass is being drawn. The inline getters
 * and setters only read or store members, so a stored value has no effect until other code uses it
 * or hands it to Direct3D. Camera matrices arrive through the HalixCameraOutput overrides. The
 * device-created step runs again after a settings change, so callers should ask again for anything
 * that depends on the device instead of keeping an old answer. The mesh scratch buffers are static
 * and belong to the class, not to an instance.
 */
#pragma once
// The client's one Direct3D device: creation through the framework, capabilities, the frame bracket
// with the screen fade, display-settings changes and the fixed-function state the engine sets.
#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "render/HalixCamera.h"

class Halix3DClass;

class HalixD3DDevice : public HalixCameraOutput {
public:
    HalixD3DDevice(Halix3DClass* owner, HWND window, bool windowed, int width, int height);
    // Overrides a virtual base destructor, so deleting through a HalixCameraOutput pointer also
    // runs this one.
    ~HalixD3DDevice() override;
    // Copying is disabled because a second object would start with the same window, owner and loss
    // flag, and the two states would then drift apart.
    HalixD3DDevice(const HalixD3DDevice&) = delete;
    HalixD3DDevice& operator=(const HalixD3DDevice&) = delete;

    static HalixD3DDevice* Get();

    // Frame.
    HRESULT BeginFrame(uint8_t red, uint8_t green, uint8_t blue);
    void Present();
    void StartScreenFade(bool on);
    // The fade as it stands when its darkening has just ended: the next frame is dark, then it brightens.
    void StartScreenFadeFromDark();
    HRESULT ChangeDeviceSettings(bool windowed, int width, int height, int depth, bool fullScreenSetting);
    HRESULT SetDialogBoxMode(bool on, const RECT& rectangle);

    // Queries.
    IDirect3DDevice9* GetD3DDevice() const;
    const D3DCAPS9* GetDeviceCaps() const;
    void GetPresentParameters(D3DPRESENT_PARAMETERS* out) const;
    D3DFORMAT GetBackBufferFormat() const;
    int GetScreenWidth() const;
    int GetScreenHeight() const;
    int GetColorDepth() const;
    // A constant, independent of the back buffer format and the colour depth.
    D3DFORMAT GetTextureFormat() const { return D3DFMT_A8R8G8B8; }
    float GetGamma() const { return m_Gamma; }
    // Both halves must reach 2.0. A card with 2.0 vertex shaders but only 1.1 pixel shaders gets
    // false here.
    bool SupportsShaderModel2() const { return m_Vs20 && m_Ps20; }
    // Tests the 1.1 flags alone and does not exclude better cards: with all four flags set, this
    // and SupportsShaderModel2() are both true. Code that picks a path has to test for 2.0 first.
    bool HasShaderModel1() const { return m_Vs11 && m_Ps11; }
    // Together with the queries on either side this covers three of the four combinations of the
    // 1.1 flags. Pixel shaders without vertex shaders make all three return false.
    bool HasVertexShaderOnly() const { return m_Vs11 && !m_Ps11; }
    bool HasNoShaders() const { return !m_Vs11 && !m_Ps11; }
    void GetShaderVersions(int* vs, int* ps) const;
    // True for cards below shader model 2 and also for Nvidia cards that have it. With both 2.0
    // flags set, an Nvidia adapter gives true and another vendor's gives false.
    bool UsesShadowPassTechnique() const { return !SupportsShaderModel2() || m_IsNvidia; }
    bool IsNvidia() const { return m_IsNvidia; }
    bool IsGeForceFX5200() const { return m_IsGeForceFX5200; }
    bool IsQuadro() const { return m_IsQuadro; }
    bool SupportsDxt1() const { return m_Dxt1Supported; }
    bool SupportsDxt2() const { return m_Dxt2Supported; }
    // Needs both the format check and the permission switch. The switch starts on and the format
    // flag starts off, so the answer is false until the format has been accepted.
    bool CanRenderToTexture() const { return m_RenderTargetFormatOk && m_RenderToTextureAllowed; }
    bool IsRenderTargetFormatOk() const { return m_RenderTargetFormatOk; }
    bool HasEnoughTextureMemory() const;
    bool IsNight() const;
    bool IsSunBelowHorizon() const;

    // Fixed-function state.
    void EnableZBuffer(bool on);
    void ApplyMaterial();
    HRESULT SetDirectionalLight(float dx, float dy, float dz, float red, float green, float blue);
    void SetAmbientColor(float red, float green, float blue);
    void SetAmbientLevel(float level);
    // The daylight model passes the three colour channels on a 0 to 255 scale, not as fractions.
    int SetFog(int enabled, int mode, float red, float green, float blue, float startFraction,
               float endFraction, float density);
    void SetGamma(float gamma);
    void ResetLighting();
    void RestoreDeviceState();
    void SetDefaultRenderStates();

    // Shader lighting values (stored only).
    void SetSunShaderLight(float dx, float dy, float dz, float red, float green, float blue);
    void SetShaderAmbientColor(float r, float g, float b);
    void SetShaderMaterialDiffuse(float r, float g, float b);
    void SetShaderMaterialAmbient(float r, float g, float b);
    void SetShaderMaterialSpecular(float r, float g, float b, int power);
    void SetHemisphereScale(float f) { m_HemiScale = f; }
    void SetDiffuseScale(float f) { m_DiffuseScale = f; }
    void SetHemisphereSkyColor(float r, float g, float b);
    void SetHemisphereGroundColor(float r, float g, float b);

    // The map preference's names for the shader lighting values, in its order.
    void SetSecondDirectionalLight(float dx, float dy, float dz, float red, float green, float blue) {
        // Both names reach the same stored light, so a call through either one replaces what the
        // other set.
        SetSunShaderLight(dx, dy, dz, red, green, blue);
    }
    void SetSceneVector(float r, float g, float b) { SetShaderAmbientColor(r, g, b); }
    // The letters do not follow the order of the setters above: A is specular with its power, B is
    // diffuse and C is ambient.
    void SetSceneMaterialA(float r, float g, float b, int power) {
        SetShaderMaterialSpecular(r, g, b, power);
    }
    void SetSceneMaterialB(float r, float g, float b) { SetShaderMaterialDiffuse(r, g, b); }
    void SetSceneMaterialC(float r, float g, float b) { SetShaderMaterialAmbient(r, g, b); }
    void SetSceneScalar1(float f) { SetHemisphereScale(f); }
    void SetSceneScalar2(float f) { SetDiffuseScale(f); }
    void SetSceneColor1(float r, float g, float b) { SetHemisphereSkyColor(r, g, b); }
    void SetSceneColor2(float r, float g, float b) { SetHemisphereGroundColor(r, g, b); }

    // HalixCameraOutput: the camera sets its matrices on the device.
    void SetViewTransform(const D3DXMATRIX& view) override;
    void SetProjectionTransform(const D3DXMATRIX& projection) override;
    bool GetViewport(D3DVIEWPORT9* viewport) override;

    // The device-created step (also run after every settings change).
    void OnDeviceCreated(IDirect3DDevice9* device);

    // Fields other Parts read and write.
    bool IsLost() const { return m_Lost; }
    // Only records the state. Nothing is reset or restored by this call.
    void SetLost(bool lost) { m_Lost = lost; }
    // Set while the water's mirrored scene is being drawn.
    bool IsReflectionPass() const { return m_ReflectionPass; }
    // The main pass starts when the first reflection pass ends (the world runs one at creation).
    void SetReflectionPass(bool on) {
        m_ReflectionPass = on;
        // Both flags start false, so neither pass is reported before the first call. After that
        // exactly one is true: passing true gives reflection on and main off, passing false the
        // reverse.
        m_MainPass = !on;
    }
    bool IsMainPass() const { return m_MainPass; }
    bool IsFadeActive() const { return m_FadeActive; }
    int GetFadePhase() const { return m_FadePhase; }
    float GetFadeDuration() const { return m_FadeDuration; }
    D3DCOLOR GetFadeColour() const { return m_FadeColour; }
    void SetPresentAroundHole(bool on) { m_PresentAroundHole = on; }
    void SetRenderToTextureAllowed(bool on) { m_RenderToTextureAllowed = on; }
    bool IsWideVertexFormat() const { return m_WideVertexFormat; }
    void SetFvfCodes(int narrow, int wide) {
        m_FvfNarrow = narrow;
        m_FvfWide = wide;
    }
    int GetMaxTextureBlendStages() const { return m_MaxTextureBlendStages; }
    int GetMaxLights() const { return m_MaxLights; }
    int GetMaxVertexShaderConstants() const { return m_MaxVertexShaderConstants; }
    bool IsWFogSupported() const { return m_WFogSupported; }
    bool IsDayNightLighting() const { return m_DayNightLighting; }
    void SetDayNightLighting(bool on) { m_DayNightLighting = on; }
    const D3DMATERIAL9& GetMaterial() const { return m_Material; }
    // Edits through this reference change the stored structure only; Direct3D does not see them
    // until the material is set on the device.
    D3DMATERIAL9& Material() { return m_Material; }
    const D3DMATERIAL9& GetShaderMaterial() const { return m_ShaderMaterial; }
    const D3DLIGHT9& GetLight0() const { return m_Light0; }
    const D3DLIGHT9& GetSunShaderLight() const { return m_SunShaderLight; }
    const float* GetShaderAmbientColour() const { return m_ShaderAmbientColour; }
    float GetHemisphereScale() const { return m_HemiScale; }
    float GetDiffuseScale() const { return m_DiffuseScale; }
    const float* GetHemisphereSkyColour() const { return m_HemiSkyColour; }
    const float* GetHemisphereGroundColour() const { return m_HemiGroundColour; }
    float GetBrightness() const { return m_Brightness; }
    void SetBrightness(float brightness) { m_Brightness = brightness; }
    // All three pointers must be valid, as each is written without a test.
    void GetAmbientColour(float* r, float* g, float* b) const {
        *r = m_AmbientRed;
        *g = m_AmbientGreen;
        *b = m_AmbientBlue;
    }
    // The daylight model reads mode, start, end and density back and passes them to SetFog when it
    // changes the colour. That round trip depends on these getters returning values in the form
    // SetFog accepts.
    int GetFogMode() const { return m_FogMode; }
    float GetFogStart() const { return m_FogStart; }
    float GetFogDensity() const { return m_FogDensity; }
    int GetFogEnabled() const { return m_FogEnabled; }
    float GetFogEnd() const { return m_FogEnd; }
    void GetFogColour(float* r, float* g, float* b) const {
        *r = m_FogRed;
        *g = m_FogGreen;
        *b = m_FogBlue;
    }
    const D3DGAMMARAMP& GetLastGammaRamp() const { return m_LastRamp; }
    // Classifies an adapter description into the vendor bytes (the device-created step uses it).
    void ClassifyAdapter(const char* description);

    // Mesh-building scratch of the model layer.
    static uint8_t* ScratchVertices44() { return s_Scratch44.data(); }
    static uint8_t* ScratchVertices36() { return s_Scratch36.data(); }
    // Returns an explicit null while the buffer is empty, because data() on an empty vector need
    // not be null. Callers can therefore test the pointer to learn whether skin scratch exists.
    static uint8_t* ScratchSkinVertices() { return s_ScratchSkin.empty() ? nullptr : s_ScratchSkin.data(); }
    static uint8_t* ScratchIndices() { return s_ScratchIndices.data(); }
    // Valid indices are 0 to 2; -1 or 3 yields null instead of reading past the array.
    static uint8_t* ScratchBlock(int n) { return n >= 0 && n < 3 ? s_ScratchBlocks[n].data() : nullptr; }
    static uint8_t* ScratchLarge() { return s_ScratchLarge.data(); }

private:
    void DrawFadeOverlay();
    double Now() const;

    bool m_AllocSkinScratch = true;
    bool m_WideVertexFormat = true;
    float m_FadeStart = 0.0f;
    int m_FadePhase = 0;
    float m_FadeDuration = 0.7f;
    bool m_FadeActive = false;
    D3DCOLOR m_FadeColour = 0;
    bool m_Lost = false;
    bool m_ReflectionPass = false;
    bool m_MainPass = false;
    float m_Gamma = 1.2f;
    int m_HoleLeft = 0, m_HoleTop = 0, m_HoleRight = 0, m_HoleBottom = 0;
    bool m_PresentAroundHole = false;
    HWND m_Window = nullptr;
    // Has no initializer here, unlike the plain fields around it, so its contents are defined only
    // once the constructor or later code fills it. The same holds for the material, light and
    // gamma ramp structures below.
    D3DPRESENT_PARAMETERS m_SavedPresentParameters;
    bool m_RenderTargetFormatOk = false;
    // All start false, so until the capabilities are recorded HasNoShaders() and
    // UsesShadowPassTechnique() both return true.
    bool m_Vs11 = false, m_Vs20 = false, m_Ps11 = false, m_Ps20 = false;
    bool m_RenderToTextureAllowed = true;
    int m_MaxTextureBlendStages = 0;
    // The two vertex format codes differ only in their texture-count bits: 0x152 declares one
    // coordinate set and 0x252 declares two. Buffers and vertex strides must match whichever code
    // is in use.
    int m_FvfNarrow = 0x152, m_FvfWide = 0x252;
    bool m_Dxt1Supported = false, m_Dxt2Supported = false;
    Halix3DClass* m_Owner = nullptr;
    // Starts at 255 per channel, while the hemisphere colours below start as fractions under one.
    // Values cannot be moved between the two without rescaling.
    float m_ShaderAmbientColour[3] = {255.0f, 255.0f, 255.0f};
    D3DMATERIAL9 m_ShaderMaterial;
    D3DLIGHT9 m_SunShaderLight;
    float m_Brightness = 1.0f;
    float m_HemiScale = 0.9f;
    float m_DiffuseScale = 7.0f;
    // The fourth element starts at 1; the matching setter takes only red, green and blue.
    float m_HemiSkyColour[4] = {0.8745f, 0.886f, 0.89f, 1.0f};
    float m_HemiGroundColour[4] = {0.8745f, 0.886f, 0.945f, 1.0f};
    bool m_DayNightLighting = true;
    D3DMATERIAL9 m_Material;
    int m_FogEnabled = 0;
    float m_FogRed = 0, m_FogGreen = 0, m_FogBlue = 0;
    float m_FogStart = 0, m_FogEnd = 0, m_FogDensity = 0;
    bool m_WFogSupported = false;
    int m_FogMode = 3;
    D3DLIGHT9 m_Light0;
    float m_AmbientRed = 255.0f, m_AmbientGreen = 255.0f, m_AmbientBlue = 255.0f;
    int m_MaxLights = 8;
    bool m_IsNvidia = false, m_IsGeForceFX5200 = false, m_IsQuadro = false;
    int m_MaxVertexShaderConstants = 1000;
    D3DGAMMARAMP m_LastRamp;

    // Static, so these buffers are shared by the whole program and can be used without a device
    // instance.
    static std::vector<uint8_t> s_Scratch44, s_Scratch36, s_ScratchSkin, s_ScratchIndices, s_ScratchLarge;
    static std::vector<uint8_t> s_ScratchBlocks[3];
};
