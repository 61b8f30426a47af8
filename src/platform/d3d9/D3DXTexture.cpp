/*
 * Loads pictures into textures, and saves, copies and filters texture levels through 32-bit ARGB
 * pixels. A load from a path reads the whole file under the shared byte limit, then checks the
 * size claimed in the header before decoding pixels. A DDS can keep its own pixel format and mip
 * levels, while a picture in another format is decoded by stb_image and given levels by box
 * filtering. Cube and volume textures come from DDS only and are copied level by level without
 * conversion. Saving writes the same 128-byte header layout that the parser reads, so the two must
 * change together.
 */
#include "platform/d3d9/D3DXTexture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/win32/ByteReader.h"
#include "platform/win32/Paths.h"

namespace {

// The four letters read as a little-endian integer, so the first letter, 0x44, is the lowest byte.
constexpr uint32_t kDdsMagic = 0x20534444;  // "DDS "
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
// Marks a picture that holds alpha alone, whereas DDPF_ALPHAPIXELS says that a colour or luminance
// format also carries alpha.
constexpr uint32_t DDPF_ALPHA = 0x2;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;
constexpr uint64_t kDefaultTextureByteLimit = uint64_t{256} << 20;

// One limit serves two checks: the length of a file in ReadPictureFile and the decoded size of a
// picture in CheckPictureClaim. It is atomic so that it can be changed while another thread loads.
std::atomic<uint64_t> g_D3DXTextureByteLimit{kDefaultTextureByteLimit};
// Far beyond the best compression of any picture format (a one-bit PNG reaches about 8,300).
constexpr uint64_t kMaxPixelsPerFileByte = 65536;

// Refuses a picture claiming a size the device cannot hold (INVALIDCALL) or more decoded bytes
// than the limit (OUTOFVIDEOMEMORY), from its header alone.
HRESULT CheckPictureClaim(IDirect3DDevice9* device, D3DRESOURCETYPE type, UINT width, UINT height, UINT depth,
                          UINT faces) {
    // A zero side is a fault of the file, so it is reported as bad data and not as a size the
    // device refuses.
    if (width == 0 || height == 0 || depth == 0) return D3DXERR_INVALIDDATA;
    D3DCAPS9 caps{};
    device->GetDeviceCaps(&caps);
    // Volumes have one limit for all three sides. Cube faces take the other branch and are held to
    // the 2D texture limits.
    if (type == D3DRTYPE_VOLUMETEXTURE) {
        if (width > caps.MaxVolumeExtent || height > caps.MaxVolumeExtent || depth > caps.MaxVolumeExtent)
            return D3DERR_INVALIDCALL;
    } else if (width > caps.MaxTextureWidth || height > caps.MaxTextureHeight) {
        return D3DERR_INVALIDCALL;
    }
    // Counts the top level at four bytes a pixel, whatever the stored format. Widening the first
    // factor keeps the product in 64 bits: a 16384 cube needs 6,442,450,944 bytes, which would
    // wrap in 32. With the default limit of 268,435,456 bytes an 8192 by 8192 picture just passes,
    // since only a larger total is refused, while a 4096 cube at 402,653,184 is turned away.
    uint64_t bytes = uint64_t{width} * height * depth * faces * 4;
    if (bytes > g_D3DXTextureByteLimit.load()) return D3DERR_OUTOFVIDEOMEMORY;
    return D3D_OK;
}

// Parses the header and checks its claim; images are read only when it passes.
HRESULT ParseCheckedDds(IDirect3DDevice9* device, const void* data, size_t size, D3D9DdsImage& dds) {
    if (!D3D9ParseDdsHeader(data, size, dds)) return D3DXERR_INVALIDDATA;
    HRESULT hr = CheckPictureClaim(device, dds.type, dds.width, dds.height, dds.depth, dds.faces);
    if (hr != D3D_OK) return hr;
    // The full parse reads the header again and starts from a fresh image, so nothing is carried
    // over from the first pass.
    return D3D9ParseDds(data, size, dds) ? D3D_OK : D3DXERR_INVALIDDATA;
}

// Matches the exact bit count and channel masks of a DDS header to a format, or returns
// D3DFMT_UNKNOWN. A layout that differs in one mask is not approximated.
D3DFORMAT FormatFromMasks(uint32_t flags, uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // The alpha mask counts only when the flag announces it. A 32-bit header with mask 0xFF000000
    // but without DDPF_ALPHAPIXELS therefore becomes X8R8G8B8 and not A8R8G8B8.
    if (!(flags & DDPF_ALPHAPIXELS)) a = 0;
    if (flags & DDPF_RGB) {
        if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF)
            return a ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        if (bits == 32 && r == 0xFF && g == 0xFF00 && b == 0xFF0000)
            return a ? D3DFMT_A8B8G8R8 : D3DFMT_X8B8G8R8;
        if (bits == 24 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return D3DFMT_R8G8B8;
        if (bits == 16 && r == 0xF800 && g == 0x7E0 && b == 0x1F) return D3DFMT_R5G6B5;
        if (bits == 16 && r == 0x7C00 && g == 0x3E0 && b == 0x1F)
            return a ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
        if (bits == 16 && r == 0xF00 && g == 0xF0 && b == 0xF) return a ? D3DFMT_A4R4G4B4 : D3DFMT_X4R4G4B4;
        return D3DFMT_UNKNOWN;
    }
    if (flags & DDPF_LUMINANCE) {
        if (bits == 8) return D3DFMT_L8;
        if (bits == 16 && a == 0xFF00) return D3DFMT_A8L8;
        return D3DFMT_UNKNOWN;
    }
    if ((flags & DDPF_ALPHA) && bits == 8) return D3DFMT_A8;
    return D3DFMT_UNKNOWN;
}

// Returns false in every case so that a parser can record the reason and leave in one statement.
// The reason pointer may be null.
bool Fail(std::string* reason, const char* text) {
    if (reason) *reason = text;
    return false;
}

// Halves an ARGB image with a 2x2 box (edges repeat for odd sizes).
std::vector<uint32_t> Halve(const std::vector<uint32_t>& src, UINT w, UINT h, UINT& nw, UINT& nh) {
    nw = std::max(1u, w / 2);
    nh = std::max(1u, h / 2);
    std::vector<uint32_t> out(static_cast<size_t>(nw) * nh);
    for (UINT y = 0; y < nh; ++y) {
        for (UINT x = 0; x < nw; ++x) {
            // The clamps matter when a side is 1: both samples then fall on the same row or
            // column, so a 1-pixel-wide image still averages four values.
            UINT x0 = std::min(w - 1, x * 2), x1 = std::min(w - 1, x * 2 + 1);
            UINT y0 = std::min(h - 1, y * 2), y1 = std::min(h - 1, y * 2 + 1);
            uint32_t p[4] = {src[y0 * w + x0], src[y0 * w + x1], src[y1 * w + x0], src[y1 * w + x1]};
            uint32_t v = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Starting at 2 rounds the average to the nearest value, halves upward: 10, 10,
                // 11, 11 give 44 / 4 = 11, while 10, 10, 10, 11 give 43 / 4 = 10. Four channels of
                // 255 give 1022 / 4 = 255, so a channel cannot spill into its neighbour.
                uint32_t sum = 2;
                for (uint32_t q : p) sum += (q >> shift) & 0xFF;
                v |= (sum / 4) << shift;
            }
            out[static_cast<size_t>(y) * nw + x] = v;
        }
    }
    return out;
}

