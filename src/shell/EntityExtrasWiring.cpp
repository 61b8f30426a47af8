/*
 * Answers questions that the entity, item and skill code asks through hook tables, using the item
 * slots, skill slots and windows. Each helper below fills the hooks of one subject, and the
 * lambdas keep nothing between calls: they look up the local player's slots, the window or the
 * entity each time. A missing object or an entity of another type gives a neutral answer such as
 * false, 0 or null. Vehicle use and gathering share the gauges of one skill-state window, while
 * player-specific hooks first narrow the entity to a CPlayer.
 */
#include "shell/EntityExtrasWiring.h"

#include <cstdio>
#include <string>

#include "core/HalixSystemClass.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "entity/EntityMovement.h"
#include "entity/NetEntityHitHooks.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/TransformedActorInstManager.h"
#include "item/CEquipManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemUseLinks.h"
#include "shell/MsgBoxAnswerWiring.h"
#include "skill/ActionMasterHooks.h"
#include "skill/CSkillSlotManager.h"
#include "skill/FootprintDecalDraw.h"
#include "skill/SkillUseRecord.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CPartyData.h"
#include "windows/hud/CTargetWindow.h"
#include "windows/hud/CUISkillStateMgr.h"
#include "windows/hud/CharacterWindowLinks.h"
#include "windows/quest/QuestSystemManager.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kRidingSpeedAttr = 33;

// Looked up on every call, because a kept pointer could outlive the window. Null when the window
// is not there or is of another class.
CUISkillStateMgr* ExtrasSkillStateWindow() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUISkillStateMgr*>(windows->FindWindowById(CUISkillStateMgr::kWindowId))
                   : nullptr;
}

// The cast also turns a null entity into null, so callers need only one check for no entity, no
// player and no slots.
HalixItemSlotManager* SlotsOfEntity(const NetEntityClass2* entity) {
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    return player ? player->GetItemSlots() : nullptr;
}

// The use item's state decides which answers apply: 1 while the vehicle is being summoned, 2 while
// its speed counts.
void InstallVehicleLinks() {
    ItemUseLinks& links = GetItemUseLinks();
    links.showUseGauge = [](int index, float seconds) {
        if (CUISkillStateMgr* window = ExtrasSkillStateWindow()) window->CreateGauge(index, seconds);
    };
    links.removeUseGauge = [](int index) {
        if (CUISkillStateMgr* window = ExtrasSkillStateWindow()) window->RemoveGauge(index);
    };
    links.useItemEvent = [](int32_t result, uint32_t, int32_t stage) {
        HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
        // False means the event was not handled, which is also the answer while no local slots
        // exist.
        return items && items->HandleUseItemEvent(result, stage);
    };
    GetEntityMovementHooks().ridesVehicle = [](NetEntityClass2& entity) {
        const HalixItemSlotManager* items = SlotsOfEntity(&entity);
        return items && items->IsUseItemCasting();
    };
    GetNetEntityPursuitHooks().useItemName = [](const NetEntityClass2* entity, std::string* name) {
        const HalixItemSlotManager* items = SlotsOfEntity(entity);
        const HalixItem* use = items ? items->GetUseItem() : nullptr;
        // The return value says whether a use item exists; the name is optional, so a caller may
        // pass null just to ask.
        if (!use) return false;
        if (name) *name = use->GetItemName();
        return true;
    };
    // The summoning vehicle's icon among the skill states.
    CUISkillStateMgr::Hooks().castingItemType = []() -> uint32_t {
        const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
        const HalixItem* use = items ? items->GetUseItem() : nullptr;
        // The type is given only in state 1; 0 stands for no icon.
        return use && use->GetState() == 1 ? use->GetID().m_Type : 0;
    };
    GetCharacterWindowLinks().useItemSpeedPercent = []() -> int32_t {
        const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
        const HalixItem* use = items ? items->GetUseItem() : nullptr;
        // The speed bonus counts only in state 2, so a vehicle still being summoned (state 1) adds
        // 0. With 40 as the script's attribute 33, the answer goes from 0 to 40 when the state
        // reaches 2.
        if (!use || use->GetState() != 2 || !use->GetScript()) return 0;
        return use->GetScript()->GetAttribute(kRidingSpeedAttr);
    };
    GetMsgBoxAnswerHooks().sendCastUseItem = [] {
        HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
        // The answer is sent only while a use is being cast, and only if no request is already
        // waiting and the cast flag is not set; this keeps a repeated answer from sending the use
        // twice.
        if (items && items->IsUseItemCasting() && !items->IsUseRequestPending() &&
            !items->IsUseItemCastFlag())
            items->SendUseItem();
    };
    // A player that comes into view riding: its vehicle item in the record's use state.
    GetPlayerHooks().setVehicleUseItem = [](CPlayer* player, uint32_t itemType, int32_t useState) {
        HalixItemSlotManager* items = player ? player->GetItemSlots() : nullptr;
        if (!items) return false;
        // The item has to be set first, since the state change acts on the object that results
        // from it. It is fetched again and checked because the type may not yield an item.
        items->SetUseItem(itemType);
        HalixItem* use = items->GetUseItem();
        if (!use) return false;
        use->ExchangeState(useState);
        return true;
    };
}

