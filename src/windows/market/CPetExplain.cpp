/*
 * Shows a live picture of a pet item's pet. SetItem or SetItemSlot checks the item and builds a
 * preview entity; Update aims a camera at it and renders it into a render target, and Draw copies
 * that target over the picture box. An item has to be accepted before Show, which otherwise closes
 * the window again. Hide removes the entity and releases the render target, so the next opening
 * needs an item set anew.
 */
#include "windows/market/CPetExplain.h"

#include "anim/HalixActorInst.h"
#include "core/ServiceHub.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/CSnapShot.h"
#include "entity/EntityKinds.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixMatrix.h"
#include "render/HalixRenderResources.h"
#include "render/HalixTexture.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CItemScript.h"
#include "tables/EntityScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "world/HCamera.h"
#include "world/SceneGraphClass.h"

namespace {

// Option 60 packs two values: the part above the low byte is compared with kPetWornKind, and the
// low byte is the index.
constexpr int32_t kPetWornOption = 60;
constexpr int32_t kPetStageOption = 41;
constexpr int32_t kPetWornKind = 7;
constexpr int kPetPictureLayer = 2;
constexpr float kPetPictureScale = 0.5f;

HalixRenderResources* PetRenderResources() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetRenderResources() : nullptr;
}

// With no render system or device this answers false; only an existing device that reports itself
// lost stops Update and Draw.
bool PetDeviceLost() {
    Halix3DClass* system = Halix3DClass::Get();
    const HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    return device && device->IsLost();
}

// Null until the actor's data has loaded, so callers just skip their work and try again on the
// next frame.
HalixActorClass* LoadedActor(EntityObjectClass* entity) {
    HalixActorClass* actor = entity ? entity->GetActor() : nullptr;
    return actor && actor->CheckLoaded() ? actor : nullptr;
}

}  // namespace

CPetExplain::CPetExplain(CUIWindowMgr* windows)
    : CUIBase(kWindowId), m_pWindows(windows), m_pSnapshot(std::make_unique<HalixTexture>()) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    // The snapshot texture gets its renderer here, after the layout has loaded; the texture object
    // itself exists even when the layout fails.
    if (Halix3DClass* system = Halix3DClass::Get())
        m_pSnapshot->SetRenderer(system, system->GetMultiRender());
}

// The entity is registered in the scene graph and not owned by a member, so it must be taken out
// explicitly here.
CPetExplain::~CPetExplain() {
    RemovePreview();
    if (m_pSnapshot) m_pSnapshot->ReleaseTexture();
}

CPetExplain* CPetExplain::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CPetExplain*>(windows->FindWindowById(kWindowId)) : nullptr;
}

bool CPetExplain::IsPetItem(const HalixItem* item) {
    if (!item) return false;
    const int32_t kind = item->GetAttribute(kItemAttrKind);
    // These kinds and the run 148 to 152 count as pets; kind 150 passes by the range, kind 94 by
    // neither test.
    for (int32_t pet : {66, 67, 68, 93, 121, 122, 123})
        if (kind == pet) return true;
    return kind >= 148 && kind <= 152;
}

void CPetExplain::SetItemSlot(int32_t inventory, int32_t slot) {
    m_Inventory = kNoPlace;
    m_Slot = kNoPlace;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    HalixItem* item = items ? items->GetItem(inventory, slot) : nullptr;
    // Clearing m_HasPet is what makes the next Show close the window for an item that is no pet.
    // The place stays at kNoPlace in that case.
    if (!IsPetItem(item)) {
        m_HasPet = 0;
        return;
    }
    Accept(item);
    m_Inventory = inventory;
    m_Slot = slot;
}

// For an item without a known bag place: both place fields stay at kNoPlace, the rest works as in
// SetItemSlot.
void CPetExplain::SetItem(HalixItem* item) {
    m_Inventory = kNoPlace;
    m_Slot = kNoPlace;
    if (!IsPetItem(item)) {
        m_HasPet = 0;
        return;
    }
    Accept(item);
}

