/*
 * Lets the player try the style table's colours on a preview pet and buy one, for money at an NPC
 * or with a style item. Releasing the mouse with a pet item held builds a look-alike pet in the
 * scene graph and marks the item in use until the preview goes. The colour buttons move a flat
 * index and recolour the preview, Update renders it to a target, and Draw shows that picture and
 * refreshes the price. Items and preview are held by key and looked up on each use. The reply
 * handlers at the end pass the bought colour to the slot manager.
 */
#include "windows/npc/CUIStyleShopPet.h"

#include <algorithm>
#include <cmath>

#include "anim/HalixActorInst.h"
#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/CSnapShot.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/ItemPetEntity.h"
#include "item/CEquipManager.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"
#include "render/HalixTexture.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CStyleTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/CNpcTradeBase.h"
#include "windows/npc/ItemPetMessages.h"
#include "world/HCamera.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kPetPreviewState = 0x60017;
constexpr uint32_t kPetPreviewIds = 100;
constexpr int32_t kPetAnimation = 0;
constexpr const char* kPetEmpty = "Empty";
constexpr const char* kPetHeadBone = "Bip01 Head";

// One pointer per window kind, set in the constructor and cleared in the destructor, so Find
// returns null while no such window exists.
CUIStyleShopPet* g_pPetShop = nullptr;
CUIStyleShopPetItem* g_pPetShopItem = nullptr;

// A missing table or text id still sends a line, as an empty string, because the text may be null
// here.
void PetChat(int32_t id, int kind) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    Services().Chat().AddSystemMessage(text ? text : "", kind);
}

// The index serves twice: it selects the preview's entity script and is handed to the preview pet
// as its kind. Item kinds 149 and 150 share index 9, and a kind outside the switch gives 0.
int32_t PetKindIndexOf(int32_t kind) {
    switch (kind) {
        case 66:
            return 1;
        case 67:
            return 2;
        case 68:
            return 3;
        case 93:
            return 4;
        case 121:
            return 5;
        case 122:
            return 6;
        case 123:
            return 7;
        case 148:
            return 8;
        case 149:
        case 150:
            return 9;
        default:
            return 0;
    }
}

HalixRenderResources* PetPreviewResources() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetRenderResources() : nullptr;
}

// A lost Direct3D device cannot be drawn to, so callers skip their camera or drawing work until it
// is back. With no system or no device the answer is false.
bool PetDrawPaused() {
    Halix3DClass* system = Halix3DClass::Get();
    const HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    return device && device->IsLost();
}

// A null key is answered without a search. Callers must expect null at any time, since the item
// can leave the bag while the window still holds its key.
HalixItem* PetFindBagItem(const HalixID2& key) {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !key.IsNull() ? slots->FindItemByID2(key) : nullptr;
}

// The item packs its colour into one option as key * 256 + row. An option of 517 gives key 2 and
// row 5; an option of 3 gives key 0 and row 3.
void PetOwnColour(const HalixItem& item, int32_t& key, int32_t& row) {
    const int32_t value = item.GetOption(CUIStyleShopPet::kColourOption);
    key = value / 256;
    row = value % 256;
}

}  // namespace

bool CUIStyleShopPet::IsPetItemKind(int32_t kind) {
    return (kind >= 66 && kind <= 68) || kind == 93 || (kind >= 121 && kind <= 123) ||
           (kind >= 148 && kind <= 152);
}

CUIStyleShopPet::CUIStyleShopPet(CUIWindowMgr* windows)
    : CUIStyleShopPet(windows, kWindowId, "Pet_Style.ui", {14, 7, 8, 9, 10, 11, 12, 13, 6}) {
    g_pPetShop = this;
}

