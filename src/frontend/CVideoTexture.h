#pragma once
// Plays one AVI file once into a 1024 x 1024 texture that a sheet draws like any picture: frames are
// fetched by play time in the update stage and converted from 24-bit rows in the render stage. The
// owner draws inside the video's lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "frontend/CAviFile.h"
#include "platform/d3d9/D3D9Types.h"

class Halix3DClass;
class HalixTexture;

class CVideoTexture {
public:
    static constexpr int kTextureSize = 1024;

    explicit CVideoTexture(Halix3DClass* system);
    virtual ~CVideoTexture();
    CVideoTexture(const CVideoTexture&) = delete;
    CVideoTexture& operator=(const CVideoTexture&) = delete;

    bool Open(const char* fileName);
    // 0 once the video has ended, else 1.
    int Update();
    bool CopyFrameToTexture();
    float GetFitScale() const;
    // Draws the frame, the texture's top-left width x height pixels and nothing of the rest of the
    // texture, centred on the viewport at the fit scale (layer 2). Call it inside the lock.
    bool DrawCentred(float viewportWidth, float viewportHeight);

    HalixTexture* GetTexture() const { return m_pTexture.get(); }
    std::recursive_mutex& GetLock() { return m_Lock; }
    bool IsPlaying() const { return m_Playing != 0; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetStride() const { return m_Stride; }
    D3DFORMAT GetTextureFormat() const { return m_TextureFormat; }
    uint32_t GetPosition() const { return m_Position; }

    // 24-bit blue-green-red pixels into X8R8G8B8, four at a time, then the rest one by one.
    static void ConvertRowToX8R8G8B8(const uint8_t* source, uint32_t* target, int width);

private:
    bool CreateTexture();

    D3DFORMAT m_TextureFormat = D3DFMT_X8R8G8B8;
    uint8_t m_Playing = 0;
    uint8_t m_DynamicTexture = 0;
    std::unique_ptr<HalixTexture> m_pTexture;
    Halix3DClass* m_p3D = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_Stride = 0;
    uint8_t m_FrameReady = 0;
    CAviFile m_Reader;
    const uint8_t* m_pPendingFrame = nullptr;
    uint32_t m_Position = 0;
    uint32_t m_LastTime = 0;
    uint32_t m_ThisTime = 0;
    uint32_t m_Speed = 1;
    std::recursive_mutex m_Lock;
};