// The local player's gathering: its phase and object on the player, its tool and time reduction from the
// equipment, the gauge of the skill-state window and the target window's notice.
void InstallGatheringLinks() {
    NetEntityStateHooks& h = GetNetEntityStateHooks();
    h.gatheringPhase = [](const NetEntityClass2* entity) {
        const auto* player = dynamic_cast<const CPlayer*>(entity);
        // Phase 0 stands in for entities that are not players.
        return player ? player->GetGatheringPhase() : 0;
    };
    h.setGatheringPhase = [](NetEntityClass2* entity, int phase) {
        if (auto* player = dynamic_cast<CPlayer*>(entity)) player->SetGatheringPhase(phase);
    };
    h.gatheringObject = [](const NetEntityClass2* entity) {
        const auto* player = dynamic_cast<const CPlayer*>(entity);
        // A default-constructed key is the answer for anything that is not a player.
        return player ? player->GetGatheringObject() : HalixID2();
    };
    // Reads the local player's equipment whichever entity is gathering. -1 marks an empty slot and
    // so stays distinct from an attribute that is really 0.
    h.equippedAttribute = [](int slot, int32_t attribute) -> int32_t {
        const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
        const HalixItem* item = items ? items->GetItem(HalixItemSlotManager::kEquipInven, slot) : nullptr;
        return item ? item->GetAttribute(attribute) : -1;
    };
    h.hasGauge = [](int index) {
        CUISkillStateMgr* window = ExtrasSkillStateWindow();
        return window && window->GetGauge(index) != nullptr;
    };
    h.createGauge = [](int index, float seconds) {
        if (CUISkillStateMgr* window = ExtrasSkillStateWindow()) window->CreateGauge(index, seconds);
    };
    h.removeGauge = [](int index) {
        if (CUISkillStateMgr* window = ExtrasSkillStateWindow()) window->RemoveGauge(index);
    };
    // Reading the notice uses it up: the first call after it is set returns true and clears it,
    // the next returns false. Calling this just to look would therefore lose the notice.
    h.takeTargetNotice = [] {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        auto* target = windows
                           ? dynamic_cast<CTargetWindow*>(windows->FindWindowById(CTargetWindow::kWindowId))
                           : nullptr;
        if (!target || !target->m_TargetNotice) return false;
        target->m_TargetNotice = false;
        return true;
    };
}

// Footprints: laid at the sound steps of the walk and run animations; the game options have no footprint
// switch, so they always show.
void InstallFootprintLinks() {
    GetActionMasterHooks().layFootprint = [](NetEntityClass2* entity, int flag) {
        if (auto* player = dynamic_cast<CPlayer*>(entity)) player->AddFootprint(flag != 0);
    };
    GetNetEntityStateHooks().footprintsOn = [](const NetEntityClass2* entity) {
        const auto* player = dynamic_cast<const CPlayer*>(entity);
        return player && player->AreFootprintsOn();
    };
    GetPlayerHooks().footprintOption = [] { return true; };
    GetPlayerHooks().drawFootprint = [](CPlayer*, const FootprintDecal& footprint, float size) {
        HalixSystemClass* system = HalixSystemClass::GetInstance();
        // Without a system clock the step is 0.0, so the footprint is still drawn but no time is
        // passed on to it.
        FootprintDecalDraw::Draw(footprint, size, system ? system->GetElapsedTime() : 0.0);
    };
}

