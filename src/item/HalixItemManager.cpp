/*
 * Creates items from server records, entity entries or plain ids, puts them into a slot manager,
 * and answers questions about their kind, equipment slot, sounds and icons. Creation starts with a
 * script lookup by type and stops with a bug report when there is no row. The add and equip
 * methods then place the item, run the mesh hook where it applies, and return null after deleting
 * an item that cannot be placed. The constructor loads the tables, icon handles and kind names
 * once, and the lookups read from them afterwards. Items keep a raw pointer to their script row,
 * so they depend on this manager's script table staying loaded.
 */
#include "item/HalixItemManager.h"

#include <cstdio>
#include <utility>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "core/ServiceHub.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "platform/win32/Crt.h"
#include "render/Halix3DClass.h"
#include "tables/CFishingItemTable.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/CPlayerClassDamageTable.h"
#include "tables/CTextTable.h"
#include "tables/ClientSetItemScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUITextureMgr.h"

namespace {

constexpr int32_t kCreateFromRecordReport = 355;
constexpr int32_t kCreateFailReport = 396;
constexpr int32_t kCreateEquipReport = 351;
constexpr int32_t kIconReport = 348;
constexpr uint32_t kVariantIconFeature = 4;
constexpr uint32_t kOffHandFeature = 56;
constexpr int32_t kOptionIconVariant = 41;
constexpr int32_t kOptionAltIcon = 47;
constexpr int32_t kOptionClearBagFlags = 64;
constexpr int32_t kOptionBinding = 76;
constexpr int32_t kCatalogueBagFlagAAttr = 56;
constexpr int32_t kCatalogueBagFlagBAttr = 57;
constexpr int32_t kCatalogueWeightAttr = 2;
constexpr int32_t kClassRateAttr = 20;
constexpr int kFishingLoadAll = 3;

// Kind and text id of each kind name, in building order.
constexpr std::pair<int32_t, int32_t> kKindNameTexts[] = {
    {1, 3402},   {2, 3403},   {4, 3404},   {3, 3405},   {5, 3406},  {9, 3407},   {10, 3408},  {11, 3409},
    {12, 3410},  {6, 3411},   {7, 3412},   {8, 3466},   {13, 3414}, {14, 3415},  {16, 3416},  {15, 3417},
    {17, 3418},  {18, 3419},  {19, 3421},  {21, 3422},  {20, 3423}, {23, 3425},  {22, 3426},  {97, 3497},
    {24, 3429},  {25, 3430},  {26, 3431},  {27, 3432},  {82, 3494}, {83, 3495},  {84, 3496},  {29, 3434},
    {30, 3435},  {34, 3437},  {39, 3438},  {40, 3439},  {41, 3440}, {42, 3441},  {37, 3442},  {38, 3443},
    {167, 3468}, {36, 3444},  {43, 3445},  {35, 3446},  {46, 3447}, {28, 3448},  {33, 3449},  {54, 3453},
    {55, 3454},  {66, 3456},  {67, 3457},  {68, 3458},  {93, 3498}, {121, 3397}, {122, 3398}, {123, 3399},
    {148, 3396}, {149, 3395}, {53, 3459},  {69, 3461},  {70, 3462}, {71, 3463},  {94, 3499},  {72, 3464},
    {81, 3467},  {52, 4501},  {131, 4502}, {147, 3053}, {95, 3054}, {120, 3055}, {160, 3060}, {171, 3061},
    {172, 3062}, {173, 3063}, {174, 3064},
};
// Adding or removing a row above means changing this count too.
static_assert(std::size(kKindNameTexts) == 75);

// These kinds share equipment slots 9 to 12, unlike the kinds that GetEquipSlotOfItem maps to one
// fixed slot.
bool IsRingItemKind(int32_t kind) {
    return kind == 19 || kind == 20 || kind == 21 || kind == 95;
}

// A null item gives kind 0, which none of the kind tests in this file accept, so callers can pass
// the content of an empty slot straight in.
int32_t CatalogueKindOf(const HalixItem* item) {
    return item ? item->GetAttribute(kItemAttrKind) : 0;
}

// The default resolver, used when the constructor is given none. It returns the null handle while
// there is no resource manager.
ResHandle FindIconHandle(const std::string& path) {
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    if (!resources) return ResHandle::Null();
    ResourceRequest request;
    request.path = path;
    request.kind = CUITextureMgr::kResourceKind;
    // Loaded as the interface's own pictures are: the default mode never brings the file in.
    request.loadMode = CUITextureMgr::kLoadParameter;
    return resources->FindHandle(request);
}

HalixResource* IconResourceOf(ResHandle handle) {
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    return resources && !handle.IsNull() ? resources->GetResource(handle) : nullptr;
}

void ShowItemChatText(int32_t textId) {
    Services().Chat().AddSystemMessage(GameText(textId), HalixItemManager::kItemChatKind);
}

// A slot manager without an owner entity yields a default-constructed id, so the report can still
// be formatted.
HalixID2 OwnerIdOf(const HalixItemSlotManager& manager) {
    const NetEntityClass2* entity = manager.GetOwner();
    return entity ? entity->GetID() : HalixID2();
}

// The target manager's owner comes first in the text and the local one second; swapping the
// arguments would reverse the meaning of the report.
void FormatOtherClientBody(char* body, size_t size, const HalixItemSlotManager& owner,
                           const HalixItemSlotManager& local, uint32_t itemType) {
    const HalixID2 ownerId = OwnerIdOf(owner);
    const HalixID2 localId = OwnerIdOf(local);
    std::snprintf(body, size, "cur player Type:%x, Id:%x,  gClient Type:%x, Id:%x, ItemType:%x",
                  ownerId.m_Type, ownerId.m_ID, localId.m_Type, localId.m_ID, itemType);
}

}  // namespace

