/*
 * Changes what an actor shows when its equipment changes: it looks up the part for an item,
 * removes the old one and applies the new. Parts come from tables that LoadDefinitions fills,
 * while hand items, seasonal headwear and fishing tools are meshes attached by name. EquipItem
 * picks a handler by slot; style, pet and fishing operations stand beside it. The entry points
 * take m_Lock and the handlers they call rely on it. What an actor shows is not recorded here, so
 * removal recomputes the part from the old item and callers must name what was really put on.
 */
#include "item/CEquipManager.h"

#include <memory>

#include "core/CFeatureSwitch.h"
#include "core/GemFileSystem.h"
#include "core/HalixResourceManager.h"
#include "entity/ActorModelPort.h"
#include "entity/EntityTemplateDb.h"
#include "item/CInventorySlotManager.h"
#include "item/EquipEntity.h"
#include "item/HalixItem.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemManager.h"
#include "platform/win32/Module.h"
#include "render/Halix3DClass.h"
#include "tables/CItemScript.h"
#include "tables/EntityScript.h"

namespace {

constexpr int kEquipInventory = 0;
constexpr int kEquipSlotWeapon = 5;
constexpr int kEquipSlotShield = 6;
constexpr int kEquipSlotCostume = 14;
constexpr int kEquipSlotHat = 28;
constexpr int32_t kEquipAttrKind = 0;
constexpr int32_t kEquipAttrGroup = 1;
constexpr int32_t kEquipAttrHeadHide = 17;
constexpr int32_t kEquipAttrLookChoice = 79;
constexpr int32_t kEquipCostumeEffectSubtype = 107;
constexpr uint32_t kEquipPlayerKind = 3;

std::string EquipFolderOf(const std::string& programFolder) {
    return programFolder + "\\model\\player\\ief\\";
}

std::string EquipProgramFolder() {
    if (Halix3DClass* system = Halix3DClass::Get()) return system->GetModulePath();
    return win32::GetModuleFolder();
}

bool EquipFileExists(const std::string& path) {
    GemFileSystem& fs = GemFileSystem::Get();
    GemFile* file = fs.Open(path);
    if (!file) return false;
    fs.Close(file);
    return true;
}

// Clears the low seven bits and sets 0x170000: type word 0x30185 gives 0x170180. The alternate
// mesh map is keyed by this code, the main one by the template's model code.
int32_t EquipPlayerModelCodeOf(uint32_t typeWord) {
    return static_cast<int32_t>((typeWord & ~0x7Fu) | 0x170000u);
}

// A template that is not a player's gives -1; EquipBody refuses that value, the other handlers
// pass it on to the lookup.
int32_t EquipTemplateModelCode(const EntityScript* script) {
    const auto* player = dynamic_cast<const PlayerScript*>(script);
    return player ? player->m_ModelCode : -1;
}

const CItemScript* EquipScriptOf(const HalixItemBase* item) {
    return item ? item->GetScript() : nullptr;
}

int32_t EquipScriptAttribute(const HalixItemBase* item, int32_t id) {
    const CItemScript* script = EquipScriptOf(item);
    return script ? script->GetAttribute(id) : 0;
}

// Look indexes start at 0 and table records at 1, so callers that look up a part add 1.
int32_t EquipLookIndexOf(const HalixItemBase* item) {
    const CItemScript* script = EquipScriptOf(item);
    return script ? script->m_LookIndex : 0;
}

// Used as a record number directly, without the 1 that look indexes need. A result of 0 stands for
// a missing item or script as well as for a stored 0.
int32_t EquipVariantOf(const HalixItemBase* item) {
    const CItemScript* script = EquipScriptOf(item);
    return script ? script->GetPackedField() : 0;
}

int32_t EquipHeadModeOf(const HalixItemBase* item) {
    const CItemScript* script = EquipScriptOf(item);
    return script ? script->m_HeadMode : 0;
}

bool IsEquipLookChoiceList(int32_t list) {
    return list == 4 || list == 7 || list == 8 || list == 9;
}

bool EquipFeatureOn(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// An unknown model gives an empty name, which the attach and detach helpers ignore, so an item
// without a mesh for this model is skipped quietly.
std::string EquipMeshOfModel(const std::map<uint32_t, std::string>& map, int32_t modelCode) {
    auto it = map.find(static_cast<uint32_t>(modelCode));
    return it == map.end() ? std::string() : it->second;
}

// Attach and detach both pass through here, so a name ending in ".gmf" becomes the same ".GMF"
// name in both directions. Only ASCII letters change.
std::string EquipUpperMeshName(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

void AttachNamedMesh(HalixActorInst* actor, const std::string& name) {
    ActorModelPort* port = ActorModelPort::Get();
    if (port && actor && !name.empty()) port->AttachMesh(actor, EquipUpperMeshName(name));
}

void DetachNamedMesh(HalixActorInst* actor, const std::string& name) {
    ActorModelPort* port = ActorModelPort::Get();
    if (port && actor && !name.empty()) port->DetachMesh(actor, EquipUpperMeshName(name));
}

}  // namespace

CEquipManager::CEquipManager() : CEquipManager(EquipProgramFolder()) {}

CEquipManager::CEquipManager(const std::string& programFolder) : m_ProgramFolder(programFolder) {
    // The newest manager becomes the shared instance; the destructor clears the pointer only when
    // it still refers to the object being destroyed.
    s_pInstance = this;
    // Hair names by race/sex index; 12 and 13 have none.
    for (int index = 0; index < kPlayerDefinitionCount; ++index) {
        const std::string code = kRaceSexCodes[index];
        if (code.empty()) continue;
        // Three names per race and sex: index 2 with hair 3 fills entry 2 * 3 + 3 - 1 = 8. Skipped
        // indexes leave empty names.
        for (int hair = 1; hair <= 3; ++hair)
            m_HairMeshNames[static_cast<size_t>(index * 3 + hair - 1)] =
                "C_" + code + "_HAIR0" + std::to_string(hair) + ".GMF";
    }
    m_DefaultMaterials = {"Material #01010", "Material #01011", "Material #01012"};
    LoadDefinitions();
    InitDefaultMeshes();
}

CEquipManager::~CEquipManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

const std::string& CEquipManager::GetHairMeshName(int index) const {
    // Static because the function returns a reference, which must stay valid for a bad index too.
    static const std::string kNone;
    return index >= 0 && index < kHairMeshCount ? m_HairMeshNames[static_cast<size_t>(index)] : kNone;
}

void CEquipManager::LoadDefinitions() {
    const std::string folder = EquipFolderOf(m_ProgramFolder);
    auto loadInto = [&](EquipDefinitionSet::ListMap& map, const char* file, int32_t key) {
        if (!file || !*file) return;
        const std::string path = folder + file;
        if (!EquipFileExists(path)) return;
        auto lists = std::make_unique<EquipSlotLists>();
        if (!lists->Load(path)) return;
        EquipDefinitionSet::Insert(map, key, std::move(lists));
    };
    for (int i = 0; i < kPlayerDefinitionCount; ++i) {
        if (!*kPlayerDefinitionFiles[i]) continue;
        loadInto(m_Definitions.m_Players, kPlayerDefinitionFiles[i], GetPlayerDefinitionKey(i));
    }
    for (int i = 0; i < kMountDefinitionCount; ++i)
        loadInto(m_Definitions.m_Mounts, kMountDefinitionFiles[i], GetMountDefinitionKey(i));
    for (int i = 0; i < kPetDefinitionCount; ++i)
        loadInto(m_Definitions.m_Pets, kPetDefinitionFiles[i], GetPetDefinitionKey(i));
    for (int i = 0; i < kEtcDefinitionCount; ++i) loadInto(m_Definitions.m_Etc, kEtcDefinitionFiles[i], i);
    // Read without the existence test: a missing file is the memory file's own report.
    m_Definitions.m_Defaults.Load(folder + "dd.ief");
}

// Registers the default part names of each race and sex code. The spelling is not uniform: AW has
// SHOES_01, ZM has LEG01 and NM has no skirt, so a new code needs its own names checked.
void CEquipManager::InitDefaultMeshes() {
    static constexpr const char* kCodes[] = {"AM", "AW", "KM", "KW", "WM", "WW", "NM",
                                             "NW", "DW", "DM", "EW", "EM", "ZM", "ZW"};
    for (const char* c : kCodes) {
        const std::string code = c;
        const std::string prefix = "C_" + code + "_";
        HalixResourceManager::RegisterPartName(prefix + "HAIR01.GMF");
        HalixResourceManager::RegisterPartName(prefix + "BODY01.GMF");
        HalixResourceManager::RegisterPartName(prefix + (code == "AW" ? "SHOES_01.GMF" : "SHOES01.GMF"));
        HalixResourceManager::RegisterPartName(prefix + "HAND01.GMF");
        HalixResourceManager::RegisterPartName(prefix + "FACE01.GMF");
        HalixResourceManager::RegisterPartName(prefix + (code == "ZM" ? "LEG01.GMF" : "LEGS01.GMF"));
        if (code != "NM") HalixResourceManager::RegisterPartName(prefix + "SKIRT01.GMF");
        if (code == "AW" || code == "KM" || code == "KW" || code == "WM" || code == "WW")
            HalixResourceManager::RegisterPartName(prefix + "A01.GMF");
        if (code == "KM" || code == "KW") HalixResourceManager::RegisterPartName(prefix + "D01.GMF");
        if (code == "EW") {
            HalixResourceManager::RegisterPartName(prefix + "A0.GMF");
            HalixResourceManager::RegisterPartName(prefix + "A4.GMF");
        }
        if (code == "EM" || code == "ZM") HalixResourceManager::RegisterPartName(prefix + "SHOULDER01.GMF");
    }
}

// Body slots 1 to 4 map to parts 0 to 3, and slots 7 and 8 share the parts of 3 and 4. An unknown
// slot is reported and still yields part 0, so the caller carries on.
int CEquipManager::GetPartIndexOfSlot(int slot) {
    switch (slot) {
        case 1:
        case kEquipSlotCostume:
        case kEquipSlotHat:
            return 0;
        case 2:
            return 1;
        case 3:
        case 7:
            return 2;
        case 4:
        case 8:
            return 3;
        default:
            ReportEquipError("Wrong SlotIndex!", __LINE__);
            return 0;
    }
}

// A null part means the lookup found no such look. It is reported and skipped, so in a
// remove-and-apply pair the other half still takes effect.
void CEquipManager::ApplyPart(const EquipPart* part, HalixActorInst* actor) const {
    if (part) {
        part->Apply(actor);
        return;
    }
    ReportEquipError("Equip Fault!", __LINE__);
}

void CEquipManager::RemovePart(const EquipPart* part, HalixActorInst* actor) const {
    if (part) {
        part->Remove(actor);
        return;
    }
    ReportEquipError("Equip Fault!", __LINE__);
}

const HalixItemBase* CEquipManager::EquippedItem(EquipEntity* entity, int slot) const {
    const CInventorySlotManager* slots = entity ? entity->GetItemSlots() : nullptr;
    return slots ? slots->GetItem(kEquipInventory, slot) : nullptr;
}

// A look index of 4 asks for record 5; the list follows from the item's group attribute. Both
// decide the look, which is why EquipBody compares both.
const EquipPart* CEquipManager::ItemLook(int32_t modelCode, const HalixItemBase* item, int part) const {
    if (!item) return nullptr;
    return m_Definitions.GetPlayerPart(modelCode, EquipLookIndexOf(item) + 1,
                                       GetLookListOfGroup(item->GetAttribute(kEquipAttrGroup)), part);
}

const EquipPart* CEquipManager::DefaultLook(int32_t modelCode, int part) const {
    return m_Definitions.GetPlayerPart(modelCode, 1, 0, part);
}

// Hair is part 1 of list 4, the same entry ChangeSecondStyle swaps. It is found through the
// entity's current second style, so that must match what the actor shows.
const EquipPart* CEquipManager::HairPart(EquipEntity* entity, int32_t modelCode) const {
    return m_Definitions.GetPlayerPart(modelCode, entity->GetSecondStyle() + 1, 4, 1);
}

// While such a costume is shown it covers the body, and EquipItem leaves slots 1 to 4 alone.
// CostumeOff later reads the slots afresh, so changes made meanwhile appear then. Kinds 85, 88 and
// 96 count only with their feature on; kind 117 needs none.
bool CEquipManager::IsBodyFrozenByCostume(EquipEntity* entity) const {
    if (!entity->IsCostumeShown()) return false;
    const HalixItemBase* costume = EquippedItem(entity, kEquipSlotCostume);
    if (!costume) return false;
    switch (costume->GetAttribute(kEquipAttrKind)) {
        case 85:
            return EquipFeatureOn(55);
        case 88:
            return EquipFeatureOn(63);
        case 96:
            return EquipFeatureOn(79);
        case 117:
            return true;
        default:
            return false;
    }
}

// Null for newItem or oldItem means that side of the change is empty. The force flag shows the
// item even while the entity hides its costume; it matters for slots 7, 8, 14 and 28 only.
void CEquipManager::EquipItem(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                              const HalixItemBase* oldItem, int slot, bool force) {
    if (!actor) {
        ReportEquipError("Inst is Null!", __LINE__);
        return;
    }
    if (!entity) return;
    const bool body = slot >= 1 && slot <= 4;
    if (body && IsBodyFrozenByCostume(entity)) return;

    std::lock_guard lock(m_Lock);
    if (body) {
        const int32_t modelCode = EquipPlayerModelCodeOf(entity->GetTypeWord());
        const uint8_t mode = entity->GetAppearanceMode();
        // Two model codes ignore body changes while the appearance mode is 11 to 199; other models
        // go on.
        if (mode >= 11 && mode <= 199 && (modelCode == 0x170180 || modelCode == 0x170200)) return;
        EquipBody(entity, actor, newItem, oldItem, slot);
    } else if (slot == kEquipSlotWeapon || slot == kEquipSlotShield) {
        EquipHands(entity, actor, newItem, oldItem, slot);
    } else if (slot == 7 || slot == 8) {
        // While the costume is hidden the new item is dropped but oldItem is kept, so what was on
        // still comes off.
        if (!force && !entity->IsCostumeShown()) newItem = nullptr;
        EquipSlot78(entity, actor, newItem, oldItem);
    } else if (newItem && newItem->GetAttribute(kEquipAttrKind) == 53) {
        // Reached by a new item of kind 53 in any slot not handled above, 14 and 28 included. The
        // old item is not needed, because EquipRiding clears the mount looks itself.
        EquipRiding(entity, actor, newItem);
    } else if (slot == kEquipSlotHat) {
        if (!force && !entity->IsCostumeShown()) newItem = nullptr;
        EquipHat(entity, actor, newItem, oldItem);
    } else if (slot == kEquipSlotCostume) {
        EquipCostume(entity, actor, newItem, oldItem, force);
    }
}

void CEquipManager::EquipBody(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                              const HalixItemBase* oldItem, int slot) {
    const int32_t modelCode = EquipTemplateModelCode(entity->GetTemplate());
    if (modelCode < 0) {
        ReportEquipError("Invalid Player!", __LINE__);
        return;
    }
    const int part = GetPartIndexOfSlot(slot);
    // A body part shows one look at a time: the item's, or the default when the slot is empty.
    // Each branch removes the one showing and applies its successor; an equal look is left
    // untouched.
    if (newItem && oldItem) {
        if (EquipLookIndexOf(newItem) == EquipLookIndexOf(oldItem) &&
            newItem->GetAttribute(kEquipAttrGroup) == oldItem->GetAttribute(kEquipAttrGroup))
            return;
        RemovePart(ItemLook(modelCode, oldItem, part), actor);
        ApplyPart(ItemLook(modelCode, newItem, part), actor);
    } else if (oldItem) {
        RemovePart(ItemLook(modelCode, oldItem, part), actor);
        ApplyPart(DefaultLook(modelCode, part), actor);
    } else if (newItem) {
        RemovePart(DefaultLook(modelCode, part), actor);
        ApplyPart(ItemLook(modelCode, newItem, part), actor);
    }
}

// Picks between two mesh maps. The alternate one serves kind 8 under skill effect 16388 and, with
// feature 56, kind 1 in slot 6. The name depends on the entity's state at the call, so a detach
// must happen in the same state as the attach; UpdateWeaponAttachment makes the swap for kind 8.
std::string CEquipManager::GetHandMeshName(EquipEntity* entity, const HalixItemBase* item, int slot) const {
    const CItemScript* script = EquipScriptOf(item);
    if (!entity || !script) return {};
    const int32_t kind = item->GetAttribute(kEquipAttrKind);
    const bool alternate = (kind == 8 && entity->HasSkillEffect(16388)) ||
                           (EquipFeatureOn(56) && kind == 1 && slot == kEquipSlotShield);
    if (alternate)
        return EquipMeshOfModel(script->m_AltMeshByModel, EquipPlayerModelCodeOf(entity->GetTypeWord()));
    return EquipMeshOfModel(script->m_MeshByModel, EquipTemplateModelCode(entity->GetTemplate()));
}

void CEquipManager::EquipHands(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                               const HalixItemBase* oldItem, int slot) {
    DetachNamedMesh(actor, GetHandMeshName(entity, oldItem, slot));
    AttachNamedMesh(actor, GetHandMeshName(entity, newItem, slot));
}

void CEquipManager::EquipSlot78(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                                const HalixItemBase* oldItem) {
    const int32_t modelCode = EquipTemplateModelCode(entity->GetTemplate());
    auto lookOf = [&](const HalixItemBase* item) -> const EquipPart* {
        const CItemScript* script = EquipScriptOf(item);
        if (!script) return nullptr;
        return m_Definitions.GetPlayerPart(modelCode, script->GetPackedField(), script->m_LookList,
                                           script->m_HeadMode);
    };
    if (newItem && oldItem) {
        // Equal variants count as the same look. When only the old item is given, no default part
        // returns, unlike the body slots.
        if (EquipVariantOf(newItem) == EquipVariantOf(oldItem)) return;
        RemovePart(lookOf(oldItem), actor);
        ApplyPart(lookOf(newItem), actor);
    } else if (oldItem) {
        RemovePart(lookOf(oldItem), actor);
    } else if (newItem) {
        ApplyPart(lookOf(newItem), actor);
    }
}

std::string CEquipManager::GetSantaCapMeshName(uint32_t typeWord) {
    const std::string code = GetRaceSexCode(EquipPlayerModelCodeOf(typeWord));
    return "C_" + code + "_SANTACAP.gmf";
}

std::string CEquipManager::GetHalloweenHornMeshName(uint32_t typeWord, int type) {
    std::string name = "C_" + GetRaceSexCode(EquipPlayerModelCodeOf(typeWord));
    if (type == 1) name += "_HALLOWEEN_HORN.GMF";
    if (type == 2) name += "_HALLOWEEN_HORN02.GMF";
    if (type == 3) name += "_HALLOWEEN_HORN03.GMF";
    return name;
}

// Grades 1 to 6 appear as two digits, so grade 3 gives "I_FISHTOOL_03_" plus the code; a missing
// item or another grade falls back to 01.
std::string CEquipManager::GetFishingToolMeshName(uint32_t typeWord, uint32_t, const HalixItemBase* item) {
    const std::string code = GetRaceSexCode(EquipPlayerModelCodeOf(typeWord));
    const int32_t grade = EquipVariantOf(item);
    const std::string gradeText = grade >= 1 && grade <= 6 ? "0" + std::to_string(grade) + "_" : "01_";
    return "I_FISHTOOL_" + gradeText + code + ".gmf";
}

void CEquipManager::SeasonalMesh(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item,
                                 bool attach) {
    const uint32_t typeWord = entity->GetTypeWord();
    const int32_t variant = EquipVariantOf(item);
    // Variant 0 gives the cap for every type word; other variants give a name only when the type
    // word has bit 0x80, else the name stays empty and nothing is attached or detached.
    std::string name;
    if (variant == 0)
        name = GetSantaCapMeshName(typeWord);
    else if (typeWord & 0x80)
        name = GetHalloweenHornMeshName(typeWord, variant);
    if (attach)
        AttachNamedMesh(actor, name);
    else
        DetachNamedMesh(actor, name);
}

void CEquipManager::HatOn(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item) {
    const int32_t list = EquipScriptAttribute(item, kEquipAttrLookChoice);
    if (!IsEquipLookChoiceList(list)) {
        SeasonalMesh(entity, actor, item, true);
        return;
    }
    const int32_t modelCode = EquipTemplateModelCode(entity->GetTemplate());
    // With head mode 2 the hat replaces the hair, so the hair part comes off before the hat goes
    // on; HatOff puts it back by the same test.
    if (EquipHeadModeOf(item) == 2) RemovePart(HairPart(entity, modelCode), actor);
    ApplyPart(m_Definitions.GetPlayerPart(modelCode, EquipVariantOf(item), list, 1), actor);
}

void CEquipManager::HatOff(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item,
                           int lookPart) {
    const int32_t list = EquipScriptAttribute(item, kEquipAttrLookChoice);
    if (!IsEquipLookChoiceList(list)) {
        SeasonalMesh(entity, actor, item, false);
        return;
    }
    const int32_t modelCode = EquipTemplateModelCode(entity->GetTemplate());
    if (EquipHeadModeOf(item) == 2) ApplyPart(HairPart(entity, modelCode), actor);
    RemovePart(m_Definitions.GetPlayerPart(modelCode, EquipVariantOf(item), list, lookPart), actor);
}

void CEquipManager::EquipHat(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                             const HalixItemBase* oldItem) {
    // The old hat goes first: if both hats replace the hair, it returns for a moment and the new
    // hat removes it again, which keeps removals and applies of the hair in balance.
    if (oldItem) HatOff(entity, actor, oldItem, newItem ? EquipHeadModeOf(oldItem) - 1 : 1);
    if (newItem) HatOn(entity, actor, newItem);
}

// Hides or restores what the costume covers on the head; CostumeOn and CostumeOff both use it, so
// that each removal has a matching apply.
void CEquipManager::CostumeHead(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item,
                                bool hide) {
    const int32_t modelCode = EquipTemplateModelCode(entity->GetTemplate());
    const int32_t head = EquipHeadModeOf(item);
    const EquipPart* part = nullptr;
    if (head == 2 || (head == 1 && EquipScriptAttribute(item, kEquipAttrHeadHide) == 2)) {
        part = HairPart(entity, modelCode);
    } else if (head == 3) {
        // Mode 3 concerns the item worn in slot 7; with that slot empty nothing is touched. The
        // slot is read at each call, so a different item there changes which part is meant.
        const HalixItemBase* worn = EquippedItem(entity, 7);
        if (!worn) return;
        part = m_Definitions.GetPlayerPart(modelCode, EquipLookIndexOf(worn) + 1, 4, 2);
    } else {
        return;
    }
    if (hide)
        RemovePart(part, actor);
    else
        ApplyPart(part, actor);
}

void CEquipManager::CostumeOn(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item) {
    const int32_t modelCode = EquipTemplateModelCode(entity->GetTemplate());
    // Kind 109 dresses the head alone: the body stays as it is, and one part or a seasonal mesh
    // goes on.
    if (item->GetAttribute(kEquipAttrKind) == 109) {
        CostumeHead(entity, actor, item, true);
        const int32_t list = EquipScriptAttribute(item, kEquipAttrLookChoice);
        if (list == 7 || list == 8 || list == 9)
            ApplyPart(
                m_Definitions.GetPlayerPart(modelCode, EquipVariantOf(item), list, EquipHeadModeOf(item) - 1),
                actor);
        else
            SeasonalMesh(entity, actor, item, true);
        return;
    }
    // Clears the body: worn looks and default looks are both taken off, whichever is showing,
    // before the costume's four parts go on.
    for (int slot = 1; slot <= 4; ++slot) {
        const int part = GetPartIndexOfSlot(slot);
        if (const HalixItemBase* worn = EquippedItem(entity, slot))
            RemovePart(ItemLook(modelCode, worn, part), actor);
        RemovePart(DefaultLook(modelCode, part), actor);
    }
    CostumeHead(entity, actor, item, true);
    int32_t list = item->GetAttribute(kEquipAttrLookChoice);
    // A choice of 0 falls back to list 7; CostumeOff must repeat this to name the same parts.
    if (list == 0) list = 7;
    for (int slot = 1; slot <= 4; ++slot)
        ApplyPart(
            m_Definitions.GetPlayerPart(modelCode, EquipVariantOf(item), list, GetPartIndexOfSlot(slot)),
            actor);
}

void CEquipManager::CostumeOff(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item) {
    const int32_t modelCode = EquipTemplateModelCode(entity->GetTemplate());
    CostumeHead(entity, actor, item, false);
    if (item->GetAttribute(kEquipAttrKind) == 109) {
        const int32_t list = EquipScriptAttribute(item, kEquipAttrLookChoice);
        if (list == 7 || list == 8 || list == 9)
            RemovePart(
                m_Definitions.GetPlayerPart(modelCode, EquipVariantOf(item), list, EquipHeadModeOf(item) - 1),
                actor);
        else
            SeasonalMesh(entity, actor, item, false);
        return;
    }
    int32_t list = item->GetAttribute(kEquipAttrLookChoice);
    if (list == 0) list = 7;
    for (int slot = 1; slot <= 4; ++slot) {
        const int part = GetPartIndexOfSlot(slot);
        RemovePart(m_Definitions.GetPlayerPart(modelCode, EquipVariantOf(item), list, part), actor);
        const HalixItemBase* worn = EquippedItem(entity, slot);
        ApplyPart(worn ? ItemLook(modelCode, worn, part) : DefaultLook(modelCode, part), actor);
    }
}

void CEquipManager::EquipCostume(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                                 const HalixItemBase* oldItem, bool force) {
    if (!HalixItemManager::GetInstance()) return;
    if (newItem && oldItem) {
        // Effect ids are the low 16 bits of the item type. Two items of one type leave the running
        // effect alone.
        if (newItem->GetID().m_Type != oldItem->GetID().m_Type) {
            entity->StopEntityEffect(static_cast<int32_t>(oldItem->GetID().m_Type & 0xFFFF),
                                     kEquipCostumeEffectSubtype);
            entity->StartEntityEffect(static_cast<int32_t>(newItem->GetID().m_Type & 0xFFFF),
                                      kEquipCostumeEffectSubtype);
        }
    } else if (newItem) {
        entity->StartEntityEffect(static_cast<int32_t>(newItem->GetID().m_Type & 0xFFFF),
                                  kEquipCostumeEffectSubtype);
    } else if (oldItem) {
        entity->StopEntityEffect(static_cast<int32_t>(oldItem->GetID().m_Type & 0xFFFF),
                                 kEquipCostumeEffectSubtype);
    }
    // With the costume hidden, the entity's current effect is stopped, including one started just
    // above, and only the old costume comes off. This test must therefore follow the effect calls.
    if (!force && !entity->IsCostumeShown()) {
        entity->StopEntityEffect(entity->GetEntityEffectId(), kEquipCostumeEffectSubtype);
        newItem = nullptr;
    }
    if (oldItem) CostumeOff(entity, actor, oldItem);
    if (newItem) CostumeOn(entity, actor, newItem);
}

void CEquipManager::EquipRiding(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item) {
    const uint32_t typeWord = entity->GetTypeWord();
    int32_t key = -1;
    // The first matching bit wins, in the listed order: type word 0x30180 has high part 3 and bit
    // 0x100, so the key is 0x100. Anything but a player keeps -1.
    if ((typeWord >> 16) == kEquipPlayerKind) {
        static constexpr uint32_t kRaceOrder[] = {0x100, 0x200, 0x800, 0x400, 0x8000, 0x2000, 0x1000};
        for (uint32_t bit : kRaceOrder)
            if (typeWord & bit) {
                key = static_cast<int32_t>(bit);
                break;
            }
    }
    if (const CItemScript* script = EquipScriptOf(item)) {
        if (EquipFeatureOn(82) && script->m_CodeName == "IN_ETC_RIDING_TIGER") key = 0xFF00;
        if (EquipFeatureOn(112) && script->m_CodeName == "IN_ETC_RIDING_HORSE_ALL") key = 0x10;
    }
    const int32_t look = EquipLookIndexOf(item);
    if (key < 0 || look < 0) return;
    const EquipSlotLists* lists = m_Definitions.FindMount(key);
    const int count = lists ? lists->GetRecordCount(0) : 0;
    // The previous mount look is unknown here, so both parts of every record are removed before
    // record look + 1 is applied. A key without a table gives a count of 0.
    for (int record = 1; record <= count; ++record)
        for (int part : {0, 1}) RemovePart(m_Definitions.GetMountPart(key, record, part), actor);
    for (int part : {0, 1}) ApplyPart(m_Definitions.GetMountPart(key, look + 1, part), actor);
}

// Styles count from 0: a change from 0 to 2 removes record 1 and applies record 3.
void CEquipManager::ChangeStyle(EquipEntity* entity, HalixActorInst* actor, int part, int from, int to) {
    if (from == to || !entity) return;
    std::lock_guard lock(m_Lock);
    const int32_t modelCode = EquipTemplateModelCode(entity->GetTemplate());
    const EquipPart* oldPart = m_Definitions.GetPlayerPart(modelCode, from + 1, 4, part);
    const EquipPart* newPart = m_Definitions.GetPlayerPart(modelCode, to + 1, 4, part);
    // Both parts are checked before the actor is touched, so a missing one leaves the old style on
    // instead of half a change.
    if (!oldPart || !newPart) {
        ReportEquipError("Equip Fault!", __LINE__);
        return;
    }
    oldPart->Remove(actor);
    newPart->Apply(actor);
}

void CEquipManager::ChangeFirstStyle(EquipEntity* entity, HalixActorInst* actor, int from, int to) {
    ChangeStyle(entity, actor, 0, from, to);
}

void CEquipManager::ChangeSecondStyle(EquipEntity* entity, HalixActorInst* actor, int from, int to) {
    ChangeStyle(entity, actor, 1, from, to);
}

// The pair a and b gives the record and part to remove, c and d those to apply: a = 2, b = 1
// removes record 3, part 1 of list 5. Bit 0x80 in a or b skips the removal, which covers -1 too;
// bit 0x80 in c or a negative d skips the apply.
void CEquipManager::ChangeStyleColor(EquipEntity* entity, HalixActorInst* actor, int a, int b, int c, int d) {
    if (!entity || !EquipFeatureOn(43) || (a == c && b == d)) return;
    std::lock_guard lock(m_Lock);
    const int32_t modelCode = EquipTemplateModelCode(entity->GetTemplate());
    if (!(a & 0x80) && !(b & 0x80)) RemovePart(m_Definitions.GetPlayerPart(modelCode, a + 1, 5, b), actor);
    if (!(c & 0x80) && d >= 0) ApplyPart(m_Definitions.GetPlayerPart(modelCode, c + 1, 5, d), actor);
}

void CEquipManager::ChangePetStyle(int32_t petKey, HalixActorInst* actor, int b, int c, int d, int e) {
    if (!EquipFeatureOn(44) || (b == d && c == e)) return;
    std::lock_guard lock(m_Lock);
    if (!(b & 0x80) && !(c & 0x80)) RemovePart(m_Definitions.GetPetPart(petKey, b + 1, 5, c), actor);
    if (!(d & 0x80) && e >= 0) ApplyPart(m_Definitions.GetPetPart(petKey, d + 1, 5, e), actor);
}

void CEquipManager::ChangePetLook(int32_t petKey, HalixActorInst* actor, int from, int to,
                                  const CItemScript* petScript) {
    if (from == to || !actor) return;
    std::lock_guard lock(m_Lock);
    // Such a pet has a fixed look: the record comes from attribute 37, from and to are ignored
    // apart from the equality test above, and nothing is taken off.
    if (petScript && petScript->GetAttribute(27) > 1) {
        const int32_t record = petScript->GetAttribute(37);
        if (record >= 1) ApplyPart(m_Definitions.GetPetPart(petKey, record, 0, 0), actor);
        return;
    }
    // A freshly made pet wears no variant (-1): nothing to take off, and no missing look to report.
    if (from >= 0) RemovePart(m_Definitions.GetPetPart(petKey, from, 0, 0), actor);
    ApplyPart(m_Definitions.GetPetPart(petKey, to, 0, 0), actor);
}

// Puts record 1 of list 10 on all four body parts. Only default looks are removed, so the body
// should be showing those when this is called.
void CEquipManager::ApplyUniformLook(EquipEntity* entity, HalixActorInst* actor) {
    if (!entity) return;
    std::lock_guard lock(m_Lock);
    const int32_t modelCode = EquipTemplateModelCode(entity->GetTemplate());
    for (int slot = 1; slot <= 4; ++slot) {
        const int part = GetPartIndexOfSlot(slot);
        RemovePart(DefaultLook(modelCode, part), actor);
        ApplyPart(m_Definitions.GetPlayerPart(modelCode, 1, 10, part), actor);
    }
}

void CEquipManager::ChangeTemplatePartMesh(uint32_t typeWord, HalixActorInst* actor, int from, int to) {
    const int32_t key = GetTemplatePartTableKey(EntityTemplateDb::FindScript(typeWord));
    if (key < 0 || !actor) return;
    std::lock_guard lock(m_Lock);
    // Equal numbers remove nothing but still apply: with from and to both 0, record 1 goes on
    // alone.
    if (from != to) RemovePart(m_Definitions.GetEtcPart(key, from + 1, 0, 0), actor);
    ApplyPart(m_Definitions.GetEtcPart(key, to + 1, 0, 0), actor);
}

int32_t CEquipManager::GetTemplatePartTableKey(const EntityScript* script) {
    // Only the statues' templates carry a part table; its key is their first kept word.
    const auto* statue = dynamic_cast<const StatueScript*>(script);
    return statue ? static_cast<int32_t>(statue->m_Word108) : -1;
}

void CEquipManager::AttachHandMesh(EquipEntity* entity, HalixActorInst* actor, int slot, bool attach) {
    const std::string name = GetHandMeshName(entity, EquippedItem(entity, slot), slot);
    if (attach)
        AttachNamedMesh(actor, name);
    else
        DetachNamedMesh(actor, name);
}

void CEquipManager::UpdateWeaponAttachment(EquipEntity* entity, HalixActorInst* actor, bool toAlternate) {
    if (!entity) return;
    std::lock_guard lock(m_Lock);
    // While an item is in use, or in state 0x70001, the meshes stay and only the animations are
    // chosen anew.
    if (!entity->IsUseItemIdle() || entity->GetStateId() == 0x70001) {
        entity->SelectWeaponAnimations();
        return;
    }
    const HalixItemBase* weapon = EquippedItem(entity, kEquipSlotWeapon);
    const CItemScript* script = EquipScriptOf(weapon);
    if (script && weapon->GetAttribute(kEquipAttrKind) == 8) {
        // Both names are read from the maps directly, because GetHandMeshName would pick by the
        // skill effect active right now, while toAlternate says which mesh is wanted.
        const std::string main =
            EquipMeshOfModel(script->m_MeshByModel, EquipTemplateModelCode(entity->GetTemplate()));
        const std::string alt =
            EquipMeshOfModel(script->m_AltMeshByModel, EquipPlayerModelCodeOf(entity->GetTypeWord()));
        DetachNamedMesh(actor, toAlternate ? main : alt);
        AttachNamedMesh(actor, toAlternate ? alt : main);
    }
    entity->SelectWeaponAnimations();
}

// Empties both hands: meshes and weapon effects go. In state 611 or 612 a part from list 9 is put
// on instead, record 1 or 4. ReattachHandItems undoes it.
void CEquipManager::RefreshHandItems(EquipEntity* player, HalixActorInst* actor) {
    if (!player || !player->IsActorLoaded()) return;
    std::lock_guard lock(m_Lock);
    AttachHandMesh(player, actor, kEquipSlotWeapon, false);
    player->SetWeaponEffects(false);
    AttachHandMesh(player, actor, kEquipSlotShield, false);
    const int32_t modelCode = EquipTemplateModelCode(player->GetTemplate());
    const int32_t state = player->GetPlayerState();
    if (state == 611) ApplyPart(m_Definitions.GetPlayerPart(modelCode, 1, 9, 3), actor);
    if (state == 612) ApplyPart(m_Definitions.GetPlayerPart(modelCode, 4, 9, 3), actor);
}

void CEquipManager::ReattachHandItems(EquipEntity* entity, HalixActorInst* actor) {
    if (!entity || !entity->IsActorLoaded()) return;
    std::lock_guard lock(m_Lock);
    const int32_t modelCode = EquipTemplateModelCode(entity->GetTemplate());
    // Both records are taken off without asking the state, which may have changed since one was
    // put on.
    RemovePart(m_Definitions.GetPlayerPart(modelCode, 1, 9, 3), actor);
    RemovePart(m_Definitions.GetPlayerPart(modelCode, 4, 9, 3), actor);
    AttachHandMesh(entity, actor, kEquipSlotWeapon, true);
    entity->SetWeaponEffects(true);
    AttachHandMesh(entity, actor, kEquipSlotShield, true);
}

void CEquipManager::EquipFishingTool(EquipEntity* entity, HalixActorInst* actor) {
    if (!entity) return;
    std::lock_guard lock(m_Lock);
    AttachHandMesh(entity, actor, kEquipSlotWeapon, false);
    entity->SetWeaponEffects(false);
    AttachHandMesh(entity, actor, kEquipSlotShield, false);
    AttachNamedMesh(actor, GetFishingToolMeshName(entity->GetTypeWord(), 0, entity->GetFishingItem()));
}

void CEquipManager::RemoveFishingTool(EquipEntity* entity, HalixActorInst* actor) {
    if (!entity) return;
    std::lock_guard lock(m_Lock);
    // The name is built again from the current fishing item, so that item must still be the one
    // EquipFishingTool saw, or the mesh of another grade is named.
    DetachNamedMesh(actor, GetFishingToolMeshName(entity->GetTypeWord(), 0, entity->GetFishingItem()));
    AttachHandMesh(entity, actor, kEquipSlotWeapon, true);
    entity->SetWeaponEffects(true);
    AttachHandMesh(entity, actor, kEquipSlotShield, true);
}

// Values 0 to 6 select default records 1 to 7, parts 0 and 2. Players without bit 0x8000, other
// entities and values outside the range need nothing and count as success. False means a part was
// missing, though the other one, if found, is still applied.
bool CEquipManager::ApplyRaceExtraParts(uint32_t typeWord, HalixActorInst* actor, int value) {
    if ((typeWord >> 16) != kEquipPlayerKind || !(typeWord & 0x8000) || value < 0 || value > 6) return true;
    std::lock_guard lock(m_Lock);
    const EquipPart* first = m_Definitions.GetDefaultPart(value + 1, 0);
    const EquipPart* third = m_Definitions.GetDefaultPart(value + 1, 2);
    if (first) first->Apply(actor);
    if (third) third->Apply(actor);
    return first && third;
}
