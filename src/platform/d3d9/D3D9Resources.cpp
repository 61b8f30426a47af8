/*
 * CPU-side storage and bookkeeping for the Direct3D 9 buffers, textures and surfaces, plus pixel
 * conversion between their formats and 32-bit ARGB. The bytes live in system memory: a lock hands
 * out a pointer into them, while version counters and, for buffers, a dirty range record what has
 * changed. Destructors make no GL calls; they queue their GL names on a shared garbage list under
 * its lock. Default-pool resources also register with the device so that it can count and find
 * them. Sizes, pitches and lock offsets all derive from the format helpers at the top, so a new
 * format has to be added there first.
 */
#include <squish.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d9/D3D9.h"

// Bytes per pixel, or per 4x4 block for the DXT formats. Zero marks a format without a known size:
// pitches and image sizes computed from it are zero too, and D3D9DecodeToArgb refuses it.
UINT D3D9FormatBytes(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8:
        case D3DFMT_D32:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_R32F:
            return 4;
        case D3DFMT_R8G8B8:
            return 3;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
        case D3DFMT_A8L8:
        case D3DFMT_D16:
        case D3DFMT_D16_LOCKABLE:
            return 2;
        case D3DFMT_A8:
        case D3DFMT_L8:
            return 1;
        case D3DFMT_DXT1:
            return 8;
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
        case D3DFMT_DXT4:
        case D3DFMT_DXT5:
            return 16;
        default:
            return 0;
    }
}

