#pragma once
// The entity classes of the kinds the factory makes.
// Minimal for now: the pet, siege building, item pet and statue are
// their base with no behaviour of their own; their issues give them theirs.
#include <string>

#include "entity/CLightEntity.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/HalixMonsterClass.h"
#include "entity/HalixTrap.h"
#include "entity/NetEntityClass2.h"

class CPet : public HalixMonsterClass {};
// An item pet: what a pet item makes of it (kind index, item type and the two worn values of option 60).
// Minimal for now: dressing the model by the worn values belongs to the pets subsystem (25); until it
// lands the values are kept and the first setting logs that the model stays undressed.
class ItemPetEntity : public NetEntityClass2 {
public:
    void SetItemPetFields(int32_t kindIndex, uint32_t itemType, int32_t wornKind, int32_t wornIndex);
    int32_t GetPetKindIndex() const { return m_PetKindIndex; }
    uint32_t GetPetItemType() const { return m_PetItemType; }
    int32_t GetWornKind() const { return m_WornKind; }
    int32_t GetWornIndex() const { return m_WornIndex; }

private:
    int32_t m_PetKindIndex = 0;
    uint32_t m_PetItemType = 0;
    int32_t m_WornKind = 0;
    int32_t m_WornIndex = 0;
};

// The pet kind index of a pet item kind (66 -> 1 ... 148 -> 8, 149 and 150 -> 9); 0 for other kinds.
int32_t GetItemPetKindIndex(int32_t itemKind);
class CHalixStatue : public NetEntityClass2 {
public:
    // The owner guild's name, or the text shown while it is asked for or when there is no owner.
    std::string GetOwnerText() const { return m_OwnerText; }
    void SetOwnerText(const std::string& text) { m_OwnerText = text; }
    // The owning guild (0: none); the attack rules spare its own and allied players' statues.
    int32_t GetOwnerGuildId() const { return m_nOwnerGuildId; }
    void SetOwnerGuildId(int32_t id) { m_nOwnerGuildId = id; }

private:
    std::string m_OwnerText;
    int32_t m_nOwnerGuildId = 0;
};
// Animated scenery (kind 22): placed and animated by the client itself. No entity manager holds it, so
// its drawing runs its state update; out of view it stands still.
class CAniClientObject : public NetEntityClass2 {
public:
    void Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos, const D3DXVECTOR3* rot,
               const D3DXVECTOR3* scale, uint32_t actorArgument, StateID initial) override;
    void ChangeAnimation(uint32_t state, uint32_t argument) override;
    void Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) override;
    float GetMoveSpeed() override { return 100.0f; }
    const D3DXVECTOR3& GetStartPosition() const { return m_StartPosition; }

private:
    D3DXVECTOR3 m_StartPosition{0, 0, 0};
};
class CSiegeBuildingObject : public NetEntityClass2 {};
