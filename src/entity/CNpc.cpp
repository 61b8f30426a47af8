/*
 * Gives an NPC its animations, speed, info sprite, quest marks and shop. Quest, shop and sprite
 * work goes through the optional hooks of GetEntityKindHooks, and a hook that is not installed
 * turns its step into a no-op. RefreshQuestMark passes this NPC to the evaluating hook, while
 * SetQuestMark stores a mark and shows its effect.
 */
#include "entity/CNpc.h"

#include <cmath>

#include "core/ServiceHub.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/HalixMonsterClass.h"
#include "tables/EntityScript.h"
#include "world/EnviornmentSystemClass.h"
#include "world/SceneGraphClass.h"

CNpc::~CNpc() {
    // The shop came from the createShop hook, so it goes back through the matching one.
    if (m_pShop) {
        const EntityKindHooks& hooks = GetEntityKindHooks();
        if (hooks.destroyShop) hooks.destroyShop(m_pShop);
        m_pShop = nullptr;
    }
}

// Always writes *loop: true at first, then false for the states whose animation plays once. States
// not listed loop animation 0.
int32_t CNpc::NpcAnimationForState(uint32_t state, bool* loop, bool hasIdle) {
    *loop = true;
    switch (state) {
        case 0x20001:
        case 0x20003:
            *loop = false;
            // One of two variants is picked at random on each call, so repeating the state can
            // change the animation.
            return RandomInRange(1, 2) == 1 ? 12 : 11;
        case 0x30001:
        case 0x30002:
        case 0x30003:
            *loop = false;
            return 0;
        case 0x50002:
            return hasIdle ? 3 : 0;
        case 0x50003:
            return 9;
        case 0x60001:
        case 0x60008:
            return 2;
        case 0x60002:
        case 0x60003:
        case 0x60004:
        case 0x60005:
            return 1;
        case 0x80001:
            *loop = false;
            return 19;
        case 0x80002:
            return 20;
        case 0x80004:
        case 0xA0001:
        case 0xB0005:
            *loop = false;
            return 14;
        default:
            return 0;
    }
}

void CNpc::ChangeAnimation(uint32_t state, uint32_t) {
    if (!m_pActor) return;
    bool loop = true;
    // HasAnimation is asked for state 0x50002 alone, the one case that reads hasIdle; without
    // animation 3 that state falls back to 0.
    int32_t id = NpcAnimationForState(state, &loop, state == 0x50002 && HasAnimation(3));
    m_pActor->PlayAnimation(id, loop, nullptr);
}

float CNpc::GetMoveSpeed() {
    if (GetKind() == 51) return HalixMonsterClass::TemplateSpeedRule(*this, m_fCatchUpFactor);
    return NetEntityClass2::GetMoveSpeed();
}

void CNpc::Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) {
    if (!m_pActor || !m_pActor->CheckLoaded()) return;
    // An extra pass draws the body only; the info sprite belongs to the main pass.
    if (IsExtraPass()) {
        NetEntityClass2::Render(0, collisionFlag, renderType, mountFlag);
        return;
    }
    const EntityKindHooks& hooks = GetEntityKindHooks();
    bool selected = false;
    if (hooks.nameDisplayFlag && hooks.nameDisplayFlag()) {
        // With the name display flag on, the caller's first argument decides; otherwise the NPC
        // must be the selected target.
        selected = first != 0;
    } else {
        const HalixID2 selectedId = Services().Targeting().SelectedEntity();
        selected = !selectedId.IsNull() && selectedId == m_ID;
    }
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    SceneGraphEntity* local = scene ? scene->GetLocalPlayer() : nullptr;
    if (selected && local && hooks.drawInfoSprite) {
        const D3DXVECTOR3& p = local->GetScenePosition();
        // Height is left out: the limit of 9000 is measured on the ground plane.
        float dx = m_Position.x - p.x, dz = m_Position.z - p.z;
        if (std::sqrt(dx * dx + dz * dz) <= 9000.0f) hooks.drawInfoSprite(this);
    }
    NetEntityClass2::Render(0, collisionFlag, renderType, mountFlag);
}

void CNpc::OpenQuest(int32_t index) {
    const EntityKindHooks& hooks = GetEntityKindHooks();
    if (hooks.openQuest) hooks.openQuest(m_ID.m_Type, index);
}

void CNpc::RefreshQuestMark() {
    const EntityKindHooks& hooks = GetEntityKindHooks();
    if (hooks.evaluateQuestMark) hooks.evaluateQuestMark(m_ID.m_Type, this);
}

void CNpc::SetQuestMark(int32_t mark) {
    // This stops every effect on the NPC, so the function effects are started again below before
    // the mark's own effect is added.
    Services().Effects().StopAllEffects(this);
    const auto* npc = dynamic_cast<const NpcScript*>(EntityTemplateDb::FindScript(m_ID.m_Type));
    if (npc) {
        SkillServices& skills = Services().Skills();
        skills.PlayNpcEffect(this, npc->GetFunctionCode(), 56);
        if (GetKind() == 5) skills.PlayNpcEffect(this, static_cast<int32_t>(m_ID.m_Type & 0xFFFF), 55);
    }
    m_nQuestMark = mark;
    const char* name = mark == 0   ? "Quest_Open"
                       : mark == 1 ? "Quest_Success"
                       : mark == 3 ? "Quest_Ing"
                                   : nullptr;
    // Marks other than 0, 1 and 3 are stored but show no named effect.
    if (name) Services().Effects().CreateNamedEffect(this, name);
}

CNpcShopPages* CNpc::GetShop() {
    if (m_bShopBuilt) return m_pShop;
    const EntityKindHooks& hooks = GetEntityKindHooks();
    if (!hooks.createShop) return nullptr;
    // Set only once a hook exists, so a call made too early can be repeated later. After that the
    // result is kept, even a null one, and a changed m_nShopValue has no effect.
    m_bShopBuilt = 1;
    m_pShop = hooks.createShop(EntityTemplateDb::FindScript(m_ID.m_Type), m_nShopValue);
    return m_pShop;
}