bool D3D9IsCompressed(D3DFORMAT format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

// Compressed rows count blocks, rounded up so that a partial block still gets storage: DXT1 at
// width 10 gives (10 + 3) / 4 = 3 blocks of 8 bytes, a pitch of 24. Uncompressed rows are packed
// with no padding at the end.
UINT D3D9RowPitch(D3DFORMAT format, UINT width) {
    if (D3D9IsCompressed(format)) return std::max(1u, (width + 3) / 4) * D3D9FormatBytes(format);
    return width * D3D9FormatBytes(format);
}

// One compressed pitch spans four pixel rows, so the height is counted in blocks as well: DXT1 at
// 10x6 is 2 block rows of 24 bytes, 48 in all.
UINT D3D9ImageSize(D3DFORMAT format, UINT width, UINT height) {
    UINT rows = D3D9IsCompressed(format) ? std::max(1u, (height + 3) / 4) : height;
    return D3D9RowPitch(format, width) * rows;
}

namespace {

// Scales a channel of the given bit width to 0..255, adding half the divisor so that the division
// rounds to nearest. For 5 bits, 16 becomes (4080 + 15) / 31 = 132, and the top value 31 becomes
// exactly 255.
uint32_t Expand(uint32_t v, int bits) {
    uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Storage starts zeroed and holds the depth slices back to back, slicePitch bytes apart.
D3D9Image MakeImage(D3DFORMAT format, UINT width, UINT height, UINT depth = 1) {
    D3D9Image image;
    image.width = width;
    image.height = height;
    image.depth = depth;
    image.pitch = D3D9RowPitch(format, width);
    image.slicePitch = D3D9ImageSize(format, width, height);
    image.bytes.assign(static_cast<size_t>(image.slicePitch) * depth, 0);
    return image;
}

// Whole-texture levels: each halves until 1x1; 0 asks for the full chain.
UINT CountLevels(UINT width, UINT height, UINT depth, UINT levels) {
    // The count includes the base level and runs until the largest side reaches 1: 8x2x1 shrinks
    // to 4x1, 2x1 and 1x1, which makes 4 levels. A request beyond the full chain is cut to it.
    UINT full = 1;
    for (UINT w = width, h = height, d = depth; w > 1 || h > 1 || d > 1; ++full) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        d = std::max(1u, d / 2);
    }
    if (levels == 0 || levels > full) return full;
    return levels;
}

// Turns an image and an optional rectangle into a pitch and a pointer, for texture levels and
// stand-alone surfaces alike. It takes no mutex and keeps no count; that is left to the callers.
HRESULT LockImage(D3D9Image& image, D3DFORMAT format, D3DLOCKED_RECT* locked, const RECT* rect) {
    if (!locked) return D3DERR_INVALIDCALL;
    size_t offset = 0;
    if (rect) {
        // Right and bottom are exclusive and may equal the image size. Empty, inverted or outlying
        // rectangles are refused before an offset is computed from them.
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(image.width) ||
            rect->bottom > static_cast<LONG>(image.height) || rect->left >= rect->right ||
            rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        // Block formats are addressed by whole blocks, so the corner is rounded down to the block
        // that contains it. In a 16-wide DXT1 image (pitch 32), left 8 and top 4 give 1 * 32 + 2 *
        // 8 = byte 48.
        if (D3D9IsCompressed(format)) {
            offset = static_cast<size_t>(rect->top / 4) * image.pitch +
                     static_cast<size_t>(rect->left / 4) * D3D9FormatBytes(format);
        } else {
            offset = static_cast<size_t>(rect->top) * image.pitch +
                     static_cast<size_t>(rect->left) * D3D9FormatBytes(format);
        }
    }
    locked->Pitch = static_cast<int32_t>(image.pitch);
    locked->pBits = image.bytes.data() + offset;
    return D3D_OK;
}

}  // namespace

// Converts the first slice of an image to one 0xAARRGGBB value per pixel. On failure argb has
// already been resized and zeroed, so only the return value tells whether it holds a picture.
bool D3D9DecodeToArgb(D3DFORMAT format, const D3D9Image& image, std::vector<uint32_t>& argb) {
    const UINT w = image.width, h = image.height;
    argb.assign(static_cast<size_t>(w) * h, 0);
    if (D3D9IsCompressed(format)) {
        if (image.bytes.size() < D3D9ImageSize(format, w, h)) return false;
        // DXT2 and DXT4 share the block layouts of DXT3 and DXT5 and differ only in having
        // premultiplied colour, which is passed on as stored.
        int flags = squish::kDxt5;
        if (format == D3DFMT_DXT1) flags = squish::kDxt1;
        if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) flags = squish::kDxt3;
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        squish::DecompressImage(rgba.data(), static_cast<int>(w), static_cast<int>(h), image.bytes.data(),
                                flags);
        // squish writes its pixels as R, G, B, A bytes, so the channels are repacked with alpha on
        // top.
        for (size_t i = 0; i < argb.size(); ++i)
            argb[i] = Argb(rgba[i * 4 + 3], rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
        return true;
    }
    UINT bpp = D3D9FormatBytes(format);
    // Refusing a short buffer here is what lets the loops below read every row without further
    // checks.
    if (bpp == 0 || image.bytes.size() < static_cast<size_t>(image.pitch) * h) return false;
    for (UINT y = 0; y < h; ++y) {
        const uint8_t* row = image.bytes.data() + static_cast<size_t>(y) * image.pitch;
        uint32_t* out = argb.data() + static_cast<size_t>(y) * w;
        for (UINT x = 0; x < w; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * bpp;
            // Pixels are little-endian in memory and are assembled byte by byte. Which bytes are
            // read depends on the pixel size, so the last pixel of a narrow format does not reach
            // past the end of the data. The top byte is widened before its shift, since shifting
            // an int by 24 could overflow.
            uint32_t v16 = bpp >= 2 ? static_cast<uint32_t>(p[0] | (p[1] << 8)) : p[0];
            uint32_t v32 = bpp == 4 ? static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
                                          (static_cast<uint32_t>(p[3]) << 24)
                                    : 0;
            switch (format) {
                case D3DFMT_A8R8G8B8:
                    out[x] = v32;
                    break;
                case D3DFMT_X8R8G8B8:
                    out[x] = v32 | 0xFF000000u;
                    break;
                case D3DFMT_A8B8G8R8:
                    // Format names list the channels from the high byte down, so in memory this
                    // one runs R, G, B, A and p[0] is red.
                    out[x] = Argb(p[3], p[0], p[1], p[2]);
                    break;
                case D3DFMT_X8B8G8R8:
                    out[x] = Argb(0xFF, p[0], p[1], p[2]);
                    break;
                case D3DFMT_R8G8B8:
                    out[x] = Argb(0xFF, p[2], p[1], p[0]);
                    break;
                case D3DFMT_R5G6B5:
                    // Green has six bits and the others five: 0xF800 decodes to 0xFFFF0000, opaque
                    // red.
                    out[x] =
                        Argb(0xFF, Expand(v16 >> 11, 5), Expand((v16 >> 5) & 63, 6), Expand(v16 & 31, 5));
                    break;
                case D3DFMT_X1R5G5B5:
                case D3DFMT_A1R5G5B5:
                    // The single alpha bit becomes 0 or 255, and the X variant ignores it: 0x7C00
                    // is 0x00FF0000 as A1R5G5B5 but 0xFFFF0000 as X1R5G5B5.
                    out[x] =
                        Argb(format == D3DFMT_X1R5G5B5 || (v16 & 0x8000) ? 0xFF : 0,
                             Expand((v16 >> 10) & 31, 5), Expand((v16 >> 5) & 31, 5), Expand(v16 & 31, 5));
                    break;
                case D3DFMT_A4R4G4B4:
                case D3DFMT_X4R4G4B4:
                    out[x] =
                        Argb(format == D3DFMT_X4R4G4B4 ? 0xFF : Expand(v16 >> 12, 4),
                             Expand((v16 >> 8) & 15, 4), Expand((v16 >> 4) & 15, 4), Expand(v16 & 15, 4));
                    break;
                case D3DFMT_A8:
                    out[x] = Argb(p[0], 0, 0, 0);
                    break;
                case D3DFMT_L8:
                    out[x] = Argb(0xFF, p[0], p[0], p[0]);
                    break;
                case D3DFMT_A8L8:
                    out[x] = Argb(p[1], p[0], p[0], p[0]);
                    break;
                default:
                    // Formats that have a size but no colour conversion, such as the depth formats
                    // and R32F, leave here on their first pixel.
                    return false;
            }
        }
    }
    return true;
}

// A resource made without a device has no garbage list, and its destructors then queue nothing.
IDirect3DResource9::IDirect3DResource9(IDirect3DDevice9* device, D3DPOOL pool, DWORD usage,
                                       bool countForReset)
    : m_Garbage(device ? device->Garbage() : nullptr), m_Pool(pool), m_Usage(usage) {
    // Direct3D wants default-pool resources gone before a Reset, so they are counted and listed
    // with the device. With countForReset false neither pointer is set, and the resource stays out
    // of both.
    if (device && pool == D3DPOOL_DEFAULT && countForReset) {
        m_DefaultPoolCount = device->DefaultPoolCount();
        ++*m_DefaultPoolCount;
        m_Live = device->LiveDefaultPool();
        std::lock_guard lock(m_Live->lock);
        m_Live->resources.push_back(this);
    }
}

IDirect3DResource9::~IDirect3DResource9() {
    // Undoes just what the constructor registered, going through the saved pointers and not
    // through the device. Both are null for a resource that was not counted.
    if (m_DefaultPoolCount) --*m_DefaultPoolCount;
    if (m_Live) {
        std::lock_guard lock(m_Live->lock);
        std::erase(m_Live->resources, this);
    }
}

// A managed write-only buffer is filled by its creator before any draw (its contents are undefined
// until then), so it is not zeroed first: model loads would write every vertex twice.
D3D9Buffer::D3D9Buffer(IDirect3DDevice9* device, UINT size, DWORD usage, D3DPOOL pool)
    : IDirect3DResource9(device, pool, usage), m_DirtyEnd(size) {
    const bool filledByCreator = pool == D3DPOOL_MANAGED && (usage & D3DUSAGE_WRITEONLY);
    // The trailing parentheses zero the array. The other form leaves the bytes indeterminate, so
    // such a buffer must be written before it is read.
    m_Data.bytes.reset(filledByCreator ? new uint8_t[size] : new uint8_t[size]());
    m_Data.count = size;
}

D3D9Buffer::~D3D9Buffer() {
    // GL calls belong to the thread that created the device, so the name is only queued here for
    // later deletion. A zero name means there is no GL buffer to free.
    if (m_GLName && m_Garbage) {
        std::lock_guard lock(m_Garbage->lock);
        m_Garbage->buffers.push_back(m_GLName);
    }
}

// Returns a pointer straight into the system copy. Nothing is copied back at Unlock, so the
// version and dirty range are settled here, before the caller has written a byte.
HRESULT D3D9Buffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    if (!data) return D3DERR_INVALIDCALL;
    *data = nullptr;
    std::lock_guard lock(m_Lock);
    // Offset 0 with size 0 is Direct3D's way of asking for the whole buffer.
    if (offset == 0 && size == 0) size = static_cast<UINT>(m_Data.size());
    // The offset is tested first so that the subtraction cannot wrap; adding offset and size in 32
    // bits could overflow and let a bad range through.
    if (offset > m_Data.size() || size > m_Data.size() - offset) return D3DERR_INVALIDCALL;
    ++m_LockCount;
    m_LastLockFlags = flags;
    m_LastLockOffset = offset;
    // Read-only locks are counted like the others but leave the version and dirty range alone, so
    // they cause no upload.
    if (!(flags & D3DLOCK_READONLY)) {
        ++m_WriteVersion;
        // A discard may hand the driver a fresh store: the GL side orphans on the next upload.
        if (flags & D3DLOCK_DISCARD) m_Orphan = true;
        // Begin at or past end means nothing is dirty, so the range starts afresh. Otherwise it
        // grows into one span: writes to 64..128 and then 256..320 leave 64..320 dirty, gap
        // included.
        if (m_DirtyBegin >= m_DirtyEnd) {
            m_DirtyBegin = offset;
            m_DirtyEnd = static_cast<size_t>(offset) + size;
        } else {
            m_DirtyBegin = std::min<size_t>(m_DirtyBegin, offset);
            m_DirtyEnd = std::max<size_t>(m_DirtyEnd, static_cast<size_t>(offset) + size);
        }
    }
    *data = m_Data.data() + offset;
    return D3D_OK;
}

