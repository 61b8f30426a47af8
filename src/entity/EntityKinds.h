#pragma once
// The entity classes of the kinds the factory makes.
// The pet (kind 27) is a monster with no field or operation of its own.
#include <functional>
#include <string>

#include "core/Hook.h"
#include "entity/CLightEntity.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/HalixMonsterClass.h"
#include "entity/HalixTrap.h"
#include "entity/ItemPetEntity.h"
#include "entity/NetEntityClass2.h"

class CPet : public HalixMonsterClass {};
// A guild statue (kind 71): shows its owning guild's name, crumbles in three damage stages while a
// guild war runs, collapses when destroyed and can be restored.
class CHalixStatue : public NetEntityClass2 {
public:
    static constexpr uint32_t kKind = 71;
    static constexpr int32_t kNameLookupStatus = 0x1000;

    CHalixStatue();
    bool HandleStateEvent(int event, EntityMessage* message, StateID* state) override;
    void ChangeAnimation(uint32_t state, uint32_t argument) override;
    void Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos, const D3DXVECTOR3* rot,
               const D3DXVECTOR3* scale, uint32_t actorArgument, StateID initial) override;
    // Drawn as a monster: the owner's name and the bars over it.
    void Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) override;

    // The owner guild's name, or the text shown while it is asked for or when there is no owner.
    std::string GetOwnerText() const { return m_OwnerText; }
    void SetOwnerText(const std::string& text) { m_OwnerText = text; }
    // The owning guild (0 or less: none); the attack rules spare its own and allied players' statues.
    int32_t GetOwnerGuildId() const { return m_nOwnerGuildId; }
    void SetOwnerGuildId(int32_t id) { m_nOwnerGuildId = id; }
    int32_t GetOwnerStatus() const { return m_nOwnerStatus; }
    void SetOwnerStatus(int32_t status) { m_nOwnerStatus = status; }
    int32_t GetDamageStage() const { return m_nDamageStage; }
    bool IsNameKnown() const { return m_bNameKnown != 0; }
    void SetNameKnown(bool known) { m_bNameKnown = known ? 1 : 0; }

    // The stage for the hit points: state changes and part-mesh switches while a guild war runs.
    void UpdateStatueDamage();
    // The animation and loop flag of a state.
    static int32_t AnimationFor(uint32_t state, bool* loop);

private:
    void EnterCommon(uint32_t state);
    void ExitCommon();
    void RequestState(uint32_t state);
    void SwitchStage(int32_t stage);

    std::string m_OwnerText;
    int32_t m_nOwnerGuildId = 0;
    int32_t m_nOwnerStatus = 0;
    int32_t m_nDamageStage = 0;
    uint8_t m_bNameKnown = 0;
};

// Sets the owning guild: its name when the guild data knows it, else a name request (0x212A).
void SetStatueGuild(CHalixStatue* statue, int32_t guildId);
void RequestStatueGuildName(CHalixStatue* statue);

// What the statue asks the layers above: a guild's name (empty when unknown), the template part-mesh
// switch of its damage stage (false without an equipment manager), its STATUE game effects.
struct StatueHooks {
    Hook<std::function<std::string(int32_t guildId)>> guildName{"StatueHooks.guildName"};
    Hook<std::function<bool(CHalixStatue* statue, int from, int to)>> changePartMesh{
        "StatueHooks.changePartMesh"};
    Hook<std::function<void(NetEntityClass2* statue, uint32_t subtype, bool start)>> effect{
        "StatueHooks.effect"};
};
StatueHooks& GetStatueHooks();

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
// Siege buildings (kind 50): server-driven fields, but set up, updated and drawn as a plain entity, so
// they stand still, are drawn at any distance and play nothing for their states.
class CSiegeBuildingObject : public NetEntityClass2 {
public:
    CSiegeBuildingObject();
    ~CSiegeBuildingObject() override;
    bool HandleStateEvent(int event, EntityMessage* message, StateID* state) override;
    void Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos, const D3DXVECTOR3* rot,
               const D3DXVECTOR3* scale, uint32_t actorArgument, StateID initial) override;
    void Update() override;
    void Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) override;
};
