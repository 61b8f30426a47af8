/*
 * Plays a video by turning elapsed time into a position and the frame at that position into
 * texture pixels. Open validates the stream, creates the texture and starts sound and clock.
 * Update then moves the position and fetches a frame pointer, CopyFrameToTexture flips and
 * converts that frame, and DrawCentred shows the result. The pending frame pointer links the two
 * stages; it is set and consumed under the recursive lock, and null means there is nothing to
 * copy.
 */
#include "frontend/CVideoTexture.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "platform/d3d9/D3DXTexture.h"
#include "platform/win32/Time.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixTexture.h"
#include "ui/UI2DBatcher.h"

CVideoTexture::CVideoTexture(Halix3DClass* system) : m_p3D(system) {
    // Paired with CoUninitialize in the destructor. COM is initialised per thread, so the object
    // should be destroyed on the thread that created it.
    CoInitialize(nullptr);
    m_pTexture = std::make_unique<HalixTexture>();
    m_pTexture->SetRenderer(system, system ? system->GetMultiRender() : nullptr);
}

CVideoTexture::~CVideoTexture() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        m_Reader.StopSound();
        m_Reader.EndFrames(0);
        m_Reader.Close();
        m_pPendingFrame = nullptr;
        if (m_pTexture) m_pTexture->ReleaseTexture();
        m_pTexture.reset();
    }
    CoUninitialize();
}

// Once BeginFrames has succeeded, each failure path calls EndFrames before Close, so a failed Open
// leaves no stream running.
bool CVideoTexture::Open(const char* fileName) {
    if (!m_Reader.Open(fileName, true)) return false;
    if (m_Reader.GetVideoStreamCount() < 1 || !m_Reader.BeginFrames(0)) {
        m_Reader.Close();
        return false;
    }
    const uint8_t* format = m_Reader.GetVideoFormat(0);
    if (!format || m_Reader.GetVideoFormatSize(0) < kBitmapInfoHeaderSize) {
        m_Reader.EndFrames(0);
        m_Reader.Close();
        return false;
    }
    ByteReader header(format, kBitmapInfoHeaderSize);
    // Skips the header's own size field; width and height follow as signed 32-bit values.
    header.Skip(4);
    m_Width = header.I32();
    m_Height = header.I32();
    // Rejects negative heights too, which mark top-down images, since the copy step assumes
    // bottom-up rows. The upper limit also keeps the stride calculation well within an int.
    if (m_Width <= 0 || m_Height <= 0 || m_Width > 0x7FFF || m_Height > 0x7FFF) {
        m_Reader.EndFrames(0);
        m_Reader.Close();
        return false;
    }
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets a
    // stride of 16.
    m_Stride = (m_Width * 3 + 3) & ~3;
    if (!CreateTexture()) {
        m_Reader.EndFrames(0);
        m_Reader.Close();
        return false;
    }
    m_Reader.PlaySound();
    m_Playing = 1;
    // The clock starts after the texture is made, so setup time does not count as play time.
    m_LastTime = win32::timeGetTime();
    return true;
}

bool CVideoTexture::CreateTexture() {
    HalixD3DDevice* device = m_p3D ? m_p3D->GetDevice() : HalixD3DDevice::Get();
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    if (!d3d) return false;
    const D3DCAPS9* caps = device->GetDeviceCaps();
    m_DynamicTexture = caps && (caps->Caps2 & D3DCAPS2_DYNAMICTEXTURES) ? 1 : 0;
    // Usage and pool are chosen together because Direct3D 9 does not allow dynamic textures in the
    // managed pool.
    DWORD usage = m_DynamicTexture ? D3DUSAGE_DYNAMIC : 0;
    D3DPOOL pool = m_DynamicTexture ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(
            D3DXCreateTexture(d3d, kTextureSize, kTextureSize, 1, usage, m_TextureFormat, pool, &texture)) ||
        !texture)
        return false;
    m_pTexture->TakeTexture(texture, kTextureSize, kTextureSize);
    D3DSURFACE_DESC desc{};
    if (FAILED(texture->GetLevelDesc(0, &desc))) return false;
    // D3DX may pick another format than the one asked for, so the real one is read back.
    m_TextureFormat = desc.Format;
    return m_TextureFormat == D3DFMT_X8R8G8B8 || m_TextureFormat == D3DFMT_A1R5G5B5;
}

int CVideoTexture::Update() {
    m_ThisTime = win32::timeGetTime();
    // Unsigned subtraction stays right when the millisecond timer wraps: from 0xFFFFFFF0 to 0x10
    // gives 32. Because frames are fetched by time, slow updates skip frames and do not slow the
    // video down.
    m_Position += m_Speed * (m_ThisTime - m_LastTime);
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        m_pPendingFrame = m_Reader.GetFrame(0, m_Position);
        m_FrameReady = m_pPendingFrame ? 1 : 0;
    }
    m_LastTime = m_ThisTime;
    return m_FrameReady ? 1 : 0;
}