// Kinds listed here may show icons from columns other than 0 in SelectIconHandle, and from columns
// 3 and 5 in SelectAltIconHandle. For other kinds the icon options have no effect on the picture.
bool HalixItemManager::IsVariantIconKind(int32_t kind) {
    switch (kind) {
        case 66:
        case 67:
        case 68:
        case 93:
        case 121:
        case 122:
        case 123:
        case 148:
        case 149:
        case 150:
        case 151:
        case 152:
            return true;
        default:
            return false;
    }
}

// The order matters: the folders and the resolver must be settled before the tables and icons are
// loaded, and the script table must exist before the fishing table and SetTextures use it.
HalixItemManager::HalixItemManager(const std::string& dataFolder, const std::string& bitmapsFolder,
                                   IconResolver resolver)
    : m_DataFolder(dataFolder), m_BitmapsFolder(bitmapsFolder), m_Resolver(std::move(resolver)) {
    s_pInstance = this;
    Halix3DClass* engine = Halix3DClass::Get();
    // Empty arguments are filled in from the engine. If there is no engine either, the bitmaps
    // folder stays empty, SetTextures is skipped and the icon maps hold nothing.
    if (m_DataFolder.empty() && engine) m_DataFolder = std::string(engine->GetModulePath()) + "\\data";
    if (m_BitmapsFolder.empty() && engine) m_BitmapsFolder = engine->GetBitmapsPath();
    if (!m_Resolver) m_Resolver = FindIconHandle;
    m_pScripts = std::make_unique<CItemScriptTable>(m_DataFolder.c_str());
    m_pFishing = std::make_unique<CFishingItemTable>();
    m_pFishing->Load(m_DataFolder.c_str(), m_pScripts.get(), kFishingLoadAll);
    m_pClassDamage = std::make_unique<CPlayerClassDamageTable>(m_DataFolder.c_str());
    if (!m_BitmapsFolder.empty()) SetTextures();
    BuildKindNames();
    m_ShopPriceFlag = 0;
}