// Finds the largest of count indices from start, or 0 when count is 0. The range is not checked
// here, so the caller must keep it inside the buffer.
uint32_t D3D9Buffer::MaxIndex(UINT start, UINT count, UINT indexSize) {
    std::lock_guard lock(m_Lock);
    auto& c = m_MaxIndexCache;
    // The cache holds one range at one write version. While a lock is held the bytes can change
    // without the version moving, so the indices are scanned again.
    if (c.version == m_WriteVersion && c.start == start && c.count == count && m_LockCount == 0) return c.max;
    // One loop per index size, each simple enough to vectorise: big batches are scanned every draw.
    uint32_t max = 0;
    const uint8_t* p = m_Data.data() + static_cast<size_t>(start) * indexSize;
    if (indexSize == 4) {
        for (UINT i = 0; i < count; ++i) {
            uint32_t v;
            // memcpy reads the value without assuming alignment or breaking the aliasing rules.
            std::memcpy(&v, p + static_cast<size_t>(i) * 4, 4);
            max = std::max(max, v);
        }
    } else {
        uint16_t max16 = 0;
        for (UINT i = 0; i < count; ++i) {
            uint16_t v;
            std::memcpy(&v, p + static_cast<size_t>(i) * 2, 2);
            max16 = std::max(max16, v);
        }
        max = max16;
    }
    c = {m_WriteVersion, start, count, max};
    return max;
}