void CPetExplain::Accept(HalixItem* item) {
    // The old entity goes first. Only one key is kept, and the new entity of the same player gets
    // the same id part.
    RemovePreview();
    const uint32_t worn = static_cast<uint32_t>(item->GetOption(kPetWornOption));
    const auto high = static_cast<int32_t>(worn >> 8);
    // Example: 0x0703 gives 7 above the low byte, so the kind is 7 and the index 3. With 0x0203
    // the upper part is 2 and both fields become -1.
    m_WornKind = high == kPetWornKind ? high : -1;
    m_WornIndex = high == kPetWornKind ? static_cast<int32_t>(worn & 0xFF) : -1;
    m_Item = item->GetID();
    CreatePreviewEntity(*item);
    // Also without a picture: the window still opens, with an empty box.
    m_HasPet = 1;
}

// Quietly makes nothing when the script, the player, the graph or the entity is missing;
// m_PreviewKey then stays null and FindPreview returns null.
void CPetExplain::CreatePreviewEntity(const HalixItem& item) {
    // The option counts from zero and the level from one: option 0 gives level 1.
    const int32_t stage = item.GetOption(kPetStageOption) + 1;
    const int32_t kindIndex = GetItemPetKindIndex(item.GetAttribute(kItemAttrKind));
    const CEntityScriptTable* scripts = EntityTemplateDb::GetScriptTable();
    const EntityScript* script = scripts ? scripts->FindKind62ScriptByValue(kindIndex) : nullptr;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!script || !player || !graph) return;
    // The id is the player's id moved up 16 bits, so player 5 gives 0x50000.
    const HalixID2 key(script->m_Type, player->GetID().m_ID << 16);
    EntityObjectClass* entity = EntityTemplateDb::AllocEntityObject(&key);
    if (!entity) return;
    const D3DXVECTOR3 zero(0, 0, 0);
    const D3DXVECTOR3 one(1, 1, 1);
    entity->Setup(&key, script->m_Text1.c_str(), &zero, &zero, &one, 0, StateID(kPreviewState));
    graph->AddEntity(entity);
    // The key is read after AddEntity and is the only link kept; later calls look the entity up
    // with it.
    m_PreviewKey = entity->GetSceneKey();
    if (auto* pet = dynamic_cast<ItemPetEntity*>(entity)) {
        if (EntityStatRecord* stats = pet->GetStats()) stats->m_Level = static_cast<uint8_t>(stage);
        const int32_t worn = item.GetOption(kPetWornOption);
        // The same packed option split by division: 1795 gives 7 and 3.
        pet->SetItemPetFields(kindIndex, item.GetID().m_Type, worn / 256, worn % 256);
    }
}

// Looked up on each call instead of holding a pointer, because the graph may drop the entity while
// the window is open.
EntityObjectClass* CPetExplain::FindPreview() const {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!graph || m_PreviewKey.IsNull()) return nullptr;
    return dynamic_cast<EntityObjectClass*>(graph->FindEntity(m_PreviewKey));
}

void CPetExplain::RemovePreview() {
    // Gone from the graph means someone else already let it go.
    if (EntityObjectClass* entity = FindPreview()) {
        // Out of the graph before it is freed, so the graph never holds a destroyed entity.
        // Without a factory the entity is deleted directly.
        SceneGraphClass::GetInstance()->RemoveEntity(entity);
        if (CEntityFactory* factory = CEntityFactory::GetInstance())
            factory->ReleaseEntity(entity);
        else
            delete entity;
    }
    m_PreviewKey = HalixID2();
}

void CPetExplain::ClearPreview() {
    m_Item = HalixID2();
    m_HasPet = 0;
    m_Camera = D3DXVECTOR3(0, 0, 0);
    m_LookAt = D3DXVECTOR3(0, 0, 0);
    if (m_pSnapshot) m_pSnapshot->ReleaseTexture();
    RemovePreview();
}

