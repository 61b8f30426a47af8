#pragma once
// The terrain system's side of water: the 512 x 512 reflection target the mirrored scene is drawn
// into, the underwater overlay quad, the shared strip index buffer and node pool of the pages'
// water meshes, and the three shoreline wave phases.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class HalixCamera;
class ID3DXRenderToSurface;
class IDirect3DIndexBuffer9;
class IDirect3DSurface9;
class IDirect3DTexture9;
class IDirect3DVertexBuffer9;
class TerrainSystemClass;
class TerrainWaterNodePool;

class HalixWaterSurface {
public:
    static constexpr int kReflectionSize = 512;
    static constexpr uint32_t kOverlayColour = 0x7F001244u;

    explicit HalixWaterSurface(TerrainSystemClass* terrain);
    ~HalixWaterSurface();
    HalixWaterSurface(const HalixWaterSurface&) = delete;
    HalixWaterSurface& operator=(const HalixWaterSurface&) = delete;

    // Indices of the patch strip list for patches of `cells` cells a side, written 16 times
    // (copy k offset by k patches' vertices).
    static std::vector<uint16_t> BuildStripIndices(int cells);

    // False when a device that should render to textures could not build the reflection target.
    bool RestoreDeviceObjects();
    void ReleaseDeviceObjects();

    // One step of the shoreline wave phases.
    void AdvanceWaves(float dt);
    float GetWavePhase(int k) const { return m_Phase[static_cast<size_t>(k)]; }
    float GetWaveDirection(int k) const { return m_Direction[static_cast<size_t>(k)]; }
    void SetWaveForTesting(int k, float phase, float direction) {
        m_Phase[static_cast<size_t>(k)] = phase;
        m_Direction[static_cast<size_t>(k)] = direction;
    }

    IDirect3DTexture9* GetReflectionTexture() const { return m_pReflectionTexture; }
    IDirect3DSurface9* GetReflectionSurface() const { return m_pReflectionSurface; }
    ID3DXRenderToSurface* GetRenderToSurface() const { return m_pRenderToSurface; }
    IDirect3DVertexBuffer9* GetOverlayBuffer() const { return m_pOverlay; }
    IDirect3DIndexBuffer9* GetStripBuffer() const { return m_pStripBuffer; }
    const std::shared_ptr<TerrainWaterNodePool>& GetNodePool() const { return m_pNodePool; }

    // Between a BeginReflection that started and its EndReflection.
    bool IsReflecting() const { return m_bReflecting; }
    void SetReflecting(bool on) { m_bReflecting = on; }
    float GetLevelUnderCamera() const { return m_fLevelUnderCamera; }
    void SetLevelUnderCamera(float level) { m_fLevelUnderCamera = level; }

    // The 3D system's camera unless one was given (tests).
    HalixCamera* GetCamera() const;
    void SetCameraForTesting(HalixCamera* camera) { m_pCamera = camera; }

private:
    bool CreateReflectionTarget();
    void CreateOverlay();

    TerrainSystemClass* m_pTerrain;
    std::shared_ptr<TerrainWaterNodePool> m_pNodePool;
    std::array<float, 3> m_Phase{0.0f, -0.6f, -0.6f};
    std::array<float, 3> m_Direction{1.0f, -1.0f, 1.0f};
    ID3DXRenderToSurface* m_pRenderToSurface = nullptr;
    IDirect3DTexture9* m_pReflectionTexture = nullptr;
    IDirect3DSurface9* m_pReflectionSurface = nullptr;
    IDirect3DVertexBuffer9* m_pOverlay = nullptr;
    IDirect3DIndexBuffer9* m_pStripBuffer = nullptr;
    float m_fLevelUnderCamera = 0.0f;
    bool m_bReflecting = false;
    HalixCamera* m_pCamera = nullptr;
};
