/*
 * Composes the minimap picture in CPU memory, from outdoor tiles or from one room image, and draws
 * pings into a second picture of the same size. Update drives both: the overlay is redrawn on each
 * call, the map only once per kRecomposeEvery calls, and Upload sends a picture to its texture
 * when it has changed. The composing methods record the world rectangle they show in m_View, and
 * pings, hit tests and clicks convert against that rectangle. The manager also keeps named
 * position bookmarks, which are read from and written to a file only in local mode.
 */
#include "windows/maps/ZeravMapManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/ByteReader.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "core/GemFileSystem.h"
#include "core/HalixID2.h"
#include "core/HalixResourceManager.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "platform/d3d9/D3D9.h"
#include "platform/win32/Crt.h"
#include "platform/win32/Paths.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixTexture.h"
#include "tables/CMinimapRegistDetailTable.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "windows/chat/SlashCommandSupport.h"
#include "windows/maps/MapTextures.h"
#include "world/CRegionAttrMap.h"
#include "world/PhysicsClass.h"

namespace {

// Truncation toward zero, refused for values an int cannot hold (NaN, infinities, far positions).
bool TruncInt(double v, int& out) {
    // Casting a double outside the int range is undefined behaviour, so the range is tested first,
    // and out keeps its old value on refusal. The lowest int itself is refused too.
    if (!std::isfinite(v) || v <= -2147483648.0 || v >= 2147483648.0) return false;
    out = static_cast<int>(v);
    return true;
}

// The image source used when the constructor gets none. It remembers a single locked texture, so
// each successful Lock needs its Unlock before the next Lock; a second Lock in between would lose
// track of the first surface.
class ResourceImages : public MinimapImageSource {
public:
    ResHandle Find(const std::string& path) override {
        HalixResourceManager* resources = HalixResourceManager::GetInstance();
        if (!resources) return ResHandle::Null();
        // Most of the 384 tile names have no image: ask the files first, so only real ones get a handle.
        std::string file = path;
        if (GemFileSystem::Get().GetFileSize(file) == 0) return ResHandle::Null();
        ResourceRequest request;
        request.path = path;
        request.kind = HalixTexture::kInterfaceKind;
        request.loadMode = 1;  // a DDS picture inside the .gtx
        return resources->FindHandle(request);
    }
    bool Lock(ResHandle handle, MinimapImage& image) override {
        HalixResourceManager* resources = HalixResourceManager::GetInstance();
        // Held (and loaded when it was not) while locked.
        HalixResource* held = resources ? resources->FindOrReloadResource(handle) : nullptr;
        auto* texture = dynamic_cast<HalixTexture*>(held);
        // FindOrReloadResource has taken a hold, so each failing path gives it back exactly once.
        // This line covers a resource that is not a HalixTexture; the block below covers a missing
        // one or one without a device texture.
        if (held && !texture) resources->ReleaseResource(handle);
        if (!texture || !texture->GetTexture()) {
            if (texture) resources->ReleaseResource(handle);
            ClientLogOnce("minimap.image.missing", "minimap: image %s is not loaded",
                          resources ? resources->GetResourceName(handle).c_str() : "");
            return false;
        }
        D3DSURFACE_DESC desc;
        if (texture->GetTexture()->GetLevelDesc(0, &desc) != D3D_OK || !texture->LockSurface(0)) {
            resources->ReleaseResource(handle);
            return false;
        }
        const D3DLOCKED_RECT& locked = texture->GetLockedRect();
        image.pixels = static_cast<const uint32_t*>(locked.pBits);
        image.width = static_cast<int>(desc.Width);
        image.height = static_cast<int>(desc.Height);
        // Direct3D gives the pitch in bytes, while the composers step in 32-bit pixels: 512 bytes
        // become 128.
        image.pitch = locked.Pitch / 4;
        image.format = static_cast<int>(desc.Format);
        // On success the surface stays locked and the resource held, because the caller reads
        // through image.pixels until Unlock. A pitch below the width would make rows overlap, so
        // it is refused.
        if (image.pixels && image.pitch >= image.width) {
            m_Locked = texture;
            return true;
        }
        texture->UnlockSurface(0);
        resources->ReleaseResource(handle);
        return false;
    }
    void Unlock(ResHandle handle) override {
        // Does nothing when no lock is open, so a stray call cannot release a hold that was not
        // taken.
        if (!m_Locked) return;
        m_Locked->UnlockSurface(0);
        m_Locked = nullptr;
        if (HalixResourceManager* resources = HalixResourceManager::GetInstance())
            resources->ReleaseResource(handle);
    }

private:
    HalixTexture* m_Locked = nullptr;
};

}  // namespace

// Clips to the bitmap, which is why the circle and outline code may pass coordinates beyond its
// edges. The pitch counts pixels, not bytes.
void PutPixel32(const MinimapBitmap& bitmap, int x, int y, uint32_t colour) {
    if (x >= 0 && x < bitmap.width && y >= 0 && y < bitmap.height)
        bitmap.bits[static_cast<size_t>(y) * static_cast<size_t>(bitmap.pitch) + static_cast<size_t>(x)] =
            colour;
}