// Shared by both windows, which differ in id, layout and control numbers. It leaves g_pPetShop
// alone, so building the item window does not replace the NPC window that Find returns.
CUIStyleShopPet::CUIStyleShopPet(CUIWindowMgr* windows, int32_t id, const char* layout,
                                 const Controls& controls)
    : CUIBase(id), m_pWindows(windows), m_Map(controls), m_pSnapshot(std::make_unique<HalixTexture>()) {
    if (Halix3DClass* system = Halix3DClass::Get())
        m_pSnapshot->SetRenderer(system, system->GetMultiRender());
    LoadCountedLayout(*this, layout, controls.count);
}

CUIStyleShopPet::~CUIStyleShopPet() {
    RemovePreviewPet();
    if (m_pSnapshot) m_pSnapshot->ReleaseTexture();
    // This destructor also runs for the item window, so the comparison keeps that window's end
    // from clearing the pointer to a living NPC window.
    if (g_pPetShop == this) g_pPetShop = nullptr;
}

CUIStyleShopPet* CUIStyleShopPet::Find() {
    return g_pPetShop;
}

HalixItem* CUIStyleShopPet::GetPetItem() const {
    return PetFindBagItem(m_PetItem);
}

// The lookup goes through the graph each time, so a pet already taken out of the scene comes back
// as null instead of a dangling pointer. An entity of another class under that key is null as
// well.
EntityObjectClass* CUIStyleShopPet::FindPreviewPet() const {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!graph || m_PreviewKey.IsNull()) return nullptr;
    return dynamic_cast<EntityObjectClass*>(graph->FindEntity(m_PreviewKey));
}

// Undoes TakeHeldPetItem and may be called with nothing on show. The order matters: the item is
// unmarked while its key is still known, and the pet is found before its own key is cleared.
void CUIStyleShopPet::RemovePreviewPet() {
    if (HalixItem* item = GetPetItem()) item->SetInUse(false);
    m_PetItem = HalixID2();
    if (EntityObjectClass* pet = FindPreviewPet()) {
        // The pet leaves the graph before it is released, so the graph never holds a pointer to a
        // freed entity. Without a factory it is deleted directly.
        if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) graph->RemoveEntity(pet);
        if (CEntityFactory* factory = CEntityFactory::GetInstance())
            factory->ReleaseEntity(pet);
        else
            delete pet;
    }
    m_PreviewKey = HalixID2();
    // Forgetting the tried colour makes the next ApplyColour start from the new item's own colour.
    m_PreviewedType = m_PreviewedRow = -1;
}

// Returns false without a script, a graph, a free id or an allocated entity, and in those cases
// the graph and m_PreviewKey are untouched. The caller must have removed the old preview first, as
// its key is overwritten here.
bool CUIStyleShopPet::CreatePreviewPet(HalixItem& item) {
    const CEntityScriptTable* scripts = EntityTemplateDb::GetScriptTable();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const EntityScript* script =
        scripts ? scripts->FindKind62ScriptByValue(PetKindIndexOf(item.GetAttribute(0))) : nullptr;
    if (!script || !graph) return false;
    HalixID2 id;
    // Takes the first serial from 0 to 99 that the graph does not hold for this type. With 0 and 1
    // in use the preview gets 2; the loop stops as soon as an id is set.
    for (uint32_t serial = 0; serial < kPetPreviewIds && id.IsNull(); ++serial)
        if (!graph->FindEntity(HalixID2(script->m_Type, serial))) id = HalixID2(script->m_Type, serial);
    if (id.IsNull()) {
        ClientLogOnce("pet style ids", "pet style: every preview id of pet type 0x%X is in use",
                      script->m_Type);
        return false;
    }
    EntityObjectClass* pet = EntityTemplateDb::AllocEntityObject(&id);
    if (!pet) return false;
    D3DXVECTOR3 where(0, 0, 0);
    if (PhysicsClass* physics = PhysicsClass::GetInstance())
        physics->GetGroundHeight(HalixID2(), &where, nullptr, 100);
    // The preview starts with the local player's rotation, or with none when there is no player.
    // PlaceCamera later reads the pet's yaw back to stand in front of it.
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const D3DXVECTOR3 rotation = player ? player->GetRotation() : D3DXVECTOR3(0, 0, 0);
    const D3DXVECTOR3 one(1, 1, 1);
    pet->Setup(&id, script->m_Text2.c_str(), &where, &rotation, &one, 0, StateID(kPetPreviewState));
    graph->AddEntity(pet);
    m_PreviewKey = pet->GetSceneKey();
    // The preview wears what the item's pet wears: its growth stage, its item type and its colour.
    if (auto* itemPet = dynamic_cast<ItemPetEntity*>(pet)) {
        // The level is the item's variant option plus one, clamped before the cast so it cannot
        // wrap in a byte: option 0 gives level 1, and option 300 gives 255.
        if (EntityStatRecord* stats = itemPet->GetStats())
            stats->m_Level = static_cast<uint8_t>(std::clamp(item.GetOption(kVariantOption) + 1, 0, 255));
        const int32_t colour = item.GetOption(kColourOption);
        itemPet->SetItemPetFields(PetKindIndexOf(item.GetAttribute(0)), item.GetID().m_Type, colour / 256,
                                  colour % 256);
    }
    return true;
}