HalixItemManager::~HalixItemManager() {
    // The fishing table was loaded with a pointer to the script table, so it is released first.
    m_pFishing.reset();
    m_pScripts.reset();
    m_pClassDamage.reset();
    m_KindByName.clear();
    m_NameByKind.clear();
    for (auto& icons : m_Icons) icons.clear();
    // A manager constructed later has already taken over the instance pointer; the check keeps the
    // older one from clearing it.
    if (s_pInstance == this) s_pInstance = nullptr;
}

const CItemScript* HalixItemManager::FindScript(uint32_t type) const {
    return m_pScripts ? m_pScripts->FindScript(type) : nullptr;
}

bool HalixItemManager::IsFishingBait(uint32_t type) const {
    return m_pFishing && m_pFishing->GetBait(static_cast<int32_t>(type)) != nullptr;
}

// The caller owns the returned item until a slot manager accepts it.
HalixItem* HalixItemManager::CreateItemFromGR(const GR_Item& record) const {
    const CItemScript* script = FindScript(record.type);
    if (!script) {
        char body[160];
        std::snprintf(body, sizeof(body),
                      "CreateItem with grItem  GR_item type:%x, id:%x,  HalixID2 type:%x, id:%x ",
                      record.type, record.id, record.type, record.id);
        SendBugReport(kCreateFromRecordReport, "item script null", body);
        return nullptr;
    }
    return new HalixItem(record, script);
}

HalixItem* HalixItemManager::CreateItemFromID(const HalixID2& id) const {
    const CItemScript* script = FindScript(id.m_Type);
    if (!script) {
        char body[96];
        std::snprintf(body, sizeof(body), "CreateItem Fail with HalixID2 item type : %x ", id.m_Type);
        SendBugReport(kCreateFailReport, "CreateItem Fail", body);
        return nullptr;
    }
    return new HalixItem(id, script);
}

HalixItem* HalixItemManager::CreateItemFromNewEntity(const GR_NewEntityItem& entry) const {
    const CItemScript* script = FindScript(entry.type);
    if (!script) {
        char body[96];
        std::snprintf(body, sizeof(body), "CreateItem Fail with gr_NewEntityItem  item type : %x ",
                      entry.type);
        SendBugReport(kCreateFailReport, "CreateItem Fail", body);
        return nullptr;
    }
    auto* item = new HalixItem(HalixID2(entry.type, entry.id), script);
    // The entry carries just an id and a place, so the item is built from the id, and the place is
    // set here over the 255/255 an id-made item starts with. Its other values come from the
    // script.
    item->SetInven(entry.inven);
    item->SetSlot(entry.slot);
    return item;
}

// Takes over the item on failure: it is deleted and null is returned, so callers must not touch
// their pointer afterwards. The item's place is written after the slot manager has accepted it.
HalixItem* HalixItemManager::PlaceEquipped(HalixItem* item, HalixItemSlotManager& owner, int slot,
                                           const char* label) const {
    if (!owner.SetEquipItem(slot, item, label)) {
        // Logged before the delete because the message reads the item's id.
        ClientLogOnce("item-equip-place", "item %u of type %x does not fit equipment slot %d; dropped",
                      item->GetID().m_ID, item->GetID().m_Type, slot);
        delete item;
        return nullptr;
    }
    item->SetInven(HalixItemSlotManager::kEquipInven);
    item->SetSlot(slot);
    return item;
}