void CPetExplain::UpdateCamera() {
    EntityObjectClass* entity = FindPreview();
    HalixActorClass* actor = LoadedActor(entity);
    if (!actor) return;
    const HalixActorInst* instance = actor->GetActorInstance();
    D3DXVECTOR3 head;
    // The camera looks at the head bone. If the actor has none, a point kHeadFallback above the
    // entity's position stands in for it.
    if (instance && instance->GetBonePosition(kHeadBone, &head)) {
        m_LookAt = head;
    } else {
        m_LookAt = entity->GetPosition();
        m_LookAt.y += kHeadFallback;
    }
    HalixMatrix rotation;
    D3DXVECTOR3 first, second, third;
    // Only the turn about the vertical axis is used. The camera sits kCameraDistance along the
    // first resulting axis, so it follows the way the pet faces.
    rotation.SetRotationAxes(0, entity->GetRotation().y, 0, &first, &second, &third);
    D3DXVec3Normalize(&first, &first);
    m_Camera = m_LookAt + first * kCameraDistance;
}

void CPetExplain::Show() {
    if (!m_HasPet) {
        if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
        return;
    }
    if (HalixRenderResources* resources = PetRenderResources()) resources->CreateRenderTarget(kRenderTarget);
    // Placed against the right edge of the item explain window: with that window at x 100 and 200
    // wide, this one starts at 300.
    if (const CUIBase* item = m_pWindows ? m_pWindows->FindWindowById(kItemExplainWindowId) : nullptr)
        SetPosition(item->m_X + item->m_Width, item->m_Y);
    CUIBase::Show();
}

void CPetExplain::Hide() {
    CUIBase::Hide();
    ClearPreview();
    if (HalixRenderResources* resources = PetRenderResources()) resources->ReleaseRenderTarget(kRenderTarget);
}

// Renders the picture that Draw shows. The camera is refreshed first, since the head moves with
// the animation.
void CPetExplain::Update(float) {
    if (PetDeviceLost() || !m_HasPet) return;
    UpdateCamera();
    EntityObjectClass* entity = FindPreview();
    if (!LoadedActor(entity)) return;
    if (CSnapShot* snapshot = CSnapShot::GetInstance())
        snapshot->RenderEntity(kRenderTarget, entity, m_Camera, m_LookAt, D3DXVECTOR3(0, 0, 0));
}

void CPetExplain::Draw() {
    if (PetDeviceLost() || !m_HasPet) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    const CUIControlBase* box = GetControl(kPictureBox);
    const CSnapShot* snapshot = CSnapShot::GetInstance();
    HalixRenderResources* resources = PetRenderResources();
    // Frame and controls are drawn by now; until the actor has loaded, only the picture is left
    // out.
    if (!LoadedActor(FindPreview()) || !box || box->m_Type != kUIControlBox || !snapshot || !resources)
        return;
    if (!SetSnapShotTexture(kRenderTarget, m_pSnapshot.get())) return;
    // The box position is taken as its centre: a box at x 200 and 100 wide puts the picture's left
    // edge at 150.
    GetUI2DBatcher().DrawTextureColorEx(m_pSnapshot.get(), box->m_X - box->m_Width / 2,
                                        box->m_Y - box->m_Height / 2, 255, 255, 255, 255, kPetPictureLayer,
                                        0.0f, kPetPictureScale);
}

// All controls get the press, but the answer is false, so the window does not claim the click.
bool CPetExplain::OnLButtonDown() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnLButtonDown();
    return false;
}

bool CPetExplain::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released < 0) return false;
    Services().Sound().PlayInterfaceSound("click.wav");
    // Closing goes through the window manager if there is one; Hide alone is the fallback.
    if (released == kCloseButton) {
        if (m_pWindows)
            m_pWindows->CloseWindowById(kWindowId);
        else
            Hide();
    }
    return true;
}

void CPetExplain::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

void CPetExplain::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}