// Swaps the item on the mouse into the window. An item already in use is refused, which covers the
// one on show. True means the item was taken and the click is used up.
bool CUIStyleShopPet::TakeHeldPetItem() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held || held->IsInUse() || !IsPetItemKind(held->GetAttribute(0))) return false;
    // The old preview goes before the new one is built, which frees its id and unmarks its item.
    // If the build then fails, the window is left empty and the new item stays on the mouse.
    RemovePreviewPet();
    if (!CreatePreviewPet(*held)) return false;
    ResetView();
    // The key is stored and the item marked only after the preview exists, so a failed build
    // leaves no item locked.
    m_PetItem = held->GetID();
    held->SetInUse(true);
    mouse->ResetHeld();
    return true;
}

// Back to no colour chosen, no cost and a fixed camera. The eye and target set here last until
// PlaceCamera finds the head bone of a loaded pet.
void CUIStyleShopPet::ResetView() {
    m_ChosenColour = -1;
    m_Cost = 0;
    m_Eye = D3DXVECTOR3(0, 32, 100);
    m_Target = D3DXVECTOR3(0, 0, 0);
    m_Rotation = D3DXVECTOR3(0, 0, 0);
    m_TurningUp = m_TurningDown = 0;
}

// Walks the flat index one way, wrapping at both ends, to the next row that has a part for this
// pet kind. With 5 rows, forward from 4 gives 0 and back from 0 gives 4; from -1 both directions
// begin at 0.
void CUIStyleShopPet::StepColour(int delta) {
    CStyleTable* table = g_pStyleTable;
    const HalixItem* item = GetPetItem();
    const int32_t total = table && item ? table->KeyedRowCount() : 0;
    int32_t index = m_ChosenColour;
    // At most one full round is tried, so a table with nothing for this kind ends in the refusal
    // below. Without a table or a pet item the total is 0 and the refusal comes at once.
    for (int32_t tries = 0; tries < total; ++tries) {
        if (delta > 0)
            index = index + 1 > total - 1 ? 0 : index + 1;
        else
            index = index == -1 ? 0 : index == 0 ? total - 1 : index - 1;
        int32_t key = 0, row = 0;
        if (!table->FindFlatRow(index, key, row)) continue;
        if (table->GetPartValue(item->GetAttribute(0), key, row) != 0) {
            m_ChosenColour = index;
            ApplyColour();
            return;
        }
    }
    m_ChosenColour = -1;
    ReportItemPetResult(kNoColourResult);
}