void DrawCircle32(const MinimapBitmap& bitmap, int cx, int cy, int r, uint32_t colour) {
    // Eight-way symmetric with the step in y taken one round late.
    const int b = r > 5 ? r / 2 : 0;
    int x = 0, y = r, d = 0;
    for (;;) {
        PutPixel32(bitmap, cx - x, cy + y, colour);
        PutPixel32(bitmap, cx - x, cy - y, colour);
        PutPixel32(bitmap, cx + y, cy - x, colour);
        PutPixel32(bitmap, cx - y, cy - x, colour);
        // At x = 0 the mirrored points would fall on the four already written, so they are
        // skipped.
        if (x > 0) {
            PutPixel32(bitmap, cx + x, cy + y, colour);
            PutPixel32(bitmap, cx + x, cy - y, colour);
            PutPixel32(bitmap, cx - y, cy + x, colour);
            PutPixel32(bitmap, cx + y, cy + x, colour);
        }
        // d was chosen in the round before, hence the late step. With r = 3 the points (x, y) are
        // (0, 3) and (1, 3); then y drops to 2 while x reaches 2 and the loop ends.
        y += d;
        d = b + r * r - y * y - (x + 1) * (x + 1) < 0 ? -1 : 0;
        ++x;
        if (x >= y) break;
    }
    // The loop stops before plotting a point that lies exactly on the diagonal, such as (2, 2) for
    // r = 3. When x has already passed y, nothing is left to draw.
    if (x == y) {
        PutPixel32(bitmap, cx + x, cy + y, colour);
        PutPixel32(bitmap, cx - x, cy + y, colour);
        PutPixel32(bitmap, cx + x, cy - y, colour);
        PutPixel32(bitmap, cx - x, cy - y, colour);
    }
}

// Both ends are inclusive, so a caller must pass the last column and row, not one past them.
void DrawRectOutline32(const MinimapBitmap& bitmap, int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int x = x0; x <= x1; ++x) {
        PutPixel32(bitmap, x, y0, colour);
        PutPixel32(bitmap, x, y1, colour);
    }
    for (int y = y0; y <= y1; ++y) {
        PutPixel32(bitmap, x0, y, colour);
        PutPixel32(bitmap, x1, y, colour);
    }
}

// The order matters: the folder comes first because the tile, room and bookmark paths are built
// from it, and m_LocalMode must be known before LoadBookmarks. The newest manager becomes the
// shared instance.
ZeravMapManager::ZeravMapManager(std::unique_ptr<MinimapImageSource> source)
    : m_pSource(source ? std::move(source) : std::make_unique<ResourceImages>()) {
    s_pInstance = this;
    m_Folder = MapProgramFolder();
    m_BookmarkPath = m_Folder + "\\PositionBookMark.bmk";
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    m_LocalMode = variables && variables->GetFloat("LOCALMODE") != 0.0f ? 1 : 0;
    CreateCanvas();
    LoadTiles();
    LoadRoomImages(CMinimapRegistDetailTable((m_Folder + "\\data").c_str()));
    LoadBookmarks();
}