// Counts the levels down to 1 by 1, the top one included. The shorter side stays at 1 while the
// longer one goes on halving: 256 by 64 takes eight halvings and so has 9 levels.
UINT FullChain(UINT w, UINT h) {
    UINT n = 1;
    while (w > 1 || h > 1) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        ++n;
    }
    return n;
}

// Copies the image as one block with no step per row, so the source must have the same row layout
// as the level. The smaller of the two sizes bounds the copy, which keeps it inside both buffers.
void CopyIntoLevel(IDirect3DTexture9* texture, UINT level, const uint8_t* bytes, size_t size) {
    D3DLOCKED_RECT locked;
    if (texture->LockRect(level, &locked, nullptr, 0) != D3D_OK) return;
    std::memcpy(locked.pBits, bytes, std::min<size_t>(size, texture->Level(level).bytes.size()));
    texture->UnlockRect(level);
}

// Turns pixels equal to the key into transparent black. A key of 0 means no keying. Alpha takes
// part in the comparison, so 0xFFFF00FF matches opaque magenta but not a half-transparent one.
void ApplyColorKey(std::vector<uint32_t>& argb, D3DCOLOR key) {
    if (!key) return;
    for (uint32_t& p : argb)
        if (p == key) p = 0;
}

// A picture file is never smaller than its decoded limit allows, so a larger one is refused unread.
HRESULT ReadPictureFile(const char* path, std::vector<uint8_t>& bytes) {
    if (!path) return D3DERR_NOTFOUND;
    FILE* f = win32::OpenRegularFile(path);
    if (!f) return D3DERR_NOTFOUND;
    bytes.clear();
    // Read once, so a limit changed during the read does not affect this file.
    const uint64_t limit = g_D3DXTextureByteLimit.load();
    uint8_t buf[65536];
    size_t n;
    HRESULT hr = D3D_OK;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) {
        // Tested before the block is appended, so the buffer never grows past the limit. A file of
        // exactly the limit is accepted.
        if (bytes.size() + n > limit) {
            hr = D3DERR_OUTOFVIDEOMEMORY;
            break;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    // fread returns 0 both at the end of the file and on an error. Without this test a file cut
    // short by a read error would pass as complete.
    if (hr == D3D_OK && ferror(f)) hr = D3DERR_NOTFOUND;
    fclose(f);
    if (hr != D3D_OK) bytes.clear();
    return hr;
}

}  // namespace