// Locks nest: each Unlock takes back one Lock, and one too many is refused before the unsigned
// count could wrap. The dirty range stays as it is.
HRESULT D3D9Buffer::Unlock() {
    std::lock_guard lock(m_Lock);
    if (m_LockCount == 0) return D3DERR_INVALIDCALL;
    --m_LockCount;
    return D3D_OK;
}

IDirect3DVertexBuffer9::IDirect3DVertexBuffer9(IDirect3DDevice9* device, UINT size, DWORD usage, DWORD fvf,
                                               D3DPOOL pool)
    : D3D9Buffer(device, size, usage, pool), m_FVF(fvf) {}

HRESULT IDirect3DVertexBuffer9::GetDesc(D3DVERTEXBUFFER_DESC* desc) const {
    if (!desc) return D3DERR_INVALIDCALL;
    desc->Format = D3DFMT_VERTEXDATA;
    desc->Type = D3DRTYPE_VERTEXBUFFER;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->Size = Size();
    desc->FVF = m_FVF;
    return D3D_OK;
}

IDirect3DIndexBuffer9::IDirect3DIndexBuffer9(IDirect3DDevice9* device, UINT size, DWORD usage,
                                             D3DFORMAT format, D3DPOOL pool)
    : D3D9Buffer(device, size, usage, pool), m_Format(format) {}