ZeravMapManager::~ZeravMapManager() {
    // DeleteBookmark changes only memory, so this is where a deletion reaches the file if no
    // bookmark was added after it.
    SaveBookmarks();
    ReleaseCanvas();
    // A newer manager may have taken over the instance pointer; it must not be cleared then.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Packs x into the high and z into the low 16 bits: (-1, 3) gives 0xFFFF0003. Without the mask a
// negative z would overwrite the x half. Values beyond 16 bits wrap onto other tiles, so FindTile
// checks the range first.
uint32_t ZeravMapManager::TileKey(int32_t x, int32_t z) {
    return (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(z) & 0xFFFFu);
}

// May be called again at any time: existing pictures and textures are kept and only missing ones
// are made.
void ZeravMapManager::CreateCanvas() {
    if (m_DeviceLost) return;
    const size_t texels = static_cast<size_t>(kSize) * kSize;
    if (m_Canvas.empty()) m_Canvas.assign(texels, 0);
    if (m_Overlay.empty()) m_Overlay.assign(texels, 0);
    // The textures only carry the CPU pictures to the device; without a device the pictures still compose.
    if (!HalixD3DDevice::Get()) return;
    for (auto* texture : {&m_pCanvasTexture, &m_pOverlayTexture}) {
        if (*texture) continue;
        auto made = std::make_unique<HalixTexture>();
        if (!made->CreateEmpty(kSize, kSize, 1)) {
            ClientLogOnce("minimap.texture", "minimap: no %dx%d texture from the device", kSize, kSize);
            // Both textures are dropped together because Update tries again only while the canvas
            // texture is missing; keeping that one would leave the overlay without a texture for
            // good.
            m_pCanvasTexture.reset();
            m_pOverlayTexture.reset();
            return;
        }
        *texture = std::move(made);
    }
    // Upload skips a picture equal to the last one sent. Forgetting what was sent forces a full
    // copy, otherwise a fresh texture would stay empty while the picture does not change.
    m_CanvasUploaded.clear();
    m_OverlayUploaded.clear();
    Upload(m_pCanvasTexture.get(), m_Canvas, m_CanvasUploaded);
    Upload(m_pOverlayTexture.get(), m_Overlay, m_OverlayUploaded);
}

void ZeravMapManager::ReleaseCanvas() {
    m_pCanvasTexture.reset();
    m_pOverlayTexture.reset();
    m_Canvas.clear();
    m_Overlay.clear();
    m_CanvasUploaded.clear();
    m_OverlayUploaded.clear();
}

// Sends a picture only when it differs from the copy kept in uploaded. When the lock fails or the
// pitch is too small, that copy is left alone, so the next call tries again.
void ZeravMapManager::Upload(HalixTexture* texture, const std::vector<uint32_t>& texels,
                             std::vector<uint32_t>& uploaded) {
    if (!texture || texels.size() != static_cast<size_t>(kSize) * kSize || texels == uploaded ||
        !texture->LockSurface(0))
        return;
    const D3DLOCKED_RECT& locked = texture->GetLockedRect();
    if (locked.pBits && locked.Pitch >= kSize * 4) {
        uploaded = texels;
        auto* row = static_cast<uint8_t*>(locked.pBits);
        // Copied row by row because the surface's pitch may be larger than the picture's row.
        for (int y = 0; y < kSize; ++y, row += locked.Pitch)
            std::memcpy(row, texels.data() + static_cast<size_t>(y) * kSize, kSize * sizeof(uint32_t));
    }
    texture->UnlockSurface(0);
}

void ZeravMapManager::LoadTiles() {
    const std::string folder = m_Folder + "\\World\\MiniMap\\";
    const ResHandle noImage = m_pSource->Find(win32::CrtToLower(folder + "MinimapNoImage.gtx"));
    // The whole grid is made before any image is registered, since RegisterTileImage fills only
    // entries that exist. Tiles without a picture of their own keep the placeholder and count as
    // loaded, so they are still composed.
    m_Tiles.clear();
    for (int z = 0; z <= 31; ++z) {
        for (int x = -4; x <= 31; ++x) {
            MinimapTileEntry& entry = m_Tiles[TileKey(x, z)];
            if (!noImage.IsNull()) {
                entry.texture = noImage;
                entry.loaded = 1;
            }
            entry.x0 = static_cast<float>(x) * kTileUnits;
            entry.x1 = static_cast<float>(x + 1) * kTileUnits;
            // World z grows upward on the map, so the top edge of tile z lies at z + 1.
            entry.zTop = static_cast<float>(z + 1) * kTileUnits;
            entry.zBottom = static_cast<float>(z) * kTileUnits;
        }
    }
    char name[64];
    auto reg = [&](int a, int b, int c) {
        std::snprintf(name, sizeof name, "MiniMap_%d-%d-%d.gtx", a, b, c);
        RegisterTileImage(a, b, c, name);
    };
    // The four loops ask for 160, 80, 64 and 80 names. Blocks 0 and -1 are not asked for b from 0
    // to 2, so their tiles there keep the placeholder.
    for (int a = 1; a <= 2; ++a)
        for (int b = 0; b <= 4; ++b)
            for (int c = 0; c < 16; ++c) reg(a, b, c);
    for (int b = 0; b <= 4; ++b)
        for (int c = 0; c < 16; ++c) reg(3, b, c);
    for (int a : {0, -1})
        for (int b = 3; b <= 4; ++b)
            for (int c = 0; c < 16; ++c) reg(a, b, c);
    for (int a = -1; a <= 3; ++a)
        for (int c = 0; c < 16; ++c) reg(a, 5, c);
}

// A block (a, b) covers 4 by 4 tiles, and c counts them from left to right, beginning with the top
// row. For a = 1, b = 2, c = 6 the column is 4 + 2 = 6 and the row is 8 + 3 - 1 = 10.
void ZeravMapManager::RegisterTileImage(int a, int b, int c, const std::string& name) {
    const int x = 4 * a + (c & 3);
    const int z = 4 * b + 3 - (c >> 2);
    auto found = m_Tiles.find(TileKey(x, z));
    if (found == m_Tiles.end()) return;
    MinimapTileEntry& entry = found->second;
    entry.fileName = win32::CrtToLower(m_Folder + "\\World\\MiniMap\\" + name);
    const ResHandle handle = m_pSource->Find(entry.fileName);
    // The entry keeps the placeholder and stays drawable when its own picture is missing.
    if (handle.IsNull()) return;
    entry.texture = handle;
    entry.loaded = 1;
}

const MinimapTileEntry* ZeravMapManager::FindTile(int32_t x, int32_t z) const {
    // Outside 16 bits the key would wrap: x = 65536 would find the tile of x = 0.
    if (x < -32768 || x > 32767 || z < -32768 || z > 32767) return nullptr;
    auto found = m_Tiles.find(TileKey(x, z));
    return found == m_Tiles.end() ? nullptr : &found->second;
}

void ZeravMapManager::LoadRoomImages(const CMinimapRegistDetailTable& table) {
    for (const auto& [code, record] : table.Entries()) {
        // The four values follow the first one in the record, and their bits are copied as floats
        // without conversion. The order is left, right, top, bottom, unlike SetCalibrationRect,
        // which takes left, top, right, bottom.
        float rect[4];
        for (int i = 0; i < 4; ++i)
            std::memcpy(&rect[i], &record.values[static_cast<size_t>(i) + 1], sizeof(float));
        AddRoomImage(code, record.text, rect[0], rect[1], rect[2], rect[3]);
    }
}

void ZeravMapManager::AddRoomImage(int32_t areaCode, const std::string& fileName, float l, float r, float t,
                                   float b) {
    // A rectangle without width or height, or not finite, would divide by zero when composed.
    if (!std::isfinite(l) || !std::isfinite(r) || !std::isfinite(t) || !std::isfinite(b) || !(r > l) ||
        !(t > b)) {
        ClientLog("minimap: room %d has an empty rectangle L(%f),T(%f),R(%f),B(%f); dropped", areaCode, l, t,
                  r, b);
        return;
    }
    MinimapRoomEntry entry;
    entry.fileName = win32::CrtToLower(m_Folder + "\\World\\MiniMap\\" + fileName);
    entry.texture = m_pSource->Find(entry.fileName);
    // A room whose image is not found is not stored, so FindRoom does not know it.
    if (entry.texture.IsNull()) return;
    entry.areaCode = areaCode;
    entry.L = l;
    entry.R = r;
    entry.T = t;
    entry.B = b;
    m_Rooms.push_back(std::move(entry));
}

// The first entry with the code wins. The pointer leads into m_Rooms, so a later AddRoomImage may
// invalidate it.
const MinimapRoomEntry* ZeravMapManager::FindRoom(int32_t areaCode) const {
    for (const MinimapRoomEntry& room : m_Rooms)
        if (room.areaCode == areaCode) return &room;
    return nullptr;
}

void ZeravMapManager::EnterRoom(int32_t areaCode) {
    // Leaving first means that an area without a room image ends in outdoor mode instead of
    // keeping the previous room.
    LeaveRoom();
    if (!HasRoom(areaCode)) return;
    m_RoomMode = 1;
    m_RoomCode = areaCode;
}

void ZeravMapManager::LeaveRoom() {
    m_RoomMode = 0;
    m_RoomCode = -1;
}

void ZeravMapManager::SetZoom(float zoom) {
    // std::clamp would pass NaN through, so any value that is not finite becomes 1.
    m_Zoom = std::isfinite(zoom) ? std::clamp(zoom, 1.0f, 2.0f) : 1.0f;
}

// Clears the pixels outside a centred circle. Zoom shrinks the circle and does not scale the
// picture: with a 128-pixel canvas the squared radius is 4096 at zoom 1 and 1024 at zoom 2, so the
// radius falls from 64 to 32 pixels.
void ZeravMapManager::Mask(std::vector<uint32_t>& texels) const {
    if (texels.size() != static_cast<size_t>(kSize) * kSize) return;
    const float zoom = std::clamp(m_Zoom, 1.0f, 2.0f);
    const int r2 =
        static_cast<int>(static_cast<float>(static_cast<int>(kSize * kSize * 0.25)) / (zoom * zoom));
    const int c = static_cast<int>((kSize - 1) * 0.5);
    for (int i = 0; i < kSize; ++i)
        for (int j = 0; j < kSize; ++j)
            if ((i - c) * (i - c) + (j - c) * (j - c) > r2) texels[static_cast<size_t>(i) * kSize + j] = 0;
}

void ZeravMapManager::Update(const D3DXVECTOR3& position) {
    if (!HasCanvas()) return;
    // The window may be built before the device: the textures follow once there is one.
    if (!m_pCanvasTexture && HalixD3DDevice::Get()) CreateCanvas();
    // Drawn before the map, so in a call that also recomposes, the pings are still placed with the
    // view of the previous composition.
    DrawOverlay();
    // The counter runs from 0 to kRecomposeEvery - 1 and the map is rebuilt at 1. With
    // kRecomposeEvery = 1 the counter would stay at 0 and the map would not be rebuilt at all.
    m_Recompose = (m_Recompose + 1) % kRecomposeEvery;
    if (m_Recompose != 1) return;
    // A position that is not finite leaves the last map standing; the check comes before the
    // canvas is cleared.
    if (!std::isfinite(position.x) || !std::isfinite(position.z)) return;
    // A composition that gives up early therefore shows an empty map, while m_View may still hold
    // the older rectangle.
    std::fill(m_Canvas.begin(), m_Canvas.end(), 0u);
    if (m_RoomMode) {
        if (m_RoomCode != -1) ComposeRoom(m_RoomCode, position);
    } else {
        ComposeOutdoor(position);
    }
    Mask(m_Canvas);
    Upload(m_pCanvasTexture.get(), m_Canvas, m_CanvasUploaded);
}

// Shows an area one tile wide and high with the player in the middle. Unless the player stands at
// a tile's centre, that area reaches into neighbouring tiles, so up to four tiles each supply one
// corner of the canvas.
void ZeravMapManager::ComposeOutdoor(const D3DXVECTOR3& p) {
    if (m_Tiles.empty()) return;
    m_RegionName.clear();
    if (CRegionAttrMap* regions = GetRegionAttrMap())
        if (const RegionEntry* region = regions->GetRegionAt(p.x, p.z)) m_RegionName = region->displayName;
    int tx = 0, tz = 0;
    if (!TruncInt(p.x / kTileUnits, tx) || !TruncInt(p.z / kTileUnits, tz)) return;
    const float lx = p.x - static_cast<float>(tx) * kTileUnits;
    const float lz = p.z - static_cast<float>(tz) * kTileUnits;
    const float half = kTileUnits / 2;
    // Which half of the tile the player stands in decides the neighbours: 0 is north-west, 1
    // south-west, 2 north-east, 3 south-east. At 5.25 by 7.75 tiles the offsets are 0.25 and 0.75,
    // giving quadrant 0 and the tiles (4, 8), (4, 7), (5, 8) and (5, 7).
    int quadrant = 0;
    if (lx < half)
        quadrant = lz < half ? 1 : 0;
    else
        quadrant = lz >= half ? 2 : 3;
    const MinimapTileEntry* centre = FindTile(tx, tz);
    if (!centre || !centre->loaded) return;
    const MinimapView view{p.x - half, p.x + half, p.z + half, p.z - half};
    // The tile offsets of corners NW, SW, NE, SE for each quadrant.
    static const int kPick[4][4][2] = {
        {{-1, 1}, {-1, 0}, {0, 1}, {0, 0}},
        {{-1, 0}, {-1, -1}, {0, 0}, {0, -1}},
        {{0, 1}, {0, 0}, {1, 1}, {1, 0}},
        {{0, 0}, {0, -1}, {1, 0}, {1, -1}},
    };
    for (int corner = 0; corner < 4; ++corner)
        CopyTileQuarter(FindTile(tx + kPick[quadrant][corner][0], tz + kPick[quadrant][corner][1]), view,
                        corner);
    m_View = view;
}

// Copies the part of one tile that falls into the view to its corner of the canvas. The view cuts
// a west tile at its left edge and an east tile at its right edge, and likewise north at the top
// and south at the bottom; the other edges stay at the tile's border.
void ZeravMapManager::CopyTileQuarter(const MinimapTileEntry* tile, const MinimapView& view, int corner) {
    if (!tile || !tile->loaded || m_Canvas.empty()) return;
    const float w = std::fabs(tile->x1 - tile->x0), h = std::fabs(tile->zTop - tile->zBottom);
    if (!(w > 0) || !(h > 0)) return;
    auto fx = [&](float v, int& out) { return TruncInt((v - tile->x0) / w * 127.0f + 0.5f, out); };
    auto fz = [&](float v, int& out) { return TruncInt((tile->zTop - v) / h * 127.0f + 0.5f, out); };
    // The literal 127 is the last pixel of a 128-pixel tile, so a change of kSize has to change
    // these lines too.
    int sx0 = 0, sx1 = 127, sy0 = 0, sy1 = 127;
    bool ok = true;
    if (corner == 0 || corner == 1)
        ok = ok && fx(view.x0, sx0);
    else
        ok = ok && fx(view.x1, sx1);
    if (corner == 0 || corner == 2)
        ok = ok && fz(view.zTop, sy0);
    else
        ok = ok && fz(view.zBottom, sy1);
    if (!ok) return;
    const int width = sx1 - sx0, height = sy1 - sy0;
    // East and south parts are shifted so that they join the others. With the view from 4.75 to
    // 5.75 tiles, the west tile is cut at trunc(0.75 * 127 + 0.5) = 95 and fills 32 columns from
    // 0; the east tile's 95 columns then start at 127 - 95 = 32.
    const int dx0 = corner < 2 ? 0 : 127 - sx1;
    const int dy0 = (corner == 0 || corner == 2) ? 0 : 127 - sy1;
    auto inside = [](int v) { return v >= 0 && v <= 127; };
    // An empty part is normal when the view only touches a neighbour. The bounds must hold before
    // the row copies below, which do no clipping of their own.
    if (width < 1 || height < 1 || !inside(sx0) || !inside(sx1) || !inside(sy0) || !inside(sy1) ||
        !inside(dx0) || !inside(dy0) || !inside(dx0 + width) || !inside(dy0 + height))
        return;
    MinimapImage image;
    if (!m_pSource->Lock(tile->texture, image)) return;
    // Rows are copied raw, so the picture must already have the canvas's size and pixel format;
    // any other picture leaves its corner empty.
    if (image.width == kSize && image.height == kSize && image.format == kCanvasFormat &&
        image.pitch >= kSize) {
        for (int k = 0; k < height; ++k)
            std::memcpy(&m_Canvas[static_cast<size_t>(dy0 + k) * kSize + static_cast<size_t>(dx0)],
                        image.pixels + static_cast<size_t>(sy0 + k) * static_cast<size_t>(image.pitch) + sx0,
                        static_cast<size_t>(width) * sizeof(uint32_t));
        if (m_LocalMode)
            DrawRectOutline32(Bitmap(m_Canvas), dx0, dy0, dx0 + width, dy0 + height, 0xFFFF0000u);
    }
    m_pSource->Unlock(tile->texture);
}

void ZeravMapManager::ComposeRoom(int32_t areaCode, const D3DXVECTOR3& p) {
    m_RegionName.clear();
    if (CRegionTable* table = GetRegionTable())
        if (const RoomEntry* room = table->GetRoom(static_cast<uint32_t>(areaCode)))
            m_RegionName = room->displayName;
    // Searched here and not through FindRoom because calibration may rewrite the entry.
    auto found = std::find_if(m_Rooms.begin(), m_Rooms.end(),
                              [&](const MinimapRoomEntry& r) { return r.areaCode == areaCode; });
    if (found == m_Rooms.end()) return;
    MinimapRoomEntry& room = *found;
    // With m_CalApply set the calibration values are absolute edges: they replace the room's
    // rectangle in memory and are zeroed, so that they are not added again as offsets below.
    // Without it they only shift the edges for this drawing.
    if (m_CalApply) {
        room.L = m_CalL;
        room.T = m_CalT;
        room.R = m_CalR;
        room.B = m_CalB;
        m_CalApply = 0;
        m_CalL = m_CalT = m_CalR = m_CalB = 0;
    }
    if (m_CalPrint) {
        char line[192];
        std::snprintf(line, sizeof line, "L(%f),T(%f),R(%f),B(%f)", room.L, room.T, room.R, room.B);
        Services().Chat().AddSystemMessage(line, 12);
        m_CalPrint = 0;
    }
    const float l = room.L + m_CalL, r = room.R + m_CalR, t = room.T + m_CalT, b = room.B + m_CalB;
    // The view spans a quarter of the room in each direction, so a 512-pixel image is shown at its
    // own resolution on a 128-pixel canvas.
    const float w = (r - l) / 4, h = (t - b) / 4;
    // Calibration can collapse the rectangle: refuse it before dividing.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        ClientLogOnce("minimap.room.rect", "minimap: room %d has an empty rectangle; not drawn", areaCode);
        return;
    }
    MinimapView v{p.x - w / 2, p.x + w / 2, p.z + h / 2, p.z - h / 2};
    // Near a wall the view is moved, not cut, so it keeps its size. In a room from 0 to 400 with
    // the player at 20, the view of -30 to 70 becomes 0 to 100.
    if (v.x0 < room.L) {
        v.x1 += room.L - v.x0;
        v.x0 = room.L;
    }
    if (v.x1 > room.R) {
        v.x0 -= v.x1 - room.R;
        v.x1 = room.R;
    }
    if (v.zBottom < room.B) {
        v.zTop += room.B - v.zBottom;
        v.zBottom = room.B;
    }
    if (v.zTop > room.T) {
        v.zBottom -= v.zTop - room.T;
        v.zTop = room.T;
    }
    // Set before the image is locked, so positions still convert for this room when its picture
    // cannot be had.
    m_View = v;
    MinimapImage image;
    if (!m_pSource->Lock(room.texture, image)) return;
    int sx0 = 0, sy0 = 0;
    // The view's top left corner is turned into an image pixel. A view starting at 100 of 400
    // units in a 512-pixel image begins at trunc(0.25 * 511) = 127.
    bool sound = image.format == kCanvasFormat && image.width >= 2 && image.height >= 2 &&
                 image.pitch >= image.width &&
                 TruncInt((v.x0 - l) / (4 * w) * static_cast<float>(image.width - 1), sx0) &&
                 TruncInt((t - v.zTop) / (4 * h) * static_cast<float>(image.height - 1), sy0);
    if (sound) {
        // Exactly kSize by kSize pixels are copied without scaling. A block that runs past the
        // right or bottom edge is pushed back inside, and an image smaller than the canvas then
        // gets a negative start and is refused: 100 rows would give 100 - 128 = -28.
        int sx1 = sx0 + kSize - 1, sy1 = sy0 + kSize - 1;
        if (sy1 > image.height - 1) {
            sy0 = image.height - kSize;
            sy1 = image.height - 1;
        }
        if (sx1 > image.width - 1) {
            sx0 -= sx1 - (image.width - 1);
            sx1 = image.width - 1;
        }
        sound = sx0 >= 0 && sy0 >= 0 && sx1 < image.width && sy1 < image.height;
        if (sound)
            for (int j = 0; j < kSize; ++j)
                std::memcpy(
                    &m_Canvas[static_cast<size_t>(j) * kSize],
                    image.pixels + static_cast<size_t>(sy0 + j) * static_cast<size_t>(image.pitch) + sx0,
                    kSize * sizeof(uint32_t));
    }
    if (!sound)
        ClientLogOnce("minimap.room.copy", "minimap: errormini (room %d image %dx%d does not cover the view)",
                      areaCode, image.width, image.height);
    m_pSource->Unlock(room.texture);
}