// Takes effect at the next check that reads the limit; textures already made are not touched.
void D3DXSetTextureByteLimit(uint64_t bytes) {
    g_D3DXTextureByteLimit = bytes;
}

uint64_t D3DXGetTextureByteLimit() {
    return g_D3DXTextureByteLimit.load();
}

// Reads the 128 bytes of magic and header in file order, so each read or skip must stay even if
// its value is unused. The output may be partly filled when this returns false and is meaningful
// only on true.
bool D3D9ParseDdsHeader(const void* data, size_t size, D3D9DdsImage& out, std::string* reason) {
    ByteReader r(data, size);
    if (r.U32() != kDdsMagic) return Fail(reason, "not a DDS file");
    uint32_t headerSize = r.U32();
    uint32_t flags = r.U32();
    uint32_t height = r.U32();
    uint32_t width = r.U32();
    r.U32();  // pitch or linear size
    uint32_t depth = r.U32();
    uint32_t mips = r.U32();
    r.Skip(11 * 4);
    uint32_t pfSize = r.U32();
    uint32_t pfFlags = r.U32();
    uint32_t fourCC = r.U32();
    uint32_t bits = r.U32();
    uint32_t rMask = r.U32(), gMask = r.U32(), bMask = r.U32(), aMask = r.U32();
    r.U32();  // caps
    uint32_t caps2 = r.U32();
    r.Skip(3 * 4);
    // One test after the last field covers all the reads above. The two sizes are fixed by the DDS
    // format: 124 for the header and 32 for the pixel format block.
    if (!r.Ok() || headerSize != 124 || pfSize != 32) return Fail(reason, "short or bad DDS header");
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return Fail(reason, "bad DDS size");
    D3DFORMAT format = D3DFMT_UNKNOWN;
    if (pfFlags & DDPF_FOURCC) {
        // The field may hold a compression code in letters or a plain D3DFORMAT number. Both are
        // taken over by a cast because the enum uses the same values.
        if (fourCC == D3DFMT_DXT1 || fourCC == D3DFMT_DXT2 || fourCC == D3DFMT_DXT3 ||
            fourCC == D3DFMT_DXT4 || fourCC == D3DFMT_DXT5)
            format = static_cast<D3DFORMAT>(fourCC);
        else if (fourCC == D3DFMT_A8R8G8B8 || fourCC == D3DFMT_X8R8G8B8 || fourCC == D3DFMT_R5G6B5)
            format = static_cast<D3DFORMAT>(fourCC);
    } else {
        format = FormatFromMasks(pfFlags, bits, rMask, gMask, bMask, aMask);
    }
    if (format == D3DFMT_UNKNOWN) return Fail(reason, "unsupported DDS pixel format");
    // Clears what an earlier parse left, including its images, which D3D9ParseDds appends to.
    out = D3D9DdsImage{};
    out.format = format;
    out.width = width;
    out.height = height;
    // The count is used only when its flag is set, and is cut to the longest chain the size
    // allows: a 256 by 256 file claiming 40 levels gets 9. Otherwise there is one level.
    out.levels = (flags & DDSD_MIPMAPCOUNT) && mips > 0 ? std::min(mips, FullChain(width, height)) : 1;
    // The cube flag wins if both flags are set. A volume flag with depth 0 leaves the type and
    // depth at their defaults.
    if (caps2 & DDSCAPS2_CUBEMAP) {
        if (width != height) return Fail(reason, "cube map faces are not square");
        out.type = D3DRTYPE_CUBETEXTURE;
        out.faces = 6;
    } else if ((caps2 & DDSCAPS2_VOLUME) && depth > 0) {
        if (depth > 2048) return Fail(reason, "bad DDS depth");
        out.type = D3DRTYPE_VOLUMETEXTURE;
        out.depth = depth;
    }
    return true;
}

