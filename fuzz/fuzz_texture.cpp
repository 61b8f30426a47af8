// The texture loaders on the null device: the bytes as any image file, as a ".gtx" of the DDS kind
// (marker overwritten with "DDS") and of the TGA kind (3-byte marker skipped), plus cube and volume
// loads of the same bytes from a file.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "platform/d3d9/D3DXTexture.h"

namespace {

IDirect3DDevice9* Device() {
    static IDirect3DDevice9* device = [] {
        fuzzsupport::ScratchDir();
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 64;
        params.BackBufferHeight = 64;
        params.Windowed = 1;
        IDirect3DDevice9* d = nullptr;
        IDirect3DDevice9::CreateNull(params, 0, &d);
        return d;
    }();
    return device;
}

template <typename T>
void Drop(T*& t) {
    if (t) t->Release();
    t = nullptr;
}

void FromMemory(const uint8_t* data, size_t size, UINT mipLevels) {
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    D3DXCreateTextureFromFileInMemoryEx(Device(), data, static_cast<UINT>(size), 0, 0, mipLevels, 0,
                                        D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info,
                                        nullptr, &texture);
    Drop(texture);
}

std::vector<std::string> Seeds() {
    // Found by fuzzing: from byte 3 on, an uncompressed TGA claiming 4096 x 4096 in 32 bytes.
    return {std::string("\x37\x00\x02\x00\x00\x02\xcf\x10\x00\x00\x10\x00\x37\x03\x10\x00\x10\x00"
                        "\x10\x10\x00\x00\x10\x00\x37\x03\x10\x00\x10\x00\x10\x00\x10\x00\x10",
                        35)};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_texture, Seeds) {
    if (!Device()) return 0;
    D3D9DdsImage dds;
    D3D9ParseDds(data, size, dds);
    FromMemory(data, size, 0);
    if (size >= 4) {
        std::vector<uint8_t> gtx(data, data + size);
        gtx[0] = 'D';
        gtx[1] = 'D';
        gtx[2] = 'S';
        FromMemory(gtx.data(), gtx.size(), 0);
    }
    if (size >= 3 + 18 && data[3] == 0) {
        FromMemory(data + 3, size - 3, 1);
        FromMemory(data + 3, size - 3, 0);
    }
    // Cube and volume loads of every input: DDS files start with "DDS ", so no byte of the header
    // may choose whether they run.
    if (size) {
        std::string path = fuzzsupport::WriteFile("texture.dds", data, size);
        IDirect3DCubeTexture9* cube = nullptr;
        D3DXCreateCubeTextureFromFileExA(Device(), path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                         D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                         nullptr, nullptr, &cube);
        Drop(cube);
        IDirect3DVolumeTexture9* volume = nullptr;
        D3DXCreateVolumeTextureFromFileA(Device(), path.c_str(), &volume);
        Drop(volume);
    }
    return 0;
}