// Transformed players: the pooled instance is dressed in the form's race parts, and a transformation whose
// time is up ends through the player's own effect, which gives the instance back.
void InstallTransformedActorLinks() {
    TransformedActorHooks& hooks = TransformedActorInstManager::Hooks();
    hooks.applyLook = [](uint32_t typeWord, uint32_t, HalixActorInst* instance, uint32_t form) {
        CEquipManager* equip = CEquipManager::GetInstance();
        // The middle argument is not used. False says that the parts were not applied, or that no
        // equipment manager exists.
        return equip && equip->ApplyRaceExtraParts(typeWord, instance, static_cast<int>(form));
    };
    hooks.endTransformation = [](const HalixID2& key, uint32_t skillId, uint32_t) {
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        // The entity is found by key at this moment because the player may have left the scene
        // since the transformation began. Then the result is false and nothing is ended through an
        // effect.
        auto* player = graph ? dynamic_cast<CPlayer*>(graph->FindEntity(key)) : nullptr;
        CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
        // Skill ids are cut to 16 bits here, so only ids up to 65535 keep their value.
        return skills && skills->EndSkillEffect(static_cast<uint16_t>(skillId));
    };
}

// Effect marks the appearance of other players switches on.
void InstallEffectMarkLinks() {
    GetEntityAppearanceServices().showGuildRelationMark = [](NetEntityClass2* entity) {
        if (entity) entity->ShowGuildRelationMark();
    };
}

// The local player's class change: a skill window for the new class, its key in the party and the notice
// "<class><text 1301> <text 33>".
void InstallClassChangeLinks() {
    GetNetEntityStateHooks().localClassChanged = [](const HalixID2& oldKey, const HalixID2& newKey) {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            windows->CreateRaceSkillWindow(newKey.m_Type);
        // The party entry is moved from the old key to the new one, as the class is part of the
        // key (its type word) and a lookup by the new key would otherwise miss the member.
        CPartyData::Instance().ReplaceMemberKey(oldKey, newKey);
        // Missing texts become empty strings, because a null pointer for %s is undefined
        // behaviour.
        const auto text = [](const char* t) { return t ? t : ""; };
        CTextTable* table = g_pTextTable;
        char notice[256];
        // The bounded print cuts a longer notice at 255 characters plus the terminator, so the
        // buffer cannot overflow.
        std::snprintf(
            notice, sizeof notice, "%s%s %s", text(table ? table->GetClassText(newKey.m_Type) : nullptr),
            text(table ? table->GetText(1301) : nullptr), text(table ? table->GetText(33) : nullptr));
        QuestSystemManager::Instance().ShowNotice(notice);
    };
}

// The hit results' questions to the skill state: the recall point, and the record of a hit turned back.
void InstallHitRecordLinks() {
    NetEntityHitHooks& hooks = GetNetEntityHitHooks();
    hooks.groundTargetPoint = [](const NetEntityClass2* entity, uint32_t skill, D3DXVECTOR3* point) {
        const CSkillSlotManager* skills = entity ? entity->GetSkillSlotManager() : nullptr;
        // On false the caller's point is left untouched, so it must not be read without checking
        // the result.
        if (!skills || !point) return false;
        const SkillPosition p = skills->GetGroundTargetPosition(static_cast<uint16_t>(skill));
        *point = D3DXVECTOR3(p.x, p.y, p.z);
        return true;
    };
    // Shows the target's reflecting effect on the attacker. If B carries effect 4125 and A hits B,
    // A's skill slots present 4125 at B's level with B as the caster. Without skill slots on both
    // sides nothing is shown.
    hooks.reflectHit = [](NetEntityClass2* attacker, NetEntityClass2* target) {
        const CSkillSlotManager* from = target ? target->GetSkillSlotManager() : nullptr;
        CSkillSlotManager* to = attacker ? attacker->GetSkillSlotManager() : nullptr;
        if (!from || !to) return;
        // Effect 1030 has precedence; 4125 is looked for only when it is absent, so a target with
        // both reflects once.
        const SkillEffectRecord* effect = from->FindSkillEffect(1030);
        if (!effect) effect = from->FindSkillEffect(4125);
        if (!effect) return;
        // A fresh record is filled instead of copying the found one, so only skill, level and
        // caster carry over and the other fields keep their defaults.
        SkillEffectRecord reflection;
        reflection.skillId = effect->skillId;
        reflection.level = effect->level;
        reflection.casterId = target->GetID().m_ID;
        to->PresentEffect(reflection, SkillUseRecord::kEffectStarted, true);
    };
}

}  // namespace

// The helpers can run in any order. Several write to the same hook tables (gathering, footprints
// and class change to the state hooks, vehicles and footprints to the player hooks), but each sets
// different members; replacing a whole table in one of them would wipe the others' work.
void InstallEntityExtrasWiring() {
    InstallHitRecordLinks();
    InstallClassChangeLinks();
    InstallVehicleLinks();
    InstallGatheringLinks();
    InstallFootprintLinks();
    InstallTransformedActorLinks();
    InstallEffectMarkLinks();
}
