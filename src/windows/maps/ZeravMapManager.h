#pragma once
// The minimap's picture: a 128 x 128 canvas of the map around the local player cut to a circle, made
// from minimap tile images outdoors (one image per 65536 x 65536 world units) or from a room image inside
// registered areas, and a 128 x 128 overlay of pulsing ping rings. Both are composed on the CPU and
// uploaded to a texture when the device has one. The manager also converts between world positions and
// canvas texels for the marker layers. The minimap window owns it; other code reaches it through
// GetInstance() (null while no minimap exists). Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ResHandle.h"
#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/D3DXMath.h"

class HalixTexture;
class CMinimapRegistDetailTable;

// A locked 32-bit image: pitch counts texels per row.
struct MinimapImage {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    int format = 0;
};

// Where tile and room images come from: the resource manager's textures in the client.
class MinimapImageSource {
public:
    virtual ~MinimapImageSource() = default;
    // The null handle when the image does not exist.
    virtual ResHandle Find(const std::string& path) = 0;
    virtual bool Lock(ResHandle handle, MinimapImage& image) = 0;
    virtual void Unlock(ResHandle handle) = 0;
};

// A writable 32-bit bitmap; pitch counts texels per row.
struct MinimapBitmap {
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

void PutPixel32(const MinimapBitmap& bitmap, int x, int y, uint32_t colour);
void DrawCircle32(const MinimapBitmap& bitmap, int cx, int cy, int radius, uint32_t colour);
void DrawRectOutline32(const MinimapBitmap& bitmap, int x0, int y0, int x1, int y1, uint32_t colour);

struct MinimapTileEntry {
    std::string fileName;
    ResHandle texture = ResHandle::Null();
    float x0 = 0, x1 = 0, zTop = 0, zBottom = 0;
    uint8_t loaded = 0;
};

struct MinimapRoomEntry {
    int32_t areaCode = 0;
    std::string fileName;
    ResHandle texture = ResHandle::Null();
    float L = 0, R = 0, T = 0, B = 0;
};

struct MinimapPing {
    uint8_t active = 1;
    int32_t kind = 0;
    float x = 0, y = 0, z = 0;
    std::string label;
    float remaining = 0;
};

struct PositionBookmark {
    std::string name;
    float x = 0, y = 0, z = 0;
};

struct MinimapView {
    float x0 = 0, x1 = 0, zTop = 0, zBottom = 0;
};

// The escape to one of seven fixed spots, refused within 30 seconds of a fight.
bool TeleportToRandomSpot();

class ZeravMapManager {
public:
    static constexpr int kSize = 128;
    static constexpr float kTileUnits = 65536.0f;
    static constexpr int kCanvasFormat = D3DFMT_A8R8G8B8;
    static constexpr int kRecomposeEvery = 10;

    // Without a source the images come from the resource manager.
    explicit ZeravMapManager(std::unique_ptr<MinimapImageSource> source = nullptr);
    virtual ~ZeravMapManager();
    ZeravMapManager(const ZeravMapManager&) = delete;
    ZeravMapManager& operator=(const ZeravMapManager&) = delete;

    static ZeravMapManager* GetInstance() { return s_pInstance; }
    // Key of minimap tile (X, Z): X in the high 16 bits, Z in the low, both as 16-bit two's complement.
    static uint32_t TileKey(int32_t x, int32_t z);

    void CreateCanvas();
    void ReleaseCanvas();
    // The device's loss and restore.
    void OnLostDevice() {
        m_DeviceLost = 1;
        ReleaseCanvas();
    }
    void OnResetDevice() {
        m_DeviceLost = 0;
        CreateCanvas();
    }
    bool HasCanvas() const { return !m_Canvas.empty() && !m_DeviceLost; }

    void LoadTiles();
    void RegisterTileImage(int a, int b, int c, const std::string& name);
    const MinimapTileEntry* FindTile(int32_t x, int32_t z) const;
    size_t TileCount() const { return m_Tiles.size(); }
    void LoadRoomImages(const CMinimapRegistDetailTable& table);
    void AddRoomImage(int32_t areaCode, const std::string& fileName, float l, float r, float t, float b);
    const MinimapRoomEntry* FindRoom(int32_t areaCode) const;
    bool HasRoom(int32_t areaCode) const { return FindRoom(areaCode) != nullptr; }
    // The area's picture rectangle (left, right, top and bottom in world units), for the tutorial map.
    const MinimapRoomEntry* FindAreaRect(int32_t areaCode) const { return FindRoom(areaCode); }
    void EnterRoom(int32_t areaCode);
    void LeaveRoom();
    bool IsRoomMode() const { return m_RoomMode != 0; }
    int32_t GetRoomCode() const { return m_RoomCode; }

    void SetZoom(float zoom);
    float GetZoom() const { return m_Zoom; }
    void Update(const D3DXVECTOR3& position);
    // The next Update recomposes the canvas.
    void RecomposeNext() { m_Recompose = 0; }

    bool WorldToCanvas(const D3DXVECTOR3& position, int& px, int& py) const;
    bool IsOnMinimap(const D3DXVECTOR3& position, int& px, int& py) const;
    bool CanvasToWorld(int px, int py, D3DXVECTOR3& position) const;