void CVideoTexture::ConvertRowToX8R8G8B8(const uint8_t* source, uint32_t* target, int width) {
    auto pixel = [](const uint8_t* p) {
        // The bytes 0x10, 0x20, 0x30 become 0xFF302010, with the top byte set to opaque.
        return 0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    };
    int x = 0;
    for (; x + 4 <= width; x += 4, source += 12, target += 4) {
        target[0] = pixel(source);
        target[1] = pixel(source + 3);
        target[2] = pixel(source + 6);
        target[3] = pixel(source + 9);
    }
    for (; x < width; ++x, source += 3) *target++ = pixel(source);
}

bool CVideoTexture::CopyFrameToTexture() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!m_pPendingFrame) return false;
    // A frame of another size than the stream's format would be read past its end.
    ByteReader frameHeader(m_pPendingFrame, kBitmapInfoHeaderSize);
    frameHeader.Skip(4);
    const int32_t frameWidth = frameHeader.I32(), frameHeight = frameHeader.I32();
    if (frameWidth != m_Width || frameHeight != m_Height) {
        m_pPendingFrame = nullptr;
        return false;
    }
    // The image is stride x height bytes: the frame header's own size field may be 0.
    const size_t rowBytes = static_cast<size_t>(m_Stride);
    // The frame is copied because the flip changes rows in place and the reader's memory is const
    // here.
    std::vector<uint8_t> image(
        m_pPendingFrame + kBitmapInfoHeaderSize,
        m_pPendingFrame + kBitmapInfoHeaderSize + rowBytes * static_cast<size_t>(m_Height));
    // Turns bottom-up rows into top-down ones by swapping from both ends. With a height of 5, rows
    // 0 and 4 and rows 1 and 3 change places and row 2 stays.
    for (int i = 0; i < m_Height / 2; ++i)
        std::swap_ranges(image.begin() + static_cast<std::ptrdiff_t>(rowBytes * i),
                         image.begin() + static_cast<std::ptrdiff_t>(rowBytes * (i + 1)),
                         image.begin() + static_cast<std::ptrdiff_t>(rowBytes * (m_Height - 1 - i)));

    IDirect3DTexture9* texture = m_pTexture ? m_pTexture->GetTexture() : nullptr;
    if (!texture) return false;
    D3DLOCKED_RECT locked{};
    // The discard flag is valid for dynamic textures only, so a managed texture is locked with no
    // flags.
    if (FAILED(texture->LockRect(0, &locked, nullptr, m_DynamicTexture ? D3DLOCK_DISCARD : 0))) return false;
    if (m_TextureFormat == D3DFMT_X8R8G8B8) {
        // Frames larger than the texture show their top-left part.
        const int rows = std::min(m_Height, kTextureSize);
        const int columns = std::min(m_Width, kTextureSize);
        auto* bits = static_cast<uint8_t*>(locked.pBits);
        // Source and target advance by their own row sizes, since the locked pitch can differ from
        // the video's stride.
        for (int y = 0; y < rows; ++y)
            ConvertRowToX8R8G8B8(image.data() + rowBytes * static_cast<size_t>(y),
                                 reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(locked.Pitch) * y),
                                 columns);
    }
    if (FAILED(texture->UnlockRect(0))) return false;
    // Marks the frame as used, so another call returns false until Update fetches a new one. If
    // the lock failed, the frame is still pending.
    m_pPendingFrame = nullptr;
    return true;
}

bool CVideoTexture::DrawCentred(float viewportWidth, float viewportHeight) {
    if (!m_pTexture) return false;
    const RECT frame{0, 0, m_Width, m_Height};
    const int x = static_cast<int>(viewportWidth / 2.0f - static_cast<float>(m_Width) / 2.0f);
    const int y = static_cast<int>(viewportHeight / 2.0f - static_cast<float>(m_Height) / 2.0f);
    return GetUI2DBatcher().DrawTextureRectEx(m_pTexture.get(), &frame, x, y, 2, 0.0f, GetFitScale());
}

float CVideoTexture::GetFitScale() const {
    if (m_Width == 0 || m_Height == 0) return 1.0f;
    HalixCamera* camera = m_p3D ? m_p3D->GetCamera() : nullptr;
    if (!camera) return 1.0f;
    const float viewportWidth = camera->GetViewportWidth();
    const float viewportHeight = camera->GetViewportHeight();
    // A frame that reaches the viewport in either direction is not scaled. Otherwise the longer
    // side decides: 640 x 480 in a 1280 x 1024 viewport gives 2.0, and a square frame uses the
    // height.
    if (static_cast<float>(m_Width) >= viewportWidth || static_cast<float>(m_Height) >= viewportHeight)
        return 1.0f;
    return m_Height < m_Width ? viewportWidth / static_cast<float>(m_Width)
                              : viewportHeight / static_cast<float>(m_Height);
}
