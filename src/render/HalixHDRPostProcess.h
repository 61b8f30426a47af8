#pragma once
// The bloom post-process chain. While it is on, the frame's scene is drawn into its own colour target;
// at present it is shrunk to a quarter, its bright parts extracted and blurred three times, and the
// result added to the scene while copying it to the back buffer.
#include <array>
#include <cstddef>
#include <vector>

class IDirect3DSurface9;
class IDirect3DTexture9;
class IDirect3DDevice9;
class IDirect3DVertexDeclaration9;
class IDirect3DVertexBuffer9;
class Halix3DClass;

class HalixHDRPostProcess {
public:
    struct Rect {
        int left, top, right, bottom;
    };
    struct Coords {
        float left, top, right, bottom;
    };

    explicit HalixHDRPostProcess(Halix3DClass* owner);
    ~HalixHDRPostProcess();
    HalixHDRPostProcess(const HalixHDRPostProcess&) = delete;
    HalixHDRPostProcess& operator=(const HalixHDRPostProcess&) = delete;

    // Refused (stays off) without shader model 2, without A8R8G8B8 targets or after a failed creation.
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_Enabled; }
    // The final pass adds bloom x bloomScale to scene x originScale.
    void SetScales(float originScale, float bloomScale) {
        m_OriginScale = originScale;
        m_BloomScale = bloomScale;
    }
    float GetOriginScale() const { return m_OriginScale; }
    float GetBloomScale() const { return m_BloomScale; }
    // Whether the chain takes the frame over (on, with its targets).
    bool IsActive() const;
    // Redirects the frame into the scene target, cleared to the frame's colour; true when it did.
    bool BeginFrame(int red, int green, int blue);
    // Runs the chain into the saved back buffer.
    void Finish();
    // After present: the surfaces saved for the frame are given back.
    void ReleaseSavedSurfaces();
    void ReleaseTargets();

    int GetCroppedWidth() const { return m_CroppedWidth; }
    int GetCroppedHeight() const { return m_CroppedHeight; }
    bool HasFailed() const { return m_Failed; }
    IDirect3DTexture9* GetScaledTexture() const { return m_ScaledTexture; }
    // The texture coordinates a source rectangle maps to (and a destination rectangle back).
    static Coords TextureCoords(int sourceWidth, int sourceHeight, const Rect* source, int destinationWidth,
                                int destinationHeight, const Rect* destination);
    // Sixteen offsets of a 4x4 box around each texel of a width x height source.
    static std::array<float, 32> DownScaleOffsets(int width, int height);
    // Fifteen Gaussian taps (deviation 3, multiplier 2) one texel apart: offsets and weights.
    static void BloomTaps(int size, std::array<float, 16>* offsets, std::array<float, 64>* weights);

private:
    bool CreateTargets();
    IDirect3DDevice9* D3D() const;
    bool DrawPass(const char* technique, IDirect3DTexture9* source, const Rect* sourceRect,
                  IDirect3DTexture9* destination, const Rect* destinationRect);
    void DrawQuad(const Coords& coords, int width, int height);

    bool m_Enabled = false;
    float m_BloomScale = 0.09f;
    float m_OriginScale = 1.04f;
    IDirect3DSurface9* m_SavedDepthStencil = nullptr;
    IDirect3DSurface9* m_SavedRenderTarget = nullptr;
    IDirect3DSurface9* m_DepthStencil = nullptr;
    IDirect3DTexture9* m_SceneTexture = nullptr;
    IDirect3DTexture9* m_ScaledTexture = nullptr;
    IDirect3DTexture9* m_BrightTexture = nullptr;
    std::array<IDirect3DTexture9*, 2> m_BloomTextures{};
    IDirect3DSurface9* m_SceneSurface = nullptr;
    int m_CroppedWidth = 0;
    int m_CroppedHeight = 0;
    bool m_Failed = false;
    IDirect3DVertexDeclaration9* m_Declaration = nullptr;
    static constexpr size_t kQuadSlots = 8;
    std::vector<Coords> m_QuadCoords;
    IDirect3DVertexBuffer9* m_QuadBuffer = nullptr;
    bool m_QuadsWritten = false;
    Halix3DClass* m_Owner;
};