// Fills the images after the header has passed. They are stored face by face, each face with its
// whole mip chain from the largest level down, so level L of face F is at F * levels + L. Callers
// rely on this order.
bool D3D9ParseDds(const void* data, size_t size, D3D9DdsImage& out, std::string* reason) {
    if (!D3D9ParseDdsHeader(data, size, out, reason)) return false;
    ByteReader r(data, size);
    r.Skip(128);
    const D3DFORMAT format = out.format;
    const UINT width = out.width, height = out.height;
    for (UINT face = 0; face < out.faces; ++face) {
        UINT w = width, h = height, d = out.depth;
        for (UINT level = 0; level < out.levels; ++level) {
            D3D9Image image;
            image.width = w;
            image.height = h;
            image.depth = d;
            image.pitch = D3D9RowPitch(format, w);
            image.slicePitch = D3D9ImageSize(format, w, h);
            size_t bytes = static_cast<size_t>(image.slicePitch) * d;
            // Checked before the copy, so a header that claims more data than the file holds can
            // cause neither a read past its end nor an allocation of the claimed size.
            if (bytes > r.Remaining()) return Fail(reason, "DDS file is shorter than its images");
            image.bytes.assign(r.Current(), r.Current() + bytes);
            r.Skip(bytes);
            out.images.push_back(std::move(image));
            // Each side stops at 1, so a long thin picture keeps valid sizes to the end of its
            // chain. Depth halves too, which changes the number of slices in each volume level.
            w = std::max(1u, w / 2);
            h = std::max(1u, h / 2);
            d = std::max(1u, d / 2);
        }
    }
    return true;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
    if (!device || !texture) return D3DERR_INVALIDCALL;
    // Both 0 and D3DX_DEFAULT stand for a side of 256.
    if (width == 0 || width == D3DX_DEFAULT) width = 256;
    if (height == 0 || height == D3DX_DEFAULT) height = 256;
    // In Direct3D 9 a level count of 0 asks for the full mip chain.
    if (mipLevels == D3DX_DEFAULT) mipLevels = 0;
    if (format == D3DFMT_UNKNOWN) format = D3DFMT_A8R8G8B8;
    return device->CreateTexture(width, height, mipLevels, usage, format, pool, texture);
}