HRESULT IDirect3DIndexBuffer9::GetDesc(D3DINDEXBUFFER_DESC* desc) const {
    if (!desc) return D3DERR_INVALIDCALL;
    desc->Format = m_Format;
    desc->Type = D3DRTYPE_INDEXBUFFER;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->Size = Size();
    return D3D_OK;
}

IDirect3DBaseTexture9::IDirect3DBaseTexture9(IDirect3DDevice9* device, D3DFORMAT format, UINT levels,
                                             DWORD usage, D3DPOOL pool)
    : IDirect3DResource9(device, pool, usage), m_Format(format), m_LevelCount(levels) {}

IDirect3DBaseTexture9::~IDirect3DBaseTexture9() {
    if (m_GLName && m_Garbage) {
        std::lock_guard lock(m_Garbage->lock);
        m_Garbage->textures.push_back(m_GLName);
    }
}

// Only managed textures have a settable LOD; for the others the call just reports the current one.
// The value is clamped to the last level, so asking for 9 on a 4-level texture stores 3, and the
// previous value is returned.
DWORD IDirect3DBaseTexture9::SetLOD(DWORD lod) {
    if (m_Pool != D3DPOOL_MANAGED) return m_LOD.load();
    return m_LOD.exchange(std::min<DWORD>(lod, m_LevelCount ? m_LevelCount - 1 : 0));
}

// Shared end of the texture unlocks. It takes m_Lock itself, so callers come here without holding
// it. The version moves now and not at lock time because the pixels are complete only now.
HRESULT IDirect3DBaseTexture9::NoteUnlocked() {
    std::lock_guard lock(m_Lock);
    if (m_LockCount > 0) --m_LockCount;
    ++m_Version;
    return D3D_OK;
}