// Equipment records with applyMeshes set go through PlaceEquipped and the mesh hook. Everything
// else, including an equipment record with applyMeshes off, goes through SetItem. The returned
// pointer refers to an item that is already placed in owner, so the caller must not delete it.
HalixItem* HalixItemManager::CreateAndAddItem(const GR_Item& record, HalixItemSlotManager& owner,
                                              bool applyMeshes) const {
    HalixItem* item = CreateItemFromGR(record);
    if (!item) return nullptr;
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    HalixItemSlotManager* local = HalixItemSlotManager::GetLocal();
    if (record.inven == HalixItemSlotManager::kEquipInven && applyMeshes) {
        if (!PlaceEquipped(item, owner, record.slot, "CreateAndAddItem")) return nullptr;
        if (hooks.equipMeshes) hooks.equipMeshes(owner.GetOwner(), item, nullptr, record.slot);
    } else {
        // Once a local slot manager exists, this path accepts items for that one alone; an item
        // meant for another owner is reported and dropped. Before there is a local manager the
        // check passes.
        if (local && local != &owner) {
            char body[160];
            FormatOtherClientBody(body, sizeof(body), owner, *local, record.type);
            SendBugReport(kCreateFailReport, "Other Client Item info GR_Item", body);
            delete item;
            return nullptr;
        }
        if (!owner.SetItem(record.inven, record.slot, item, "CreateAndAddItem With GR_ITEM")) {
            ClientLogOnce("item-record-place",
                          "item %u for inventory %u slot %u has no free slot there; dropped", record.id,
                          record.inven, record.slot);
            delete item;
            return nullptr;
        }
    }
    item->SetSlot(record.slot);
    int32_t present = 0;
    // The presence of the option counts, not its value, so one stored with value 0 triggers the
    // clearing as well.
    if (item->FindOption(kOptionClearBagFlags, &present)) {
        HalixItemSlotManager& flags = local ? *local : owner;
        // May be out of range for a slot that is not a bag slot, so it is used below under the
        // bagSlot test.
        const int bagInven = record.slot - HalixItemSlotManager::kBagInvenOffset;
        const bool bagSlot = HalixItemSlotManager::IsBagSlot(record.slot);
        if (!bagSlot &&
            (item->GetAttribute(kCatalogueBagFlagAAttr) || item->GetAttribute(kCatalogueBagFlagBAttr)))
            ClientLogOnce("item-bag-flags", "bag flags of item %u cleared outside a bag slot (slot %u)",
                          record.id, record.slot);
        if (item->GetAttribute(kCatalogueBagFlagAAttr) != 0) {
            // The own value takes precedence over the script's in GetAttribute, so the flag is
            // cleared for this item while the script row shared by its type stays unchanged.
            item->SetAttribute(kCatalogueBagFlagAAttr, 0);
            if (bagSlot) flags.SetInvenFlag(bagInven, 0);
        }
        if (item->GetAttribute(kCatalogueBagFlagBAttr) != 0) {
            item->SetAttribute(kCatalogueBagFlagBAttr, 0);
            if (bagSlot) flags.SetInvenFlag2(bagInven, 0);
        }
    }
    // Runs after placement so that the new item is part of the owner's contents when the weight is
    // updated.
    owner.UpdateWeight();
    return item;
}

// Differs from CreateAndAddItem in its branching: an equipment entry is placed as equipment
// whatever applyMeshes says, and the flag decides just whether the mesh hook runs. Entries for
// other inventories are refused when owner is not the local manager.
HalixItem* HalixItemManager::CreateAndAddNewEntityItem(const GR_NewEntityItem& entry,
                                                       HalixItemSlotManager& owner, bool applyMeshes) const {
    HalixItem* item = CreateItemFromNewEntity(entry);
    if (!item) return nullptr;
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    if (entry.inven != HalixItemSlotManager::kEquipInven) {
        HalixItemSlotManager* local = HalixItemSlotManager::GetLocal();
        if (local && local != &owner) {
            char body[160];
            FormatOtherClientBody(body, sizeof(body), owner, *local, entry.type);
            SendBugReport(kCreateFailReport, "Other Client Item info GR_NewEntityItem", body);
            delete item;
            return nullptr;
        }
        if (!owner.SetItem(entry.inven, entry.slot, item, "CreateAndAddItem GR_NewEntity")) {
            ClientLogOnce("item-entity-place",
                          "entity item %u for inventory %u slot %u has no free slot; dropped", entry.id,
                          entry.inven, entry.slot);
            delete item;
            return nullptr;
        }
    } else {
        if (!PlaceEquipped(item, owner, entry.slot, "Create And AddItem with GR_NewEntityItem"))
            return nullptr;
        if (applyMeshes && hooks.equipMeshes) hooks.equipMeshes(owner.GetOwner(), item, nullptr, entry.slot);
    }
    owner.UpdateWeight();
    return item;
}

