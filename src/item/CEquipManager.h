#pragma once
// Dresses actors in the meshes and materials their equipment names: loads every equipment
// definition file once and swaps mesh parts when items are equipped, styles change, mounts or
// pets change look. Every change operation runs under the manager's lock.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>

#include "item/EquipDef.h"

class CItemScript;
class EntityScript;
class EquipEntity;
class HalixActorInst;
class HalixItemBase;

class CEquipManager {
public:
    static constexpr int kHairMeshCount = 48;

    // Loads from the program folder of the 3D system (else the executable's folder).
    CEquipManager();
    explicit CEquipManager(const std::string& programFolder);
    virtual ~CEquipManager();
    CEquipManager(const CEquipManager&) = delete;
    CEquipManager& operator=(const CEquipManager&) = delete;

    static CEquipManager* GetInstance() { return s_pInstance; }

    void LoadDefinitions();
    void InitDefaultMeshes();
    const EquipDefinitionSet& GetDefinitions() const { return m_Definitions; }
    const std::string& GetHairMeshName(int index) const;

    // Either item may be null: put on, take off, exchange.
    void EquipItem(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                   const HalixItemBase* oldItem, int slot, bool force);
    void ChangeFirstStyle(EquipEntity* entity, HalixActorInst* actor, int from, int to);
    void ChangeSecondStyle(EquipEntity* entity, HalixActorInst* actor, int from, int to);
    void ChangeStyleColor(EquipEntity* entity, HalixActorInst* actor, int a, int b, int c, int d);
    void ChangePetStyle(int32_t petKey, HalixActorInst* actor, int b, int c, int d, int e);
    void ChangePetLook(int32_t petKey, HalixActorInst* actor, int from, int to, const CItemScript* petScript);
    void ApplyUniformLook(EquipEntity* entity, HalixActorInst* actor);
    // An object whose template has a part table (the war statues): part 0 of record from + 1 off,
    // part 0 of record to + 1 on, from the object definitions of that table.
    void ChangeTemplatePartMesh(uint32_t typeWord, HalixActorInst* actor, int from, int to);
    // The key of the object definitions a template names; -1 when it names none.
    static int32_t GetTemplatePartTableKey(const EntityScript* script);
    void UpdateWeaponAttachment(EquipEntity* entity, HalixActorInst* actor, bool toAlternate);
    void RefreshHandItems(EquipEntity* player, HalixActorInst* actor);
    void ReattachHandItems(EquipEntity* entity, HalixActorInst* actor);
    void EquipFishingTool(EquipEntity* entity, HalixActorInst* actor);
    void RemoveFishingTool(EquipEntity* entity, HalixActorInst* actor);
    bool ApplyRaceExtraParts(uint32_t typeWord, HalixActorInst* actor, int value);

    // Name builders; they take no lock.
    std::string GetHandMeshName(EquipEntity* entity, const HalixItemBase* item, int slot) const;
    static std::string GetFishingToolMeshName(uint32_t typeWord, uint32_t id, const HalixItemBase* item);
    static std::string GetSantaCapMeshName(uint32_t typeWord);
    static std::string GetHalloweenHornMeshName(uint32_t typeWord, int type);

    // Part index 0-3 of an equipment slot; any slot without one reports and yields 0.
    static int GetPartIndexOfSlot(int slot);

private:
    void ApplyPart(const EquipPart* part, HalixActorInst* actor) const;
    void RemovePart(const EquipPart* part, HalixActorInst* actor) const;
    const HalixItemBase* EquippedItem(EquipEntity* entity, int slot) const;
    const EquipPart* ItemLook(int32_t modelCode, const HalixItemBase* item, int part) const;
    const EquipPart* DefaultLook(int32_t modelCode, int part) const;
    const EquipPart* HairPart(EquipEntity* entity, int32_t modelCode) const;
    bool IsBodyFrozenByCostume(EquipEntity* entity) const;
    void ChangeStyle(EquipEntity* entity, HalixActorInst* actor, int part, int from, int to);
    void EquipBody(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                   const HalixItemBase* oldItem, int slot);
    void EquipHands(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                    const HalixItemBase* oldItem, int slot);
    void EquipSlot78(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                     const HalixItemBase* oldItem);
    void EquipHat(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                  const HalixItemBase* oldItem);
    void HatOn(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item);
    void HatOff(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item, int lookPart);
    void EquipCostume(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* newItem,
                      const HalixItemBase* oldItem, bool force);
    void CostumeOn(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item);
    void CostumeOff(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item);
    void CostumeHead(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item, bool hide);
    void SeasonalMesh(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item, bool attach);
    void EquipRiding(EquipEntity* entity, HalixActorInst* actor, const HalixItemBase* item);
    void AttachHandMesh(EquipEntity* entity, HalixActorInst* actor, int slot, bool attach);

    inline static CEquipManager* s_pInstance = nullptr;

    EquipDefinitionSet m_Definitions;
    std::array<std::string, kHairMeshCount> m_HairMeshNames;
    std::array<std::string, 3> m_DefaultMaterials;
    std::string m_ProgramFolder;
    std::recursive_mutex m_Lock;
};
