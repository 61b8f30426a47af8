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
class ItemPetEntity : public NetEntityClass2 {};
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