// Fails only when there is no view or the result does not fit an int. A point outside the view
// gives coordinates outside the canvas, which lets PutPixel32 draw the visible part of a ring near
// the edge.
bool ZeravMapManager::WorldToCanvas(const D3DXVECTOR3& p, int& px, int& py) const {
    const float w = m_View.x1 - m_View.x0, h = m_View.zTop - m_View.zBottom;
    if (!(w > 0) || !(h > 0)) return false;
    return TruncInt(static_cast<float>((p.x - m_View.x0) / w) * (kSize - 1), px) &&
           TruncInt(static_cast<float>((m_View.zTop - p.z) / h) * (kSize - 1), py);
}

bool ZeravMapManager::IsOnMinimap(const D3DXVECTOR3& p, int& px, int& py) const {
    // The left and bottom edges belong to the view, the right and top edges do not.
    if (!(m_View.x0 <= p.x && p.x < m_View.x1 && m_View.zBottom <= p.z && p.z < m_View.zTop)) return false;
    if (!WorldToCanvas(p, px, py)) return false;
    const int dx = px - kSize / 2, dy = py - kSize / 2;
    const float zoom = std::clamp(m_Zoom, 1.0f, 2.0f);
    // Evaluated from left to right, 128 / 2 * 128 / 2 is 4096, the square of 64. Zoom 2 leaves
    // 1024, so the hit circle shrinks along with the masked picture.
    return dx * dx + dy * dy <= static_cast<int>(static_cast<float>(kSize / 2 * kSize / 2) / (zoom * zoom));
}

