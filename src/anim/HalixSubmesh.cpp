/*
 * Ties one submesh to its material and prepares its render item for drawing. Setting a material
 * handle builds a new render control; binding then looks the material up by that handle, resets
 * the item and fills its texture slots from the material's maps or from the control's texture
 * sequence. Materials and textures are held by handle and looked up when needed, so a missing one
 * is reported at that moment.
 */
#include "anim/HalixSubmesh.h"

#include "anim/CRenderControl.h"
#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreMaterial.h"
#include "anim/HalixMaterialTable.h"
#include "anim/HalixMesh.h"
#include "anim/HalixRenderItem.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "render/HalixTextureSequenceManager.h"

namespace {

constexpr const char* kSubmeshSource = "Actor/submesh";

// Stores a texture handle as the main texture with its alpha and kind-2 flags; false when the
// texture is gone (the handle stays, the flags stay clear).
bool SubmeshSetMainTexture(HalixTextureSet& data, ResHandle handle) {
    // A null handle is reported and leaves texture0 untouched, unlike a texture that cannot be
    // found.
    if (handle.IsNull()) {
        HalixException(10, "Invalid Handle", "no function info", kSubmeshSource, __LINE__);
        return false;
    }
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    HalixResource* texture = manager ? manager->FindOrReloadResource(handle) : nullptr;
    data.texture0 = handle;
    if (!texture) {
        ReportResourcePointerNull(handle, kSubmeshSource, __LINE__);
        return false;
    }
    data.useA = handle.Kind() == 3 ? 1 : 0;
    data.useC = handle.Kind() == 2 ? 1 : 0;
    // Pairs with the successful find above: the item keeps only the handle, and the texture was
    // needed just to prove that it exists.
    manager->ReleaseResourceOf(texture);
    return true;
}

// A material without a map of this kind gives the null handle, which leaves that texture slot
// empty.
ResHandle SubmeshMapHandle(const HalixCoreMaterial& material, int kind) {
    const int index = material.GetMapIndexOfKind(kind);
    return index < 0 ? ResHandle::Null() : material.GetMaps()[static_cast<size_t>(index)].texture;
}

}  // namespace

HalixSubmesh::HalixSubmesh() = default;

HalixSubmesh::~HalixSubmesh() = default;

bool HalixSubmesh::create() {
    if (!m_RenderItem) m_RenderItem = std::make_unique<HalixRenderItem>();
    return true;
}

void HalixSubmesh::setCoreMaterial(ResHandle material) {
    // The handle is stored first, so that it is already the new one when the control is built with
    // this submesh.
    m_Material = material;
    m_RenderControl.reset();
    m_RenderControl = std::make_unique<CRenderControl>(this);
}

// Null is returned after reporting, so callers must test the result. A null handle is not looked
// up at all.
HalixCoreMaterial* HalixSubmesh::getCoreMaterial() const {
    HalixMaterialTable* table = HalixMaterialTable::GetInstance();
    HalixCoreMaterial* material = table && !m_Material.IsNull() ? table->FindMaterial(m_Material) : nullptr;
    if (!material) {
        ReportResourcePointerNull(m_Material, kSubmeshSource, __LINE__);
        HalixException(10, "Invalide Pointer", "no function info", kSubmeshSource, __LINE__);
    }
    return material;
}

ResHandle HalixSubmesh::getCoreMeshHandle() const {
    return m_Mesh ? m_Mesh->getCoreMeshHandle() : ResHandle::Null();
}

bool HalixSubmesh::bindMaterialTextures(HalixActorInst* actor) {
    if (!m_RenderItem) create();
    HalixRenderItem& item = *m_RenderItem;
    item.owner = actor;
    item.submesh = this;
    // Clears what the last binding left; the flags below are set only for maps that are found.
    item.Reset();
    HalixCoreMaterial* material = getCoreMaterial();
    if (!material) {
        HalixException(4, "Invalide Handle", "HalixRenderer::GetBumpTexture", kSubmeshSource, __LINE__);
        return false;
    }
    const ResHandle diffuse = SubmeshMapHandle(*material, 1);
    // The material's own map of kind 1 wins over a texture sequence. With neither, the main
    // texture stays as Reset left it. A main texture that fails to load is reported, but the
    // binding still returns true.
    if (material->GetMapIndexOfKind(1) != -1) {
        SubmeshSetMainTexture(item.data, diffuse);
    } else if (m_RenderControl && m_RenderControl->GetSequencePlayer()) {
        ResHandle frame;
        m_RenderControl->GetSequencePlayer()->GetCurrentFrame(frame);
        SubmeshSetMainTexture(item.data, frame);
    }
    item.data.texture2 = SubmeshMapHandle(*material, 8);
    item.data.texture1 = SubmeshMapHandle(*material, 9);
    // Follows the presence of the map, not of its texture: a map of kind 9 with a null handle
    // still sets the flag.
    item.data.useR = material->GetMapIndexOfKind(9) != -1 ? 1 : 0;
    item.data.texture3 = SubmeshMapHandle(*material, 5);
    return true;
}

void HalixSubmesh::clear() {
    m_RenderControl.reset();
    // The item is emptied but not freed, so pointers from getRenderItem() stay valid; mesh and
    // index are kept too.
    if (m_RenderItem) m_RenderItem->Reset();
    m_RenderKey = 0;
    m_Material = ResHandle::Null();
}