HalixItem* HalixItemManager::CreateAndEquipItem(const HalixID2& id, HalixItemSlotManager& owner) const {
    // A hint of -1 means the caller has no slot in mind, which lets the preview method pick slot 6
    // by itself.
    return CreateAndEquipPreviewItem(id, owner, -1);
}

// The hint is a request that is honoured in one case: slot 6 for kind 1 with the off-hand feature
// on. A hint of 6 for kind 2 still gives slot 5, as does the same hint for kind 1 with the feature
// off.
int HalixItemManager::GetPreviewEquipSlot(const HalixItem* item, int slotHint) const {
    if (item && slotHint == 6 && CFeatureSwitch::Instance().IsEnabled(kOffHandFeature) &&
        CatalogueKindOf(item) == 1)
        return 6;
    return GetEquipSlotOfItem(item);
}

HalixItem* HalixItemManager::CreateAndEquipPreviewItem(const HalixID2& id, HalixItemSlotManager& owner,
                                                       int slotHint) const {
    HalixItem* item = CreateItemFromID(id);
    if (!item) {
        char body[64];
        std::snprintf(body, sizeof(body), "type:%x, id:%x", id.m_Type, id.m_ID);
        SendBugReport(kCreateEquipReport, "create and equip halixitem id", body);
        return nullptr;
    }
    int slot = GetPreviewEquipSlot(item, slotHint);
    // Without a hint, a kind 1 item goes to slot 6 if the owner's slot 5 holds kind 2, 3 or 4.
    // With kind 3 in slot 5 the new item lands in 6; with slot 5 empty or holding kind 1 it stays
    // at 5.
    if (slotHint < 0 && CFeatureSwitch::Instance().IsEnabled(kOffHandFeature) && CatalogueKindOf(item) == 1) {
        const int32_t mainKind = CatalogueKindOf(owner.GetItem(HalixItemSlotManager::kEquipInven, 5));
        if (mainKind >= 2 && mainKind <= 4) slot = 6;
    }
    // Kinds that cannot be equipped arrive here as -1. The item has no owner yet, so it must be
    // deleted here.
    if (slot < 0) {
        delete item;
        return nullptr;
    }
    if (!PlaceEquipped(item, owner, slot, "Create And Equip HalixItem")) return nullptr;
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    if (hooks.equipMeshes) hooks.equipMeshes(owner.GetOwner(), item, nullptr, slot);
    Services().Skills().RefreshEntityStateEffect(owner.GetOwner());
    return item;
}

// Returns -1 for a null item or a kind that has no equipment slot, so callers must test the result
// before using it as a slot.
int HalixItemManager::GetEquipSlotOfItem(const HalixItem* item) const {
    if (!item) return -1;
    const int32_t kind = CatalogueKindOf(item);
    if (kind >= 1 && kind <= 12) return 5;
    // Ten consecutive kinds map onto slots 18 to 27: kind 137 gives 18 + 2 = 20.
    if (kind >= 135 && kind <= 144) return 18 + (kind - 135);
    switch (kind) {
        case 13:
            return 1;
        case 14:
            return 2;
        case 15:
            return 0;
        case 16:
            return 3;
        case 17:
            return 4;
        case 18:
            return 6;
        case 22:
        case 97:
            return 7;
        case 23:
            return 8;
        case 29:
        case 30:
        case 34:
        case 167:
            return 13;
        case 85:
        case 88:
        case 96:
        case 117:
            return 14;
        case 109:
            return 28;
        default:
            break;
    }
    if (!IsRingItemKind(kind)) return -1;
    const HalixItemSlotManager* local = HalixItemSlotManager::GetLocal();
    if (!local) return 9;
    // The first free slot wins. If the four are taken, the first one holding the same kind is
    // chosen, so that like replaces like: with kinds 19, 20, 20 and 21 in place, a new kind 20
    // goes to slot 10. Without a match the answer is 9.
    for (int slot = 9; slot <= 12; ++slot)
        if (!local->GetItem(HalixItemSlotManager::kEquipInven, slot)) return slot;
    for (int slot = 9; slot <= 12; ++slot)
        if (CatalogueKindOf(local->GetItem(HalixItemSlotManager::kEquipInven, slot)) == kind) return slot;
    return 9;
}