IDirect3DTexture9::IDirect3DTexture9(IDirect3DDevice9* device, UINT width, UINT height, UINT levels,
                                     DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : IDirect3DBaseTexture9(device, format, CountLevels(width, height, 1, levels), usage, pool) {
    // m_LevelCount was already resolved by CountLevels in the base initialiser. A side that
    // reaches 1 stays there while the other goes on halving: 16x4, 8x2, 4x1, 2x1, 1x1.
    UINT w = width, h = height;
    for (UINT i = 0; i < m_LevelCount; ++i) {
        m_Levels.push_back(MakeImage(format, w, h));
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
}

IDirect3DTexture9::~IDirect3DTexture9() {
    // The framebuffer has its own GL name beside the texture's, which the base destructor queues
    // afterwards.
    if (m_GLFramebuffer && m_Garbage) {
        std::lock_guard lock(m_Garbage->lock);
        m_Garbage->framebuffers.push_back(m_GLFramebuffer);
    }
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const {
    if (!desc || level >= m_Levels.size()) return D3DERR_INVALIDCALL;
    desc->Format = m_Format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->Width = m_Levels[level].width;
    desc->Height = m_Levels[level].height;
    return D3D_OK;
}

// Each call makes a new surface object, even for the same level. It holds a reference on this
// texture, so the texture lives on until the surface is released.
HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (!surface || level >= m_Levels.size()) return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface9(nullptr, this, level);
    return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD /*flags*/) {
    if (level >= m_Levels.size()) return D3DERR_INVALIDCALL;
    // The mutex covers both the lookup and the bookkeeping, and NoteLockedLocked relies on it
    // being held. A refused lock is not noted and needs no unlock.
    std::lock_guard lock(m_Lock);
    HRESULT hr = LockImage(m_Levels[level], m_Format, locked, rect);
    if (hr == D3D_OK) NoteLockedLocked();
    return hr;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level) {
    if (level >= m_Levels.size()) return D3DERR_INVALIDCALL;
    return NoteUnlocked();
}

IDirect3DCubeTexture9::IDirect3DCubeTexture9(IDirect3DDevice9* device, UINT edge, UINT levels, DWORD usage,
                                             D3DFORMAT format, D3DPOOL pool)
    : IDirect3DBaseTexture9(device, format, CountLevels(edge, edge, 1, levels), usage, pool) {
    // Faces are stored one after another, each with its full mip chain, so an image sits at face *
    // m_LevelCount + level. With 4 levels, face 2 level 1 is entry 9.
    for (int face = 0; face < 6; ++face) {
        UINT e = edge;
        for (UINT i = 0; i < m_LevelCount; ++i) {
            m_Faces.push_back(MakeImage(format, e, e));
            e = std::max(1u, e / 2);
        }
    }
}

HRESULT IDirect3DCubeTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const {
    if (!desc || level >= m_LevelCount) return D3DERR_INVALIDCALL;
    desc->Format = m_Format;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    // All faces share one edge length, so the entry of face 0 answers for the whole cube.
    desc->Width = desc->Height = m_Faces[level].width;
    return D3D_OK;
}

HRESULT IDirect3DCubeTexture9::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked,
                                        const RECT* rect, DWORD /*flags*/) {
    // The level is tested against the chain length and not the vector size, because a level too
    // high would land in the next face.
    if (face > 5 || level >= m_LevelCount) return D3DERR_INVALIDCALL;
    std::lock_guard lock(m_Lock);
    HRESULT hr = LockImage(m_Faces[face * m_LevelCount + level], m_Format, locked, rect);
    if (hr == D3D_OK) NoteLockedLocked();
    return hr;
}

HRESULT IDirect3DCubeTexture9::UnlockRect(D3DCUBEMAP_FACES face, UINT level) {
    if (face > 5 || level >= m_LevelCount) return D3DERR_INVALIDCALL;
    return NoteUnlocked();
}

IDirect3DVolumeTexture9::IDirect3DVolumeTexture9(IDirect3DDevice9* device, UINT width, UINT height,
                                                 UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                                 D3DPOOL pool)
    : IDirect3DBaseTexture9(device, format, CountLevels(width, height, depth, levels), usage, pool) {
    // Depth halves along with width and height, so the slice count shrinks from level to level
    // too.
    UINT w = width, h = height, d = depth;
    for (UINT i = 0; i < m_LevelCount; ++i) {
        m_Levels.push_back(MakeImage(format, w, h, d));
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        d = std::max(1u, d / 2);
    }
}

HRESULT IDirect3DVolumeTexture9::LockBox(UINT level, D3DLOCKED_BOX* locked, const void* box,
                                         DWORD /*flags*/) {
    // Only whole levels can be locked; a sub-box is refused. Slice z starts at z * SlicePitch from
    // pBits.
    if (!locked || box || level >= m_Levels.size()) return D3DERR_INVALIDCALL;
    std::lock_guard lock(m_Lock);
    locked->RowPitch = static_cast<int32_t>(m_Levels[level].pitch);
    locked->SlicePitch = static_cast<int32_t>(m_Levels[level].slicePitch);
    locked->pBits = m_Levels[level].bytes.data();
    NoteLockedLocked();
    return D3D_OK;
}

HRESULT IDirect3DVolumeTexture9::UnlockBox(UINT level) {
    if (level >= m_Levels.size()) return D3DERR_INVALIDCALL;
    return NoteUnlocked();
}

// A view of one texture level, with no pixels of its own. Passing no device to the base keeps the
// view out of the default-pool count, where the texture is already entered if it belongs there.
IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9* /*device*/, IDirect3DTexture9* texture, UINT level)
    : IDirect3DResource9(nullptr, texture->GetPool(), texture->GetUsage()),
      m_Texture(texture),
      m_Level(level),
      m_Format(texture->GetFormat()) {
    texture->AddRef();
}