// Recolours the preview from what it wears now to the chosen row. Nothing changes unless the row
// has a part for this pet kind and the actor is loaded, since the change works on the actor's
// instance.
void CUIStyleShopPet::ApplyColour() {
    CStyleTable* table = g_pStyleTable;
    const HalixItem* item = GetPetItem();
    int32_t key = 0, row = 0;
    if (!table || !item || !table->FindFlatRow(m_ChosenColour, key, row)) return;
    const int32_t kind = item->GetAttribute(0);
    StyleRow found;
    table->GetRow(key, row, found);
    EntityObjectClass* pet = FindPreviewPet();
    HalixActorClass* actor = pet ? pet->GetActor() : nullptr;
    CEquipManager* equip = CEquipManager::GetInstance();
    if (table->GetPartValue(kind, key, row) == 0 || found.order == -1 || !equip || !actor ||
        !actor->CheckLoaded())
        return;
    // The equip manager needs the colour being replaced as well as the new one. On the first
    // change that is the item's own colour: option 517 starts from type 2, row 5, while an own key
    // of 0 starts from -1 for both.
    int32_t fromType = m_PreviewedType, fromRow = m_PreviewedRow;
    if (fromType == -1) {
        int32_t ownKey = 0, ownRow = 0;
        PetOwnColour(*item, ownKey, ownRow);
        fromType = ownKey > 0 && ownRow >= 0 ? ownKey : -1;
        fromRow = ownKey > 0 && ownRow >= 0 ? ownRow : -1;
    }
    const int32_t type = static_cast<int32_t>(found.styleKey);
    equip->ChangePetStyle(CStyleTable::GetPartIndex(kind), actor->GetActorInstance(), fromRow,
                          CStyleTable::GetTabIndex(fromType), row, CStyleTable::GetTabIndex(type));
    // Recorded only after the change was made, so the next step replaces what the preview really
    // wears.
    m_PreviewedType = type;
    m_PreviewedRow = row;
}

// Does more than show text: it also sets m_Cost, which Buy compares with the player's money. It
// runs on each Draw that is not paused.
void CUIStyleShopPet::UpdateTexts() {
    CStyleTable* table = g_pStyleTable;
    const HalixItem* item = GetPetItem();
    int32_t key = 0, row = 0;
    const bool chosen = table && table->FindFlatRow(m_ChosenColour, key, row);
    m_ColourName = kPetEmpty;
    if (chosen)
        if (std::string name = table->GetRowName(key, row); !name.empty()) m_ColourName = name;
    SetControlText(*this, kName, m_ColourName);
    SetControlText(*this, m_Map.name2, m_ColourName);
    // A negative price control means the layout shows no price. Leaving here keeps m_Cost at the 0
    // set by ResetView.
    if (m_Map.price < 0) return;
    m_PriceText.clear();
    if (item) {
        int32_t ownKey = 0, ownRow = 0;
        PetOwnColour(*item, ownKey, ownRow);
        // No choice, or the colour the pet already has, costs nothing. An item with option 517
        // therefore shows 0 while key 2, row 5 is chosen.
        if (!chosen || (key == ownKey && row == ownRow)) {
            m_PriceText = "0";
            m_Cost = 0;
        } else {
            m_Cost = table->GetPartPrice(item->GetAttribute(0), key, row);
            FontClass::FormatMoney(m_PriceText, m_Cost);
        }
    }
    SetControlText(*this, m_Map.price, m_PriceText);
}

// Row and key are written only when the result is true. True also guarantees that the pet item was
// found, and both Buy methods rely on that when they use it without a null check.
bool CUIStyleShopPet::BuildPurchase(uint8_t& row, uint8_t& key) {
    CStyleTable* table = g_pStyleTable;
    const HalixItem* item = GetPetItem();
    int32_t k = 0, r = 0;
    if (m_ChosenColour == -1 || !table || !table->FindFlatRow(m_ChosenColour, k, r)) return false;
    if (item) {
        int32_t ownKey = 0, ownRow = 0;
        PetOwnColour(*item, ownKey, ownRow);
        // The pet's own colour is refused here with a chat line; the other refusals in this method
        // are silent.
        if (k == ownKey && r == ownRow) {
            PetChat(kSameColourText, 12);
            return false;
        }
    }
    StyleRow found;
    table->GetRow(k, r, found);
    if (!item || table->GetPartValue(item->GetAttribute(0), k, r) == 0 || found.order == -1) return false;
    row = static_cast<uint8_t>(r);
    key = static_cast<uint8_t>(k);
    return true;
}