// Builds a 2D texture at the picture's own size; the width, height, filter and palette arguments
// are ignored. The result is null after a failed decode or size check, because it is cleared
// before work starts.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size,
                                            UINT /*width*/, UINT /*height*/, UINT mipLevels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool, DWORD /*filter*/,
                                            DWORD /*mipFilter*/, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                            void* /*palette*/, IDirect3DTexture9** texture) {
    if (!device || !data || size == 0 || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // Decode: a DDS keeps its own format and levels; any other picture becomes ARGB.
    D3D9DdsImage dds;
    std::vector<uint32_t> argb;
    UINT w = 0, h = 0;
    // The length test comes first so that a buffer under four bytes is never compared past its
    // end.
    bool isDds = size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
    if (isDds) {
        HRESULT parsed = ParseCheckedDds(device, data, size, dds);
        if (parsed != D3D_OK) return parsed;
        // A cube or volume DDS is refused here, as it has its own loading function.
        if (dds.type != D3DRTYPE_TEXTURE) return D3DXERR_INVALIDDATA;
        w = dds.width;
        h = dds.height;
    } else {
        // stb_image takes the length as an int, so a buffer above INT_MAX is refused before the
        // cast. Only the header is read at this stage.
        int iw = 0, ih = 0, channels = 0;
        // A few header bytes can claim a huge picture: refuse what the device cannot hold before
        // the decoder allocates it.
        if (size > static_cast<UINT>(INT_MAX) ||
            !stbi_info_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &iw, &ih,
                                   &channels))
            return D3DXERR_INVALIDDATA;
        if (iw <= 0 || ih <= 0) return D3DXERR_INVALIDDATA;
        HRESULT claim =
            CheckPictureClaim(device, D3DRTYPE_TEXTURE, static_cast<UINT>(iw), static_cast<UINT>(ih), 1, 1);
        if (claim != D3D_OK) return claim;
        // No picture format packs more pixels than this into one byte; a header claiming more has lost
        // its pixel data, which the decoder would make up as zeros at the full size.
        if (uint64_t(uint32_t(iw)) * uint32_t(ih) > uint64_t{size} * kMaxPixelsPerFileByte)
            return D3DXERR_INVALIDDATA;
        // A 100-byte file gets this far with at most 6,553,600 pixels, such as 2560 by 2560. Four
        // channels are requested whatever the file has, but channels still receives the file's own
        // count.
        stbi_uc* pixels = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size),
                                                &iw, &ih, &channels, 4);
        if (!pixels) return D3DXERR_INVALIDDATA;
        w = static_cast<UINT>(iw);
        h = static_cast<UINT>(ih);
        argb.resize(static_cast<size_t>(w) * h);
        // stb_image delivers bytes in the order red, green, blue, alpha. The bytes 10 20 30 FF, in
        // hex, become 0xFF102030.
        for (size_t i = 0; i < argb.size(); ++i)
            argb[i] = D3DCOLOR_ARGB(pixels[i * 4 + 3], pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2]);
        stbi_image_free(pixels);
        // Two channels are grey with alpha and four are colour with alpha; one and three have no
        // alpha.
        dds.format = channels == 4 || channels == 2 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        dds.levels = 1;
    }
    // Describes the file and not the texture: the level count and format may differ from what is
    // created below. It is filled before creation, so it is set even if that fails.
    if (info) {
        info->Width = w;
        info->Height = h;
        info->Depth = 1;
        info->MipLevels = dds.levels;
        info->Format = dds.format;
        info->ResourceType = D3DRTYPE_TEXTURE;
    }
    // D3DX_FROM_FILE keeps the file's count, which is 1 for a picture that is not a DDS. For a 256
    // by 64 picture, 0 or D3DX_DEFAULT gives 9 levels, a request for 3 gives 3, and a request for
    // 20 is cut to 9.
    UINT wanted = mipLevels == D3DX_FROM_FILE                     ? dds.levels
                  : (mipLevels == 0 || mipLevels == D3DX_DEFAULT) ? FullChain(w, h)
                                                                  : std::min(mipLevels, FullChain(w, h));
    D3DFORMAT target =
        (format == D3DFMT_UNKNOWN || format == static_cast<D3DFORMAT>(D3DX_FROM_FILE)) ? dds.format : format;
    // The file's images are used as they stand when they suffice and no conversion is asked.
    if (isDds && target == dds.format && wanted <= dds.levels && !colorKey) {
        HRESULT hr = device->CreateTexture(w, h, wanted, usage, target, pool, texture);
        if (hr != D3D_OK) return hr;
        for (UINT level = 0; level < wanted; ++level)
            CopyIntoLevel(*texture, level, dds.images[level].bytes.data(), dds.images[level].bytes.size());
        return D3D_OK;
    }
    // Reached by a DDS that needs another format, more levels than it has, or a colour key. Other
    // pictures already have their pixels in argb.
    if (isDds && !D3D9DecodeToArgb(dds.format, dds.images[0], argb)) return D3DXERR_INVALIDDATA;
    ApplyColorKey(argb, colorKey);
    // Everything else is held as ARGB, with levels made by box filtering.
    if (target != D3DFMT_A8R8G8B8 && target != D3DFMT_X8R8G8B8) target = D3DFMT_A8R8G8B8;
    HRESULT hr = device->CreateTexture(w, h, wanted, usage, target, pool, texture);
    if (hr != D3D_OK) return hr;
    // These follow the size of the image now in argb, which Halve needs to index it.
    UINT lw = w, lh = h;
    for (UINT level = 0; level < wanted; ++level) {
        if (level > 0) {
            // Uses the file's own levels while they last, then halves the level before: with 3
            // stored levels and 9 wanted, levels 3 to 8 are made from level 2. With a colour key
            // the stored levels are passed over, since only the top image has been keyed.
            if (isDds && level < dds.levels && !colorKey) {
                D3D9DecodeToArgb(dds.format, dds.images[level], argb);
                lw = dds.images[level].width;
                lh = dds.images[level].height;
            } else {
                // Passing lw and lh as both input and output works because Halve takes the input
                // sizes by value.
                argb = Halve(argb, lw, lh, lw, lh);
            }
        }
        CopyIntoLevel(*texture, level, reinterpret_cast<const uint8_t*>(argb.data()), argb.size() * 4);
    }
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD filter, DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     void* palette, IDirect3DTexture9** texture) {
    if (!device || !texture) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> bytes;
    if (HRESULT read = ReadPictureFile(path, bytes); read != D3D_OK) return read;
    // An empty file is reported as bad data here; the in-memory loader would call the zero size an
    // invalid call.
    if (bytes.empty()) return D3DXERR_INVALIDDATA;
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()), width,
                                               height, mipLevels, usage, format, pool, filter, mipFilter,
                                               colorKey, info, palette, texture);
}