bool ZeravMapManager::CanvasToWorld(int px, int py, D3DXVECTOR3& position) const {
    const float dx = static_cast<float>(px - kSize / 2), dy = static_cast<float>(py - kSize / 2);
    // 4032.25 is 63.5 squared, a circle that does not depend on zoom. The position is written only
    // once this test and the view test have passed.
    if (dx * dx + dy * dy > 4032.25f) return false;
    if (!(m_View.x1 > m_View.x0) || !(m_View.zTop > m_View.zBottom)) return false;
    position.x = m_View.x0 + (m_View.x1 - m_View.x0) * static_cast<float>(px) / kSize;
    // Canvas rows grow downward and world z upward, hence 127 - py. This is no exact inverse of
    // WorldToCanvas, which multiplies by kSize - 1: pixel 64 maps to the middle of the view, and
    // the middle maps back to pixel 63.
    position.z = m_View.zBottom + (m_View.zTop - m_View.zBottom) * static_cast<float>(127 - py) / kSize;
    position.y = 0;
    // A ping clicked on the map lies on the ground there.
    if (PhysicsClass* physics = PhysicsClass::GetInstance())
        physics->GetGroundHeight(HalixID2(), &position, nullptr, 100);
    return true;
}

int ZeravMapManager::AddPing(int32_t kind, const D3DXVECTOR3& position, const std::string& label,
                             float seconds) {
    MinimapPing ping;
    ping.kind = kind;
    ping.x = position.x;
    ping.y = position.y;
    ping.z = position.z;
    ping.label = label;
    ping.remaining = std::isfinite(seconds) ? seconds : 0.0f;
    // One-shot pings are added per frame by their owners; the cap keeps a flood from growing the list.
    constexpr size_t kMaxPings = 256;
    // Kinds 4 to 6 last for one overlay drawing and ignore their time; all others go to the list
    // that AgePings counts down.
    std::vector<MinimapPing>& list = (kind >= 4 && kind <= 6) ? m_OneShotPings : m_TimedPings;
    if (list.size() >= kMaxPings) {
        ClientLogOnce("minimap.pings", "minimap: more than %zu pings; the oldest gives way", kMaxPings);
        list.erase(list.begin());
    }
    list.push_back(std::move(ping));
    return 1;
}