void CUIStyleShopPet::Buy() {
    // Brings m_Cost up to date with the current choice before the money check, rather than
    // trusting the last drawn frame.
    UpdateTexts();
    if (CNpcTradeBase::PlayerMoney() < m_Cost) {
        ReportItemPetResult(kNoMoneyResult);
        return;
    }
    uint8_t row = 0, key = 0;
    if (!BuildPurchase(row, key)) return;
    const HalixItem* item = GetPetItem();
    ByteWriter w;
    // The request is 16 bytes: the NPC's id word, the pet item's type and id, then one byte each
    // for inventory, slot, row and key. Row goes before key, the same order the reply uses.
    w.U32(m_Npc.m_ID).U32(item->GetID().m_Type).U32(item->GetID().m_ID);
    w.U8(static_cast<uint8_t>(item->GetInven())).U8(static_cast<uint8_t>(item->GetSlot())).U8(row).U8(key);
    HalixItemSlotManager::SendUnlockedRequest(kBuyRequest, w.Bytes().data(), w.Bytes().size());
}

// Adds one step per Update for each held button, so holding both cancels out. The angle is pulled
// back by a full turn at either limit, which keeps it from growing while a button is held.
void CUIStyleShopPet::StepTurn() {
    if (m_TurningUp) m_Rotation.y += kTurnStep;
    if (m_TurningDown) m_Rotation.y -= kTurnStep;
    if (m_Rotation.y >= kFullTurn) m_Rotation.y -= kFullTurn;
    if (m_Rotation.y <= -kFullTurn) m_Rotation.y += kFullTurn;
}

void CUIStyleShopPet::PlaceCamera() {
    EntityObjectClass* pet = FindPreviewPet();
    HalixActorClass* actor = pet ? pet->GetActor() : nullptr;
    const HalixActorInst* instance = actor && actor->CheckLoaded() ? actor->GetActorInstance() : nullptr;
    D3DXVECTOR3 head;
    if (!instance || !instance->GetBonePosition(kPetHeadBone, &head)) return;
    const float yaw = pet->GetRotation().y;
    m_Target = head;
    // Puts the eye level with the head, kEyeDistance away along the pet's facing. A yaw of 0 moves
    // it along +z, a quarter turn along +x. The turn buttons do not enter here; their angle goes
    // to the snapshot separately.
    m_Eye = head + D3DXVECTOR3(std::sin(yaw), 0, std::cos(yaw)) * kEyeDistance;
}

bool CUIStyleShopPet::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    if (index == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    if (index == m_Map.turnUp) m_TurningUp = 1;
    if (index == m_Map.turnDown) m_TurningDown = 1;
    return true;
}

bool CUIStyleShopPet::OnLButtonUp() {
    // Cleared before the controls are asked, so letting go anywhere stops the turning, even off
    // the button that started it.
    m_TurningUp = m_TurningDown = 0;
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index == kClose || index == m_Map.close2) {
        CloseWithClick(*this, m_pWindows);
        return true;
    }
    if (index == kColourPrev || index == kColourNext) {
        StepColour(index == kColourNext ? 1 : -1);
    } else if (index == m_Map.buy) {
        Buy();
    } else if (index == m_Map.reset) {
        ResetView();
    } else if (index < 0) {
        // No control took the release, so it may be a pet item being put into the window.
        // Otherwise the click is still swallowed over the window, so it does not go on to what
        // lies behind.
        return TakeHeldPetItem() || IsMouseOver();
    }
    return true;
}

bool CUIStyleShopPet::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