// Returns 0 when the item can be taken, 15 when it would be too heavy and 4 when there is no free
// slot. The weight is checked first, so 15 wins if both apply. The weight comes from the local
// manager, while free slots are looked up in owner.
int HalixItemManager::CheckCanObtainItem(const HalixItemSlotManager& owner, const HalixItem* item) const {
    const int32_t weight = item ? item->GetAttribute(kCatalogueWeightAttr) : 0;
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    if (const HalixItemSlotManager* local = HalixItemSlotManager::GetLocal();
        local && hooks.localMaxCarryWeight) {
        const int32_t maximum = hooks.localMaxCarryWeight();
        // The limit is three times the maximum, and reaching it already refuses: with a maximum of
        // 1000 and 2900 carried, an item of weight 100 gives exactly 300 percent and returns 15,
        // while one of 99 passes. A maximum of 0 or less turns the check off, which also avoids
        // dividing by zero.
        if (maximum > 0 &&
            static_cast<double>(local->GetCarriedWeight() + weight) / static_cast<double>(maximum) * 100.0 >=
                300.0)
            return 15;
    }
    // One empty slot in any inventory from the main bag upwards is enough; the item's kind plays
    // no part in the choice.
    for (int inven = HalixItemSlotManager::kMainBag; inven < HalixItemSlotManager::kInvenCount; ++inven)
        if (owner.FindEmptySlot(inven) >= 0) return 0;
    return 4;
}

bool HalixItemManager::IsKind9To12(const HalixItem* item) {
    const int32_t kind = CatalogueKindOf(item);
    return kind >= 9 && kind <= 12;
}
bool HalixItemManager::IsKind11Or12(const HalixItem* item) {
    const int32_t kind = CatalogueKindOf(item);
    return kind == 11 || kind == 12;
}
bool HalixItemManager::IsKind9Or10(const HalixItem* item) {
    const int32_t kind = CatalogueKindOf(item);
    return kind == 9 || kind == 10;
}
// The plain negation, so a null item gives true here while the three tests above give false for
// it.
bool HalixItemManager::IsNotKind9To12(const HalixItem* item) {
    return !IsKind9To12(item);
}

// Counts non-zero values, negative ones included, over ids 0 to 84. An option stored with value 0
// is not counted.
int HalixItemManager::CountOptions(const HalixItem* item) {
    if (!item) return 0;
    int count = 0;
    for (int32_t option = 0; option <= HalixItemBase::kLastRecordOption; ++option)
        if (item->GetOption(option) != 0) ++count;
    return count;
}

int32_t HalixItemManager::ClassRate(int32_t classKey, const HalixItem* item, bool rateA) const {
    if (!item || !m_pClassDamage) return 0;
    // The group is the upper half of the type: 0x00290005 gives 0x29, which is 41. Types outside
    // groups 41 and 56 have a rate of 0.
    const uint32_t group = item->GetID().m_Type >> 16;
    if (group != 41 && group != 56) return 0;
    const uint16_t raw = rateA ? m_pClassDamage->GetRateA(classKey) : m_pClassDamage->GetRateB(classKey);
    // The table's 16-bit value is read as signed, so 0xFFF6 counts as -10. With an attribute of
    // 250, a rate of 30 gives 75 and a rate of -10 gives -25; fractions are cut toward zero.
    return item->GetAttribute(kClassRateAttr) * static_cast<int16_t>(raw) / 100;
}

int32_t HalixItemManager::GetClassRateA(int32_t classKey, const HalixItem* item) const {
    return ClassRate(classKey, item, true);
}

int32_t HalixItemManager::GetClassRateB(int32_t classKey, const HalixItem* item) const {
    return ClassRate(classKey, item, false);
}

