/*
 * Loads the billboard textures named by the entity script table and draws an entity as a single
 * textured square. LoadTextures must run first: it files each handle under its billboard name, and
 * DrawBillboard finds both the size record and the texture by the name in the entity's script. The
 * last handler constructed is the registered instance.
 */
#include "skill/Billboard_LOD_Texture_Handler.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/GemFileSystem.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "effect/EffectQuadQueue.h"
#include "effect/EffectShapes.h"
#include "entity/EntityTemplateDb.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "render/HalixParticleRender.h"
#include "skill/ZeravTerrainDecalPlane.h"
#include "tables/CEntityScriptTable.h"

// Returns false without drawing when there is no quad queue, the size is not positive or a value
// is not finite. Alpha is clamped, so 300 draws as 255.
bool DrawBillboardQuad(const D3DXVECTOR3& position, float size, const ResHandle& texture, int alpha) {
    if (!GetEffectQuadQueue() || !std::isfinite(size) || size <= 0.0f || !std::isfinite(position.x) ||
        !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    EffectShapes::DrawBillboard(position, size, texture, std::clamp(alpha, 0, 255));
    return true;
}

namespace {

bool TextureFileExists(const std::string& path) {
    // With a file system present its answer is final; the disk is asked only when there is none.
    if (GemFileSystem* files = GemFileSystem::Instance()) {
        GemFile* file = files->Open(path);
        if (!file) return false;
        files->Close(file);
        return true;
    }
    return win32::FileExists(path);
}

}  // namespace

Billboard_LOD_Texture_Handler::Billboard_LOD_Texture_Handler() {
    s_pInstance = this;
    // A failed allocation leaves the pointer null instead of throwing.
    m_pDecalTextures.reset(new (std::nothrow) ZeravTerrainDecalPlaneTextureManager);
}

Billboard_LOD_Texture_Handler::~Billboard_LOD_Texture_Handler() {
    m_pDecalTextures.reset();
    // A handler that is no longer the registered one must not unregister its successor.
    if (s_pInstance == this) s_pInstance = nullptr;
    m_Textures.clear();
}

void Billboard_LOD_Texture_Handler::LoadTextures(const CEntityScriptTable* table) {
    if (!table) table = EntityTemplateDb::GetScriptTable();
    Halix3DClass* system = Halix3DClass::Get();
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    if (!table || !system || !resources) return;
    std::vector<std::string> names;
    table->GetBillboardNames(&names);
    const std::string folder = std::string(system->GetModulePath()) + "\\world\\billboardtex\\";
    for (const std::string& name : names) {
        const BillboardLODEntry* record = table->FindBillboardLOD(name);
        if (!record) continue;
        ResourceRequest request;
        request.path = folder + record->m_Text2;
        // Lowercases the whole path, module folder included, but only A to Z; other bytes stay as
        // they are.
        for (char& c : request.path)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        request.kind = 160;
        request.loadMode = 1;
        // The resource layer hands out a handle for any name and loads later: ask for the file first.
        const ResHandle handle =
            TextureFileExists(request.path) ? resources->FindHandle(request) : ResHandle::Null();
        // The first missing texture ends the load. Names before it stay usable; later ones get no
        // entry, so DrawBillboard returns false for them.
        if (handle.IsNull()) {
            HalixException(10, "Invalid Handle res : " + folder + record->m_Text2, "no function info",
                           "effectengine\\BillboardLod_TextureHandler", 0);
            return;
        }
        m_Textures[name] = handle;
    }
}

// An unknown name gives the null handle and adds no entry.
ResHandle Billboard_LOD_Texture_Handler::GetTexture(const std::string& name) const {
    auto it = m_Textures.find(name);
    return it == m_Textures.end() ? ResHandle::Null() : it->second;
}

bool Billboard_LOD_Texture_Handler::DrawBillboard(uint32_t typeWord, const D3DXVECTOR3& position, int alpha) {
    const EntityScript* script = EntityTemplateDb::FindScript(typeWord);
    const CEntityScriptTable* table = EntityTemplateDb::GetScriptTable();
    // Entities whose script has another billboard kind are left to the caller, which sees false.
    if (!script || !table || script->GetBillboardKind() != kBillboardKind) return false;
    const BillboardLODEntry* record = table->FindBillboardLOD(script->m_Text1);
    auto it = m_Textures.find(script->m_Text1);
    if (!record || it == m_Textures.end()) return false;
    // The record's first value is the square's side in world units.
    const float size = static_cast<float>(record->m_Values[0]);
    // Written as a negated range so that NaN is refused along with zero, negative and oversized
    // values.
    if (!(size > 0.0f && size <= kMaxSize)) return false;
    return DrawBillboardQuad(position, size, it->second, alpha);
}