// Turn and camera come before the snapshot so that the picture uses this frame's values. The
// elapsed time is not used.
void CUIStyleShopPet::Update(float) {
    EntityObjectClass* pet = FindPreviewPet();
    if (!pet) return;
    HalixActorClass* actor = pet->GetActor();
    if (actor && actor->GetCurrentAnimation() != kPetAnimation)
        actor->PlayAnimation(kPetAnimation, true, nullptr);
    StepTurn();
    if (!PetDrawPaused()) PlaceCamera();
    if (!actor || !actor->CheckLoaded()) return;
    if (CSnapShot* snapshot = CSnapShot::GetInstance())
        snapshot->RenderEntity(kRenderTarget, pet, m_Eye, m_Target, m_Rotation);
}

void CUIStyleShopPet::Draw() {
    if (PetDrawPaused()) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    EntityObjectClass* pet = FindPreviewPet();
    HalixActorClass* actor = pet ? pet->GetActor() : nullptr;
    const CSnapShot* snapshot = CSnapShot::GetInstance();
    HalixRenderResources* resources = PetPreviewResources();
    const CUIControlBase* picture = GetControl(kPicture);
    // The picture is drawn only once the actor is loaded and the snapshot reports something drawn,
    // and only if the texture can be bound to the target.
    if (actor && actor->CheckLoaded() && snapshot && snapshot->GetDrawn() && resources && picture &&
        SetSnapShotTexture(kRenderTarget, m_pSnapshot.get()))
        GetUI2DBatcher().DrawTexture(m_pSnapshot.get(), picture->m_X, picture->m_Y, 2);
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CUIControlBase* cell = GetControl(m_Map.icon);
    if (HalixItem* item = GetPetItem(); item && catalogue && cell) {
        UI2DBatcher& batcher = GetUI2DBatcher();
        if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
            batcher.DrawTexture(icon, cell->m_X + 1, cell->m_Y + 1, 2);
    }
    UpdateTexts();
}

void CUIStyleShopPet::Show() {
    // The target has to exist before Update renders into it; Hide releases it again.
    if (HalixRenderResources* resources = PetPreviewResources()) resources->CreateRenderTarget(kRenderTarget);
    ResetView();
    CUIBase::Show();
}

void CUIStyleShopPet::Hide() {
    // Closing gives the pet item back by clearing its in-use mark. The snapshot texture is let go
    // before the render target it is taken from.
    RemovePreviewPet();
    if (m_pSnapshot) m_pSnapshot->ReleaseTexture();
    if (HalixRenderResources* resources = PetPreviewResources())
        resources->ReleaseRenderTarget(kRenderTarget);
    CUIBase::Hide();
}

void CUIStyleShopPet::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// ---- the pet style item window ----

CUIStyleShopPetItem::CUIStyleShopPetItem(CUIWindowMgr* windows)
    : CUIStyleShopPet(windows, kWindowId, "07_Pet_Style.ui", {13, 6, 7, 8, 9, 10, 11, 12, -1}) {
    g_pPetShopItem = this;
}

CUIStyleShopPetItem::~CUIStyleShopPetItem() {
    if (g_pPetShopItem == this) g_pPetShopItem = nullptr;
}

CUIStyleShopPetItem* CUIStyleShopPetItem::Find() {
    return g_pPetShopItem;
}

HalixItem* CUIStyleShopPetItem::GetStyleItem() const {
    return PetFindBagItem(m_StyleItem);
}

// Needs both items and no other item request under way. The money check of the NPC shop has no
// place here, as the style item is the payment.
void CUIStyleShopPetItem::Buy() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    const HalixItem* style = GetStyleItem();
    if (!slots || !style || slots->IsRequestPending()) return;
    uint8_t row = 0, key = 0;
    if (!BuildPurchase(row, key)) return;
    const HalixItem* pet = GetPetItem();
    ByteWriter w;
    // The request is 22 bytes: type, id, inventory and slot of the style item, the same four for
    // the pet item, then row and key.
    w.U32(style->GetID().m_Type).U32(style->GetID().m_ID);
    w.U8(static_cast<uint8_t>(style->GetInven())).U8(static_cast<uint8_t>(style->GetSlot()));
    w.U32(pet->GetID().m_Type).U32(pet->GetID().m_ID);
    w.U8(static_cast<uint8_t>(pet->GetInven())).U8(static_cast<uint8_t>(pet->GetSlot())).U8(row).U8(key);
    // The wait is noted only if the request really went out, so Hide releases no lock this window
    // did not take.
    if (slots->SendPlainRequest(kUseRequest, w.Bytes().data(), w.Bytes().size())) m_Awaiting = 1;
}