// Not a silent query: a true result has also put a message in the chat, so calling it twice shows
// the text twice.
bool HalixItemManager::IsCursorItemBound() const {
    const CMouseHandler* mouse = CMouseHandler::GetInstance();
    const HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    // Tests one bit of the option, so values 2 and 3 count as bound while 1 and 4 do not.
    if (!held || !(held->GetOption(kOptionBinding) & 2)) return false;
    ShowItemChatText(6507);
    return true;
}

int HalixItemManager::PlayItemSound(uint32_t type) const {
    const CItemScript* script = FindScript(type);
    if (!script || script->m_Sound1.empty()) return 0;
    // Negative results from the sound service are turned into 0, the same value that an unknown
    // type or a missing sound name gives.
    return std::max(0, Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str()));
}

int HalixItemManager::PlayItemSound2(uint32_t type) const {
    const CItemScript* script = FindScript(type);
    if (!script || script->m_Sound2.empty()) return 0;
    return std::max(0, Services().Sound().PlayInterfaceSound(script->m_Sound2.c_str()));
}

ResHandle HalixItemManager::ResolveIcon(const std::string& name) const {
    std::string path = m_BitmapsFolder + "\\item\\" + name;
    // The whole path is lowered, folder included, so names that differ just in case reach the
    // resolver as the same path. A custom resolver must expect lower-case input.
    for (char& c : path) c = win32::CrtToLower(c);
    return m_Resolver ? m_Resolver(path) : ResHandle::Null();
}

// Fills the six icon columns that the Select methods read: 0 is the normal icon and 1 the
// alternate, 2 and 4 are the normal icon's variants, 3 and 5 the alternate's. A script whose first
// name is empty gets no entry in any column.
void HalixItemManager::SetTextures() {
    for (const auto& [type, script] : m_pScripts->m_Scripts) {
        // Icon file names: the first text, the second, then the four further texts.
        const std::string* names[kIconColumns] = {&script->m_Text1,       &script->m_Text2,
                                                  &script->m_PetTexts[0], &script->m_PetTexts[1],
                                                  &script->m_PetTexts[2], &script->m_PetTexts[3]};
        if (names[0]->empty()) continue;
        const uint32_t key = static_cast<uint32_t>(type);
        ResHandle first = ResolveIcon(*names[0]);
        if (first.IsNull()) {
            const std::string path = m_BitmapsFolder + "\\item\\" + *names[0];
            SendBugReport(kIconReport, "item texture error", path);
            first = ResolveIcon("Quick_Item.gtx");
            if (first.IsNull())
                HalixException(8, path + " texture creation failed!", "HalixItemManager::SetTextures",
                               "item/HalixItemManager", 186);
            m_Icons[0][key] = first;
            continue;
        }
        m_Icons[0][key] = first;
        for (int column = 1; column < kIconColumns; ++column) {
            // A name that is too short skips just its own column, whereas a picture that cannot be
            // resolved ends the loop. If column 2 fails, columns 3 to 5 stay empty for this type
            // even when their names are valid.
            if (names[column]->size() < 5) continue;
            const ResHandle handle = ResolveIcon(*names[column]);
            if (handle.IsNull()) break;
            m_Icons[static_cast<size_t>(column)][key] = handle;
        }
    }
}

// Uses find rather than the index operator, so asking for an unknown type adds no empty entry to
// the map.
ResHandle HalixItemManager::FindIcon(int column, uint32_t type) const {
    const auto& icons = m_Icons[static_cast<size_t>(column)];
    auto it = icons.find(type);
    return it == icons.end() ? ResHandle::Null() : it->second;
}

ResHandle HalixItemManager::GetIconHandleByID(uint32_t type) const {
    return FindIcon(0, type);
}