    int AddPing(int32_t kind, const D3DXVECTOR3& position, const std::string& label, float seconds);
    void AgePings(float seconds);
    void DrawOverlay();
    const std::vector<MinimapPing>& GetTimedPings() const { return m_TimedPings; }
    const std::vector<MinimapPing>& GetOneShotPings() const { return m_OneShotPings; }

    void NudgeCalibration(float dl, float dt, float dr, float db);
    void SetCalibrationRect(float l, float t, float r, float b);
    void SetCalibrationStep(float step) { m_CalStep = step; }
    // Step and offsets back to 0; the next room composition prints the room's rectangle.
    void ResetCalibration();
    void PrintCalibration() const;
    bool IsCalibrationPrintPending() const { return m_CalPrint != 0; }

    // Developer-mode position bookmarks, kept in "\PositionBookMark.bmk" in the program's folder.
    static constexpr size_t kBookmarkRecordSize = 256;
    static constexpr size_t kBookmarkNameSize = 244;
    static constexpr size_t kMaxBookmarks = 4096;
    const std::string& BookmarkPath() const { return m_BookmarkPath; }
    void LoadBookmarks();
    void SaveBookmarks() const;
    // Reads the file's records into the table; false when it cannot be opened.
    bool ReadBookmarks(const std::string& path);
    bool WriteBookmarks(const std::string& path) const;
    bool AddBookmark(const std::string& name, const D3DXVECTOR3& position);
    bool DeleteBookmark(const std::string& name);
    // Teleports the local player there and reports the position to the server.
    bool GoToBookmark(const std::string& name);
    void ClearBookmarks() { m_Bookmarks.clear(); }
    const PositionBookmark* FindBookmark(const std::string& name) const;
    std::vector<std::string> ListBookmarks() const;
    const std::map<std::string, PositionBookmark>& GetBookmarks() const { return m_Bookmarks; }
    bool IsBookmarkSwitchOn() const { return m_BookmarkSwitch != 0; }
    // At most 243 bytes, cut before a split double-byte character.
    static std::string BookmarkName(const std::string& name);

    const std::string& GetRegionName() const { return m_RegionName; }
    const MinimapView& GetView() const { return m_View; }
    const std::vector<uint32_t>& GetCanvas() const { return m_Canvas; }
    const std::vector<uint32_t>& GetOverlay() const { return m_Overlay; }
    HalixTexture* GetCanvasTexture() const { return m_pCanvasTexture.get(); }
    HalixTexture* GetOverlayTexture() const { return m_pOverlayTexture.get(); }
    uint32_t GetPulse() const { return m_Pulse; }

private:
    void ComposeOutdoor(const D3DXVECTOR3& position);
    void ComposeRoom(int32_t areaCode, const D3DXVECTOR3& position);
    // corner 0 north-west, 1 south-west, 2 north-east, 3 south-east.
    void CopyTileQuarter(const MinimapTileEntry* tile, const MinimapView& view, int corner);
    void DrawPing(const MinimapBitmap& bitmap, const MinimapPing& ping);
    void Mask(std::vector<uint32_t>& texels) const;
    // Copies texels into the texture unless it already holds them (`uploaded`, emptied when the
    // texture is made), so an unchanged picture costs the device no new upload.
    void Upload(HalixTexture* texture, const std::vector<uint32_t>& texels, std::vector<uint32_t>& uploaded);
    MinimapBitmap Bitmap(std::vector<uint32_t>& texels) { return {texels.data(), kSize, kSize, kSize}; }

    inline static ZeravMapManager* s_pInstance = nullptr;

    std::vector<MinimapPing> m_TimedPings;
    std::vector<MinimapPing> m_OneShotPings;
    std::unique_ptr<HalixTexture> m_pCanvasTexture;
    std::unique_ptr<HalixTexture> m_pOverlayTexture;
    std::vector<uint32_t> m_Canvas;
    std::vector<uint32_t> m_Overlay;
    std::vector<uint32_t> m_CanvasUploaded, m_OverlayUploaded;
    MinimapView m_View;
    std::map<uint32_t, MinimapTileEntry> m_Tiles;
    float m_CalStep = 0;
    float m_CalL = 0, m_CalT = 0, m_CalR = 0, m_CalB = 0;
    uint8_t m_CalApply = 0;
    uint8_t m_CalPrint = 0;
    std::vector<MinimapRoomEntry> m_Rooms;
    std::map<std::string, PositionBookmark> m_Bookmarks;
    uint8_t m_BookmarkSwitch = 0;
    std::string m_BookmarkPath;
    uint8_t m_RoomMode = 0;
    int32_t m_RoomCode = -1;
    std::string m_RegionName;
    float m_Zoom = 1.0f;
    uint8_t m_LocalMode = 0;
    uint32_t m_Recompose = 0;
    uint32_t m_Pulse = 0;
    uint8_t m_DeviceLost = 0;
    std::string m_Folder;
    std::unique_ptr<MinimapImageSource> m_pSource;
};