void CUIStyleShopPetItem::OnStyleResult(uint8_t result) {
    // A refusal keeps the item request until the window closes: one try per opening.
    if (result != 0) return;
    m_Awaiting = 0;
    // The style item is looked up before its key is cleared, because it is still needed for the
    // consume call at the end. With the key cleared, a Hide on closing finds no style item to
    // unmark.
    HalixItem* style = GetStyleItem();
    m_StyleItem = HalixID2();
    if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal(); slots && style)
        slots->ConsumePetStyleShopItem(style);
}

void CUIStyleShopPetItem::Show() {
    // Takes over the item the slot manager recorded for this use. A null record leaves the earlier
    // key in place.
    if (const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
        if (!slots->GetStyleUseItem().IsNull()) m_StyleItem = slots->GetStyleUseItem();
    CUIStyleShopPet::Show();
}

void CUIStyleShopPetItem::Hide() {
    // Closing while a reply is still awaited ends the item request here, as otherwise other item
    // actions would stay blocked.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal(); slots && m_Awaiting)
        slots->ReleaseRequest();
    m_Awaiting = 0;
    if (HalixItem* style = GetStyleItem()) style->SetInUse(false);
    CUIStyleShopPet::Hide();
}

// ---- messages ----

namespace {

// 0x0116 and 0x011F: result, pet item type and id, inventory, slot, row, key. Only a success ends the
// item request; a cut reply ends it too, so nothing waits on a reply that cannot be read.
bool ApplyPetStyleReply(CPacketReader* reader, const char* what, uint8_t& result) {
    // The 13 bytes are one for the result, four each for type and id, and one each for inventory,
    // slot, row and key. An empty body stands for a reply that was cut.
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 13, what);
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.empty()) {
        if (slots) slots->ReleaseRequest();
        return false;
    }
    ByteReader r(body.data(), body.size());
    result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const int inven = r.U8();
    const int slot = r.U8();
    const uint8_t row = r.U8();
    const uint8_t key = r.U8();
    if (result != 0) {
        // A refusal counts as a whole reply: it is reported and returns true, leaving the caller
        // to look at the result.
        ReportItemPetResult(result);
        return true;
    }
    if (slots) {
        slots->ReleaseRequest();
        // The reply carries row before key, but this call takes key before row; swapping them
        // would store another colour.
        slots->ItemPetOptionResult(type, id, inven, slot, key, row);
    }
    return true;
}

}  // namespace

int Unflat_0116(CPacketReader* reader) {
    uint8_t result = 0;
    ApplyPetStyleReply(reader, "pet style", result);
    return 0;
}

// The reply is applied to the pet item before the window hears of it, so the colour arrives even
// if the window is gone. On success the window then closes and uses up the style item.
int Unflat_011F(CPacketReader* reader) {
    uint8_t result = 0;
    const bool whole = ApplyPetStyleReply(reader, "pet style item", result);
    if (CUIStyleShopPetItem* window = CUIStyleShopPetItem::Find()) {
        if (whole)
            window->OnStyleResult(result);
        else
            window->EndWait();
    }
    return 0;
}

int RegisterPetStyleMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x0116, nullptr, nullptr, "Unflat_0116", Unflat_0116},
        {0x011F, nullptr, nullptr, "Unflat_011F", Unflat_011F},
    };
    static const uint16_t kSent[] = {CUIStyleShopPet::kBuyRequest, CUIStyleShopPetItem::kUseRequest};
    MarkSentMessages("pet style shops", kSent);
    // Returns the sum of both registrations, so the item pet result messages are counted along
    // with the two handlers above.
    return RegisterMessageFunctions(kFunctions) + RegisterItemPetResultMessages();
}
