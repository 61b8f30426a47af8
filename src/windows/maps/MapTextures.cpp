/*
 * Finds the program folder and fetches map pictures through the interface texture manager, coping
 * with a missing manager or device.
 */
#include "windows/maps/MapTextures.h"

#include "platform/win32/Module.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "ui/CUITextureMgr.h"
#include "ui/UI2DBatcher.h"

std::string MapProgramFolder() {
    // The folder the interface's layouts and textures come from.
    if (const CUITextureMgr* textures = CUITextureMgr::GetInstance()) return textures->GetProgramFolder();
    Halix3DClass* system = Halix3DClass::Get();
    return system ? std::string(system->GetModulePath()) : win32::GetModuleFolder();
}

ResHandle LoadMapTexture(const std::string& pathBelowProgramFolder) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!textures) return ResHandle::Null();
    // Nothing is put between the two parts, so the path must bring its own leading separator.
    return textures->LoadTexture(MapProgramFolder() + pathBelowProgramFolder, CUITextureMgr::kLoadParameter);
}

HalixTexture* GetMapTexture(ResHandle handle) {
    return handle.IsNull() ? nullptr : GetUI2DBatcher().GetTexture(handle);
}

bool IsMapDeviceLost() {
    const HalixD3DDevice* device = HalixD3DDevice::Get();
    // Without a device the answer is false, the same as for a working one.
    return device && device->IsLost();
}