// Loads with a full mip chain, the file's own format, the managed pool and no colour key.
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* path, IDirect3DTexture9** texture) {
    return D3DXCreateTextureFromFileExA(device, path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                        D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                        nullptr, nullptr, texture);
}

// Accepts DDS files only. The size, level count, format, filter and colour key arguments are
// ignored, and the file decides the first three.
HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT /*size*/,
                                         UINT /*mipLevels*/, DWORD usage, D3DFORMAT /*format*/, D3DPOOL pool,
                                         DWORD /*filter*/, DWORD /*mipFilter*/, D3DCOLOR /*colorKey*/,
                                         D3DXIMAGE_INFO* info, void* /*palette*/,
                                         IDirect3DCubeTexture9** texture) {
    if (!device || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    std::vector<uint8_t> bytes;
    if (HRESULT read = ReadPictureFile(path, bytes); read != D3D_OK) return read;
    D3D9DdsImage dds;
    if (HRESULT parsed = ParseCheckedDds(device, bytes.data(), bytes.size(), dds); parsed != D3D_OK)
        return parsed;
    if (dds.type != D3DRTYPE_CUBETEXTURE) return D3DXERR_INVALIDDATA;
    // One edge length is enough, because the header parser refuses cube faces that are not square.
    HRESULT hr = device->CreateCubeTexture(dds.width, dds.levels, usage, dds.format, pool, texture);
    if (hr != D3D_OK) return hr;
    for (UINT face = 0; face < 6; ++face) {
        for (UINT level = 0; level < dds.levels; ++level) {
            D3DLOCKED_RECT locked;
            auto f = static_cast<D3DCUBEMAP_FACES>(face);
            if ((*texture)->LockRect(f, level, &locked, nullptr, 0) != D3D_OK) continue;
            // Follows the face-by-face order of D3D9ParseDds: with 3 levels, level 1 of face 2 is
            // image 7.
            const auto& image = dds.images[face * dds.levels + level];
            std::memcpy(locked.pBits, image.bytes.data(), image.bytes.size());
            (*texture)->UnlockRect(f, level);
        }
    }
    if (info) {
        info->Width = info->Height = dds.width;
        info->MipLevels = dds.levels;
        info->Format = dds.format;
        info->ResourceType = D3DRTYPE_CUBETEXTURE;
    }
    return D3D_OK;
}

HRESULT D3DXCreateVolumeTextureFromFileA(IDirect3DDevice9* device, const char* path,
                                         IDirect3DVolumeTexture9** texture) {
    if (!device || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    std::vector<uint8_t> bytes;
    if (HRESULT read = ReadPictureFile(path, bytes); read != D3D_OK) return read;
    D3D9DdsImage dds;
    if (HRESULT parsed = ParseCheckedDds(device, bytes.data(), bytes.size(), dds); parsed != D3D_OK)
        return parsed;
    if (dds.type != D3DRTYPE_VOLUMETEXTURE) return D3DXERR_INVALIDDATA;
    HRESULT hr = device->CreateVolumeTexture(dds.width, dds.height, dds.depth, dds.levels, 0, dds.format,
                                             D3DPOOL_MANAGED, texture);
    if (hr != D3D_OK) return hr;
    for (UINT level = 0; level < dds.levels; ++level) {
        D3DLOCKED_BOX box;
        if ((*texture)->LockBox(level, &box, nullptr, 0) != D3D_OK) continue;
        // The image holds all slices of the level one after another, so a single copy moves the
        // whole box.
        std::memcpy(box.pBits, dds.images[level].bytes.data(), dds.images[level].bytes.size());
        (*texture)->UnlockBox(level);
    }
    return D3D_OK;
}

namespace {

// The ARGB pixels of one level of a texture.
bool D3DXTextureLevelArgb(IDirect3DTexture9* texture, UINT level, std::vector<uint32_t>& argb) {
    // The level is tested before the lock, so callers may pass an unchecked level or a null
    // texture and get false.
    if (!texture || level >= texture->GetLevelCount()) return false;
    D3DLOCKED_RECT locked;
    if (texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return false;
    bool ok = D3D9DecodeToArgb(texture->GetFormat(), texture->Level(level), argb);
    texture->UnlockRect(level);
    return ok;
}

// Encodes ARGB pixels into the texture's own format and stores them. The caller must pass a valid
// level and exactly as many pixels as that level's width times height.
bool D3DXTextureWriteLevel(IDirect3DTexture9* texture, UINT level, const std::vector<uint32_t>& argb) {
    const D3D9Image& target = texture->Level(level);
    D3D9Image encoded;
    if (!D3D9EncodeFromArgb(texture->GetFormat(), argb, target.width, target.height, encoded)) return false;
    CopyIntoLevel(texture, level, encoded.bytes.data(), encoded.bytes.size());
    return true;
}

// Appends the lowest byte first, the order DDS uses, whatever the machine's own byte order.
void D3DXPutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

// Saves a 2D texture with all its levels as DDS. The cast yields null for a null base or another
// kind of texture, and both are refused. The file is opened only after its contents are built in
// memory, so a refused format or failed lock leaves an existing file untouched.
HRESULT D3DXSaveTextureToFileA(const char* path, D3DXIMAGE_FILEFORMAT fileFormat, IDirect3DBaseTexture9* base,
                               const void* /*palette*/) {
    auto* texture = dynamic_cast<IDirect3DTexture9*>(base);
    if (!path || !texture || fileFormat != D3DXIFF_DDS) return D3DERR_INVALIDCALL;
    const D3DFORMAT format = texture->GetFormat();
    const bool compressed = D3D9IsCompressed(format);
    // The uncompressed branch below writes fixed 32-bit masks, which describe only these two
    // formats.
    if (!compressed && format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
    const D3D9Image& top = texture->Level(0);
    std::vector<uint8_t> out;
    D3DXPutU32(out, kDdsMagic);
    D3DXPutU32(out, 124);
    // The last flag tells readers what the size field below means: the byte size of the whole top
    // level for compressed formats, or the bytes in one row otherwise.
    D3DXPutU32(out, 0x1 | 0x2 | 0x4 | 0x1000 | DDSD_MIPMAPCOUNT | (compressed ? 0x80000u : 0x8u));
    D3DXPutU32(out, top.height);
    D3DXPutU32(out, top.width);
    D3DXPutU32(out, compressed ? D3D9ImageSize(format, top.width, top.height) : top.pitch);
    D3DXPutU32(out, 0);
    D3DXPutU32(out, texture->GetLevelCount());
    for (int i = 0; i < 11; ++i) D3DXPutU32(out, 0);
    D3DXPutU32(out, 32);
    if (compressed) {
        D3DXPutU32(out, DDPF_FOURCC);
        D3DXPutU32(out, static_cast<uint32_t>(format));
        // The bit count and the four channel masks, which have no meaning when a four-letter code
        // is given.
        for (int i = 0; i < 5; ++i) D3DXPutU32(out, 0);
    } else {
        const bool alpha = format == D3DFMT_A8R8G8B8;
        D3DXPutU32(out, DDPF_RGB | (alpha ? DDPF_ALPHAPIXELS : 0));
        D3DXPutU32(out, 0);
        D3DXPutU32(out, 32);
        D3DXPutU32(out, 0x00FF0000u);
        D3DXPutU32(out, 0x0000FF00u);
        D3DXPutU32(out, 0x000000FFu);
        D3DXPutU32(out, alpha ? 0xFF000000u : 0);
    }
    // The extra bits mark a texture with more than one level and are left out for a single one.
    D3DXPutU32(out, 0x1000 | (texture->GetLevelCount() > 1 ? 0x400008u : 0));
    // These four zeros complete the 128 bytes, after which D3D9ParseDds expects the first image.
    for (int i = 0; i < 4; ++i) D3DXPutU32(out, 0);
    for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
        D3DLOCKED_RECT locked;
        if (texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return D3DERR_INVALIDCALL;
        const D3D9Image& image = texture->Level(level);
        out.insert(out.end(), image.bytes.begin(), image.bytes.end());
        texture->UnlockRect(level);
    }
    FILE* f = win32::OpenFile(path, "wb");
    if (!f) return D3DERR_INVALIDCALL;
    bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
    // The close comes first in the expression so that it runs even after a failed write. Its
    // result counts because buffered data may reach the disk only then.
    ok = fclose(f) == 0 && ok;
    return ok ? D3D_OK : D3DERR_INVALIDCALL;
}

// Copies one whole texture level over another, converting format and size as needed; the
// rectangles, palettes, filter and colour key are ignored. Both surfaces must belong to a texture.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* dst, const void* /*dstPalette*/,
                                   const RECT* /*dstRect*/, IDirect3DSurface9* src,
                                   const void* /*srcPalette*/, const RECT* /*srcRect*/, DWORD /*filter*/,
                                   D3DCOLOR /*colorKey*/) {
    if (!dst || !src || !dst->GetTexture() || !src->GetTexture()) return D3DERR_INVALIDCALL;
    std::vector<uint32_t> argb;
    if (!D3DXTextureLevelArgb(src->GetTexture(), src->GetLevel(), argb)) return D3DERR_INVALIDCALL;
    const D3D9Image& from = src->GetTexture()->Level(src->GetLevel());
    const D3D9Image& to = dst->GetTexture()->Level(dst->GetLevel());
    // Scales by picking one source pixel for each target pixel, without blending. Going from width
    // 4 to 8, column 5 reads 5 * 4 / 8 = 2; going from 8 to 4, column 3 reads column 6.
    if (from.width != to.width || from.height != to.height) {
        std::vector<uint32_t> scaled(static_cast<size_t>(to.width) * to.height);
        for (UINT y = 0; y < to.height; ++y)
            for (UINT x = 0; x < to.width; ++x)
                scaled[static_cast<size_t>(y) * to.width + x] =
                    argb[static_cast<size_t>(y * from.height / to.height) * from.width +
                         x * from.width / to.width];
        argb.swap(scaled);
    }
    return D3DXTextureWriteLevel(dst->GetTexture(), dst->GetLevel(), argb) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Rebuilds each level below the chosen one and leaves that level and those above it as they are.
// If a level cannot be written, the ones already rebuilt keep their new pixels.
HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* base, const void* /*palette*/, UINT srcLevel,
                          DWORD /*filter*/) {
    auto* texture = dynamic_cast<IDirect3DTexture9*>(base);
    if (!texture) return D3DERR_INVALIDCALL;
    const UINT from = srcLevel == D3DX_DEFAULT ? 0 : srcLevel;
    std::vector<uint32_t> argb;
    // Also rejects a source level past the end of the chain, which makes the size lookup that
    // follows valid.
    if (!D3DXTextureLevelArgb(texture, from, argb)) return D3DERR_INVALIDCALL;
    UINT w = texture->Level(from).width, h = texture->Level(from).height;
    for (UINT level = from + 1; level < texture->GetLevelCount(); ++level) {
        UINT nw = 0, nh = 0;
        // Each level is made from the ARGB pixels of the one before and not read back from the
        // texture, so losses from encoding to its format do not add up down the chain.
        argb = Halve(argb, w, h, nw, nh);
        w = nw;
        h = nh;
        if (!D3DXTextureWriteLevel(texture, level, argb)) return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}
