#pragma once
// The D3DX texture loaders: DDS (our own reader) and TGA, BMP, PNG, JPEG (stb_image), from memory
// or from a file through the path layer. Sizes, mip counts and formats come from the file unless
// the caller asks otherwise; missing mip levels are made by box filtering.
#include <cstdint>

#include "platform/d3d9/D3D9.h"

// The most bytes one picture may take once decoded (32 bits a pixel, every face and slice). The
// renderer sets it to its texture budget; pictures claiming more, or a size beyond the device's
// limits, are refused from their headers before anything of that size is allocated.
void D3DXSetTextureByteLimit(uint64_t bytes);
uint64_t D3DXGetTextureByteLimit();

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* info, void* palette, IDirect3DTexture9** texture);

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD filter, DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     void* palette, IDirect3DTexture9** texture);

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, const char* path, IDirect3DTexture9** texture);

HRESULT D3DXCreateCubeTextureFromFileExA(IDirect3DDevice9* device, const char* path, UINT size,
                                         UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                         DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                         D3DXIMAGE_INFO* info, void* palette,
                                         IDirect3DCubeTexture9** texture);

HRESULT D3DXCreateVolumeTextureFromFileA(IDirect3DDevice9* device, const char* path,
                                         IDirect3DVolumeTexture9** texture);

// A DDS file as its images: faces x levels (face-major), or levels of a volume.
struct D3D9DdsImage {
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE type = D3DRTYPE_TEXTURE;
    UINT width = 0, height = 0, depth = 1, levels = 1, faces = 1;
    std::vector<D3D9Image> images;
};
// Reads only a DDS header: format, type and sizes, no images.
bool D3D9ParseDdsHeader(const void* data, size_t size, D3D9DdsImage& out, std::string* reason = nullptr);
// Parses a DDS file; false (and the reason) for anything short, unknown or inconsistent.
bool D3D9ParseDds(const void* data, size_t size, D3D9DdsImage& out, std::string* reason = nullptr);

enum D3DXIMAGE_FILEFORMAT : uint32_t { D3DXIFF_BMP = 0, D3DXIFF_TGA = 2, D3DXIFF_DDS = 4 };

// Writes a texture (every level) as a DDS file (formats A8R8G8B8, X8R8G8B8, DXT1-5).
HRESULT D3DXSaveTextureToFileA(const char* path, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture9* texture,
                               const void* palette);
// Copies src into dst, converting the format (DXT through libsquish) and resizing by point sampling
// when the sizes differ.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* dst, const void* dstPalette, const RECT* dstRect,
                                   IDirect3DSurface9* src, const void* srcPalette, const RECT* srcRect,
                                   DWORD filter, D3DCOLOR colorKey);
// Rebuilds the levels below srcLevel by 2x2 box filtering.
HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* texture, const void* palette, UINT srcLevel, DWORD filter);