// A stand-alone surface with its own storage, such as a target or an off-screen image that no
// texture backs.
IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format,
                                     DWORD usage, D3DPOOL pool, bool countForReset)
    : IDirect3DResource9(device, pool, usage, countForReset),
      m_Own(MakeImage(format, width, height)),
      m_Format(format) {}

IDirect3DSurface9::~IDirect3DSurface9() {
    // Gives back the reference taken by the view constructor, which may destroy the texture.
    if (m_Texture) m_Texture->Release();
    if (m_GLRenderbuffer && m_Garbage) {
        std::lock_guard lock(m_Garbage->lock);
        m_Garbage->renderbuffers.push_back(m_GLRenderbuffer);
    }
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc) const {
    if (!desc) return D3DERR_INVALIDCALL;
    // m_Own is filled only for stand-alone surfaces, so a view has to ask its texture for the
    // size.
    if (m_Texture) return m_Texture->GetLevelDesc(m_Level, desc);
    desc->Format = m_Format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->Width = m_Own.width;
    desc->Height = m_Own.height;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    // Going through the texture keeps its lock count and version right, so changes made through
    // the view are noticed like direct ones.
    if (m_Texture) return m_Texture->LockRect(m_Level, locked, rect, flags);
    return LockImage(m_Own, m_Format, locked, rect);
}

HRESULT IDirect3DSurface9::UnlockRect() {
    if (m_Texture) return m_Texture->UnlockRect(m_Level);
    // Locking a stand-alone surface records nothing, so there is nothing to undo.
    return D3D_OK;
}

// The reverse of D3D9DecodeToArgb for the 32-bit ARGB and DXT formats only. For other formats it
// returns false after image has been resized and zeroed; too few source pixels are caught before
// image is touched.
bool D3D9EncodeFromArgb(D3DFORMAT format, const std::vector<uint32_t>& argb, UINT width, UINT height,
                        D3D9Image& image) {
    if (argb.size() < static_cast<size_t>(width) * height) return false;
    image.width = width;
    image.height = height;
    image.depth = 1;
    image.pitch = D3D9RowPitch(format, width);
    image.slicePitch = D3D9ImageSize(format, width, height);
    image.bytes.assign(image.slicePitch, 0);
    // On a little-endian machine the packed values already have this byte layout, so whole rows
    // are copied. For X8R8G8B8 the alpha byte goes along unchanged.
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
        for (UINT y = 0; y < height; ++y)
            std::memcpy(image.bytes.data() + static_cast<size_t>(y) * image.pitch,
                        argb.data() + static_cast<size_t>(y) * width, static_cast<size_t>(width) * 4);
        return true;
    }
    if (!D3D9IsCompressed(format)) return false;
    int flags = squish::kDxt5;
    if (format == D3DFMT_DXT1) flags = squish::kDxt1;
    if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) flags = squish::kDxt3;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        const uint32_t p = argb[i];
        // squish expects R, G, B, A byte order: 0x80FF4020 is stored as FF, 40, 20, 80.
        rgba[i * 4] = static_cast<uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(p);
        rgba[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
    // Range fit is squish's quick colour search and gives up some quality for speed. The output
    // was sized in whole blocks above, which leaves room for partial blocks at the edges.
    squish::CompressImage(rgba.data(), static_cast<int>(width), static_cast<int>(height), image.bytes.data(),
                          flags | squish::kColourRangeFit);
    return true;
}