ResHandle HalixItemManager::SelectIconHandle(const HalixItem* item, bool useAltOption) const {
    if (!item) return ResHandle::Null();
    const uint32_t type = item->GetID().m_Type;
    if (!m_Icons[0].count(type)) return ResHandle::Null();
    const int32_t kind = CatalogueKindOf(item);
    // With the feature off, or for a kind without variants, column 0 is used and both icon options
    // are ignored.
    if (!CFeatureSwitch::Instance().IsEnabled(kVariantIconFeature) || !IsVariantIconKind(kind))
        return FindIcon(0, type);
    if (useAltOption && item->GetOption(kOptionAltIcon) != 0) return SelectAltIconHandle(item);
    // Variant 1 reads column 2 and variant 2 reads column 4. There is no step back to column 0, so
    // a type without a picture in the chosen column gets the null handle.
    switch (item->GetOption(kOptionIconVariant)) {
        case 1:
            return FindIcon(2, type);
        case 2:
            return FindIcon(4, type);
        default:
            return FindIcon(0, type);
    }
}

// Mirrors SelectIconHandle one column further: variant 1 reads column 3, variant 2 column 5,
// anything else column 1. A type without an entry in column 1 gets the null handle, even if a
// variant column has a picture.
ResHandle HalixItemManager::SelectAltIconHandle(const HalixItem* item) const {
    if (!item) return ResHandle::Null();
    const uint32_t type = item->GetID().m_Type;
    if (!m_Icons[1].count(type)) return ResHandle::Null();
    if (!CFeatureSwitch::Instance().IsEnabled(kVariantIconFeature) ||
        !IsVariantIconKind(CatalogueKindOf(item)))
        return FindIcon(1, type);
    switch (item->GetOption(kOptionIconVariant)) {
        case 1:
            return FindIcon(3, type);
        case 2:
            return FindIcon(5, type);
        default:
            return FindIcon(1, type);
    }
}

// The windows draw through this handle, so it shows what GetItemIcon shows: a dead pet's
// alternate icon, and the interface's no-icon picture for a type without an icon.
ResHandle HalixItemManager::GetItemIconHandle(const HalixItem* item) const {
    // An item without a script gets no picture at all, whereas a scripted one whose type has no
    // icon gets the no-icon texture below.
    if (!item || !item->GetScript()) return ResHandle::Null();
    if (!m_Icons[0].count(item->GetID().m_Type)) {
        const CUITextureMgr* textures = CUITextureMgr::GetInstance();
        return textures ? textures->GetTexture(kNoIconTexture) : ResHandle::Null();
    }
    return SelectIconHandle(item, true);
}

HalixResource* HalixItemManager::GetItemIcon(const HalixItem* item) const {
    return IconResourceOf(GetItemIconHandle(item));
}

// Asks for the alternate picture directly, whatever the item's option 47 says; GetItemIcon shows
// it just when that option is set.
HalixResource* HalixItemManager::GetItemAltIcon(const HalixItem* item) const {
    if (!item || !item->GetScript()) return nullptr;
    return IconResourceOf(SelectAltIconHandle(item));
}

void HalixItemManager::LoadSetItemIcons(ClientSetItemScript& sets) const {
    // Passes on this manager's own folder and resolver, so a custom resolver serves the set icons
    // too.
    if (!m_BitmapsFolder.empty()) sets.SetTextures(m_BitmapsFolder, m_Resolver);
}

// The texts are copied here, so the game texts must be available when the manager is constructed.
// emplace keeps the first entry, so if two kinds share a text, FindKindByName returns the one that
// stands earlier in the table, while GetKindName still knows both.
void HalixItemManager::BuildKindNames() {
    for (const auto& [kind, textId] : kKindNameTexts) {
        const std::string name = GameText(textId);
        m_KindByName.emplace(name, kind);
        m_NameByKind.emplace(kind, name);
    }
}

std::string HalixItemManager::GetKindName(int32_t kind) const {
    auto it = m_NameByKind.find(kind);
    return it == m_NameByKind.end() ? std::string() : it->second;
}

// The name must match the game text exactly, including case. An unknown name gives 0, which is not
// a kind in the table.
int32_t HalixItemManager::FindKindByName(const std::string& name) const {
    auto it = m_KindByName.find(name);
    return it == m_KindByName.end() ? 0 : it->second;
}