// Only pings with time left are counted down. One added with zero or less is not aged and leaves
// the list only when the cap in AddPing pushes it out.
void ZeravMapManager::AgePings(float seconds) {
    if (!std::isfinite(seconds)) return;
    for (auto it = m_TimedPings.begin(); it != m_TimedPings.end();) {
        if (it->remaining > 0) {
            it->remaining -= seconds;
            if (it->remaining <= 0) {
                // erase returns the element that follows, so the iterator must not be advanced as
                // well.
                it = m_TimedPings.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void ZeravMapManager::DrawPing(const MinimapBitmap& bitmap, const MinimapPing& ping) {
    static const uint32_t kColours[4] = {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u, 0xFF00FFFFu};
    // Keeps the colour index kind - 3 within 0 to 3. Pings of other kinds are stored but not
    // drawn.
    if (ping.kind < 3 || ping.kind > 6) return;
    int px = 0, py = 0;
    if (!WorldToCanvas(D3DXVECTOR3(ping.x, ping.y, ping.z), px, py)) return;
    // The ring grows with m_Pulse and shrinks with zoom: pulse 20 gives radius 10 at zoom 1 and 5
    // at zoom 2.
    const int r = static_cast<int>(static_cast<float>(m_Pulse) / (m_Zoom * 2));
    // A 2 by 2 dot marks the spot: i & 1 is the column and i >> 1 the row.
    for (int i = 0; i < 4; ++i) PutPixel32(bitmap, px + (i & 1), py + (i >> 1), 0xFF00FFFFu);
    const uint32_t colour = kColours[ping.kind - 3];
    DrawCircle32(bitmap, px, py, r, colour);
    DrawCircle32(bitmap, px, py, r - 1, colour);
}

void ZeravMapManager::DrawOverlay() {
    // Runs from 1 to 20 and starts over, so the rings widen in a repeating cycle.
    m_Pulse = m_Pulse % 20 + 1;
    if (m_Overlay.empty()) return;
    std::fill(m_Overlay.begin(), m_Overlay.end(), 0u);
    const MinimapBitmap bitmap = Bitmap(m_Overlay);
    for (const MinimapPing& ping : m_TimedPings) DrawPing(bitmap, ping);
    for (const MinimapPing& ping : m_OneShotPings) DrawPing(bitmap, ping);
    // Whoever adds one-shot pings must add them again before each drawing, or they vanish from the
    // next overlay.
    m_OneShotPings.clear();
    Mask(m_Overlay);
    Upload(m_pOverlayTexture.get(), m_Overlay, m_OverlayUploaded);
}

// Moves the edges by multiples of m_CalStep; while the step is 0, as after ResetCalibration,
// nothing moves. ComposeRoom adds the sums to the room's rectangle at its next composition.
void ZeravMapManager::NudgeCalibration(float dl, float dt, float dr, float db) {
    m_CalL += dl * m_CalStep;
    m_CalT += dt * m_CalStep;
    m_CalR += dr * m_CalStep;
    m_CalB += db * m_CalStep;
}

// Stores absolute edges in the fields that otherwise hold offsets. They wait for the next room
// that ComposeRoom finds, which takes them over; outdoors nothing happens with them.
void ZeravMapManager::SetCalibrationRect(float l, float t, float r, float b) {
    m_CalL = l;
    m_CalT = t;
    m_CalR = r;
    m_CalB = b;
    m_CalApply = 1;
}

// Drops pending offsets but does not undo a rectangle already taken over by a room. The print flag
// makes ComposeRoom report the room's own edges, whereas PrintCalibration reports these fields at
// once.
void ZeravMapManager::ResetCalibration() {
    m_CalStep = 0;
    m_CalL = m_CalT = m_CalR = m_CalB = 0;
    m_CalPrint = 1;
}

void ZeravMapManager::PrintCalibration() const {
    char line[192];
    std::snprintf(line, sizeof line, "L(%f),T(%f),R(%f),B(%f)", m_CalL, m_CalT, m_CalR, m_CalB);
    Services().Chat().AddSystemMessage(line, 12);
}

// Brings a name to the form used as key, so adding, finding, deleting and reading agree on it. The
// text ends at the first zero byte and is cut to leave room for a terminator in the record.
std::string ZeravMapManager::BookmarkName(const std::string& name) {
    const std::string text = name.substr(0, name.find('\0'));
    const size_t limit = kBookmarkNameSize - 1;
    if (text.size() <= limit) return text;
    size_t end = 0;
    while (end < limit) {
        // A byte from 0x81 up is taken as the first half of a two-byte character. If its second
        // half would pass the limit, the whole character is dropped instead of being split.
        const size_t step = static_cast<uint8_t>(text[end]) >= 0x81 ? 2 : 1;
        if (end + step > limit) break;
        end += step;
    }
    return text.substr(0, end);
}

void ZeravMapManager::LoadBookmarks() {
    // With the switch off the file is neither read nor written, so an empty list cannot replace an
    // existing file on exit.
    m_BookmarkSwitch = m_LocalMode;
    if (m_BookmarkSwitch) ReadBookmarks(BookmarkPath());
}

void ZeravMapManager::SaveBookmarks() const {
    if (m_BookmarkSwitch) WriteBookmarks(BookmarkPath());
}

bool ZeravMapManager::ReadBookmarks(const std::string& path) {
    FILE* file = win32::OpenRegularFile(path);
    if (!file) return false;
    uint8_t head[4] = {};
    uint32_t count = 0;
    // A file shorter than the count leaves it at 0, so no record is read and the result is still
    // true. False means only that the file could not be opened.
    if (std::fread(head, 1, 4, file) == 4) count = ByteReader(head, 4).U32();
    // The count is the file's word only: records are read while the file holds them.
    if (count > kMaxBookmarks) {
        ClientLog("bookmarks: count %u above %zu; the first %zu are read", count, kMaxBookmarks,
                  kMaxBookmarks);
        count = kMaxBookmarks;
    }
    uint8_t record[kBookmarkRecordSize];
    for (uint32_t i = 0; i < count; ++i) {
        // A partial record is discarded and the ones before it are kept.
        if (std::fread(record, 1, sizeof record, file) != sizeof record) {
            ClientLog("bookmarks: file ends after %u of %u records", i, count);
            break;
        }
        ByteReader r(record, sizeof record);
        PositionBookmark mark;
        // The stored name may fill its field without a terminator, so strnlen bounds the search to
        // the field.
        mark.name =
            BookmarkName(std::string(reinterpret_cast<const char*>(record),
                                     strnlen(reinterpret_cast<const char*>(record), kBookmarkNameSize)));
        r.Seek(kBookmarkNameSize);
        mark.x = r.F32();
        mark.y = r.F32();
        mark.z = r.F32();
        if (!std::isfinite(mark.x) || !std::isfinite(mark.y) || !std::isfinite(mark.z)) {
            ClientLog("bookmarks: record %u has no finite position; dropped", i);
            continue;
        }
        m_Bookmarks.emplace(mark.name, std::move(mark));
    }
    std::fclose(file);
    return true;
}

// Writes the count and then records of fixed size: the name field followed by three floats, the
// layout ReadBookmarks expects. Opening with "wb" empties the old file first.
bool ZeravMapManager::WriteBookmarks(const std::string& path) const {
    FILE* file = win32::OpenFile(path, "wb");
    if (!file) return false;
    const uint32_t count = static_cast<uint32_t>(m_Bookmarks.size());
    bool ok = std::fwrite(&count, 4, 1, file) == 1;
    for (const auto& [name, mark] : m_Bookmarks) {
        // Zero-filled, so a short name is padded and the last byte of the name field stays a
        // terminator.
        uint8_t record[kBookmarkRecordSize] = {};
        std::memcpy(record, name.data(), std::min(name.size(), kBookmarkNameSize - 1));
        const float xyz[3] = {mark.x, mark.y, mark.z};
        std::memcpy(record + kBookmarkNameSize, xyz, sizeof xyz);
        // After a failed write the remaining records are skipped, but the file is still closed.
        ok = ok && std::fwrite(record, sizeof record, 1, file) == 1;
    }
    std::fclose(file);
    return ok;
}

bool ZeravMapManager::AddBookmark(const std::string& raw, const D3DXVECTOR3& position) {
    if (!m_BookmarkSwitch) return false;
    const std::string name = BookmarkName(raw);
    if (name.empty() || !std::isfinite(position.x) || !std::isfinite(position.y) ||
        !std::isfinite(position.z))
        return false;
    if (m_Bookmarks.count(name)) {
        DebugPrintf("Postion Book Mark : Already Exist!!!!");
        return false;
    }
    if (m_Bookmarks.size() >= kMaxBookmarks) return false;
    // True means the bookmark is in memory; the result of writing the file is not passed on.
    m_Bookmarks.emplace(name, PositionBookmark{name, position.x, position.y, position.z});
    WriteBookmarks(BookmarkPath());
    return true;
}

// The file keeps the entry until AddBookmark or the destructor writes it again.
bool ZeravMapManager::DeleteBookmark(const std::string& name) {
    if (!m_BookmarkSwitch) return false;
    if (m_Bookmarks.erase(BookmarkName(name)) == 0) {
        DebugPrintf("Postion Book Mark : No Key!!!!");
        return false;
    }
    return true;
}

// Does nothing without a canvas or a local player, even when the bookmark exists.
bool ZeravMapManager::GoToBookmark(const std::string& name) {
    const PositionBookmark* mark = FindBookmark(name);
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!mark || !HasCanvas() || !player) return false;
    player->TeleportTo(D3DXVECTOR3(mark->x, mark->y, mark->z));
    player->SendEntityReport(0x1207);
    return true;
}

// The result points into m_Bookmarks and must not be used after that bookmark is deleted. The name
// is shortened as in AddBookmark, so an overlong name finds the entry it was stored under.
const PositionBookmark* ZeravMapManager::FindBookmark(const std::string& name) const {
    if (!m_BookmarkSwitch) return nullptr;
    auto found = m_Bookmarks.find(BookmarkName(name));
    if (found == m_Bookmarks.end()) {
        DebugPrintf("Postion Book Mark : No Key!!!!");
        return nullptr;
    }
    return &found->second;
}

std::vector<std::string> ZeravMapManager::ListBookmarks() const {
    std::vector<std::string> lines;
    if (!m_BookmarkSwitch) return lines;
    for (const auto& [name, mark] : m_Bookmarks) {
        char tail[96];
        // A line looks like "[camp] - (1.00, 2.50, 3.00)". Only the coordinates go through the
        // fixed buffer, where snprintf cuts very long numbers; the name is joined as a string and
        // is not cut.
        std::snprintf(tail, sizeof tail, " - (%.2f, %.2f, %.2f)", mark.x, mark.y, mark.z);
        lines.push_back("[" + name + "]" + tail);
        DebugPrintf("%s\n", lines.back().c_str());
    }
    return lines;
}

bool TeleportToRandomSpot() {
    static constexpr float kSpots[7][2] = {
        {409767.125f, 914098.75f},     {441383.96875f, 865569.75f}, {419254.875f, 874880.1875f},
        {415436.71875f, 891409.625f},  {446954.375f, 925822.1875f}, {463185.96875f, 919995.5625f},
        {464767.71875f, 868663.5625f},
    };
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    // Refused with a message while GetOutOfCombatTime is below 30; at exactly 30 the jump is
    // allowed.
    if (player->GetOutOfCombatTime() < 30.0f) {
        SlashPrint(GameText(1905212), 12);
        return false;
    }
    // The divisor must match the number of rows in kSpots. Each row holds x and z, and the same
    // height serves all seven spots.
    const float* spot = kSpots[static_cast<unsigned>(std::rand()) % 7];
    player->TeleportTo(D3DXVECTOR3(spot[0], 6423.529296875f, spot[1]));
    player->SendEntityReport(0x1207);
    return true;
}
