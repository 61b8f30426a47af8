// Effect objects (kind 12): switched on and off every frame by their distance from the local player,
// their script's hour window and the guild-war rule, and drawn while on. Also the extra effect of
// static objects: the texture shift that EtcEffect.bin gives a model.
#include <bit>
#include <cmath>
#include <cstdio>

#include "anim/HalixActorInst.h"
#include "core/CBugReport.h"
#include "core/CVariableManagerClass.h"
#include "effect/EffectEngine.h"
#include "effect/EntityEffectList.h"
#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixFrustum.h"
#include "skill/EffectSynthesizer.h"
#include "skill/EtcEffectTables.h"
#include "skill/GameEffectStart.h"
#include "tables/EntityScript.h"
#include "world/CRegionAttrMap.h"
#include "world/EnviornmentSystemClass.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kEffectObjectKindNumber = 12;
// The limit is exclusive: an object exactly 25000 away from the player is already out of range.
constexpr float kEffectObjectRange = 25000.0f;
constexpr float kEffectObjectCullRadius = 500.0f;
constexpr int kEffectObjectFrustumPlanes = 6;
constexpr int32_t kEffectObjectScriptEffectKind = 2;
constexpr int kEffectObjectDebugFont = 2;
// The two object types that the guild war of the zone holds still while it is in phases 3 and 4.
constexpr uint32_t kEffectObjectWarTypes[] = {0xC014B, 0xC014C};

// Null while there is no scene or no local player. Update and render treat that as a case of its
// own, in which distance, hours and war are not consulted.
const SceneGraphEntity* EffectObjectLocalPlayer() {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? scene->GetLocalPlayer() : nullptr;
}

// Not-less-than with the negation, so a position of NaN counts as out of range.
bool EffectObjectInRange(const EntityObjectClass& entity, const SceneGraphEntity& player) {
    const D3DXVECTOR3 d = entity.GetPosition() - player.GetScenePosition();
    return D3DXVec3Length(&d) < kEffectObjectRange;
}

// A NaN or infinite hour in the script reads as 0, so bad data looks like an unset hour and cannot
// upset the comparisons of the window test.
float EffectObjectHour(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

// Both hours at 0 mean that the script sets no window at all. Equal hours other than 0, such as 6
// and 6, do count as a window, and it is open all day.
bool EffectObjectHasWindow(const EntityScript* script) {
    return script && (EffectObjectHour(script->GetWindowStart()) != 0.0f ||
                      EffectObjectHour(script->GetWindowEnd()) != 0.0f);
}

// A window whose start is not below its end wraps midnight (start = end: every hour).
bool EffectObjectInWindow(const EntityScript& script) {
    const EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance();
    // Without an environment there is no hour to compare, so the window counts as closed and the
    // update deactivates the object.
    if (!environment) return false;
    const float start = EffectObjectHour(script.GetWindowStart());
    const float end = EffectObjectHour(script.GetWindowEnd());
    const float hour = static_cast<float>(environment->GetHour());
    // A window from 8 to 18 is open at 8 and closed again at 18, since the end hour is not part of
    // it.
    if (start < end) return start <= hour && hour < end;
    // For a window from 20 to 4, hour 22 passes the first test, hour 3 passes the second, and hour
    // 12 fails both.
    return hour >= start || hour < end;
}

// True only for the two war types, in phase 3 or 4, at a position inside the guild-war zone. The
// type and phase tests come first, so other objects never cost a region lookup.
bool EffectObjectHeldByGuildWar(const EntityObjectClass& entity, const EntityScript* script,
                                const SceneGraphEntity* player) {
    // The cast also yields null for a null player, which is why the callers may pass one.
    const auto* local = dynamic_cast<const CPlayer*>(player);
    if (!script || !local) return false;
    if (script->m_Type != kEffectObjectWarTypes[0] && script->m_Type != kEffectObjectWarTypes[1])
        return false;
    const int32_t phase = local->GetGuildWarPhase();
    if (phase != 3 && phase != 4) return false;
    CRegionAttrMap* regions = GetRegionAttrMap();
    return regions && regions->IsInGuildWarZone(entity.GetPosition());
}

// A missing render system or camera answers false, so the object is then treated as visible and
// drawing is not suppressed.
bool EffectObjectOutsideView(const D3DXVECTOR3& at) {
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    if (!camera) return false;
    const float centre[3] = {at.x, at.y, at.z};
    return camera->GetFrustum()->CullSphere(kEffectObjectFrustumPlanes, centre, kEffectObjectCullRadius) ==
           HalixFrustum::kOutside;
}

void EffectObjectDebugLine(const EntityObjectClass& entity, const EntityScript* script) {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    if (!script || !variables || variables->GetFloat("SHOW_ALL_EFFECT_ENTITY_STATUS") == 0.0f) return;
    EffectSynthesizerHooks& hooks = GetEffectSynthesizerHooks();
    int x = 0, y = 0;
    // The hooks may be unset, so both are tested before the first is called. The screen position
    // is used only when the projection reports success.
    if (!hooks.worldToScreen || !hooks.debugText || !hooks.worldToScreen(entity.GetPosition(), &x, &y))
        return;
    const EntityEffectList* list = entity.GetEffectList();
    char line[256];
    // (A) marks an active object and (D) an inactive one; the last number is its count of effects,
    // 0 without a list. A text too long for the buffer is cut and still terminated.
    std::snprintf(line, sizeof line, entity.IsActive() ? "%s[%f,%f] : (A)-(%d)" : "%s[%f,%f] : (D)-(%d)",
                  script->m_Text1.c_str(), static_cast<double>(script->GetWindowStart()),
                  static_cast<double>(script->GetWindowEnd()),
                  list ? static_cast<int>(list->GetEffectCount()) : 0);
    hooks.debugText(kEffectObjectDebugFont, x, y, line);
}

// The table keeps the shift as the raw bits of a float: 0x3F800000 becomes 1.0, while a bit
// pattern for NaN or infinity becomes 0.
float EffectObjectShift(uint32_t bits) {
    const float value = std::bit_cast<float>(bits);
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

// Applied once per entity. The flag is set only after the shift has been made, so every early
// return leaves the entity open to another attempt on a later call.
void EffectSynthesizer::CreateExtraEffect(EntityObjectClass* entity) {
    if (!entity || entity->IsExtraEffectApplied()) return;
    HalixActorClass* actor = entity->GetActor();
    if (!actor) {
        SendBugReport(123, "actor null", "EffectSynthesizer::CreateExtraEffect");
        return;
    }
    // An actor that is not loaded yet gives no instance; the call then ends without marking the
    // entity.
    HalixActorInst* instance = actor->CheckLoaded() ? actor->GetActorInstance() : nullptr;
    const EtcEffectTables& tables = GetEtcEffectTables();
    if (!instance || tables.GetEtcEffectCount() == 0) return;
    // The script held by the actor takes precedence, and the template found by the entity's type
    // is only the fallback.
    const EntityScript* script =
        actor->GetScript() ? actor->GetScript() : EntityTemplateDb::FindScript(entity->GetID().m_Type);
    const EtcEffectRecord* record = script ? tables.FindByModel(script->GetModelKey()) : nullptr;
    if (!record) return;
    instance->SetMaterialUvShift("", EffectObjectShift(record->shiftValue1),
                                 EffectObjectShift(record->shiftValue2));
    entity->SetExtraEffectApplied();
}

// Decides the active state in a fixed order: no player activates, out of range deactivates, and
// only then do the script's hours count. RenderEffectObject relies on the state left here.
void EffectSynthesizer::UpdateEffectObject(EntityObjectClass* entity) {
    if (!entity || entity->GetKind() != kEffectObjectKindNumber) return;
    const SceneGraphEntity* player = EffectObjectLocalPlayer();
    const EntityScript* script = EntityTemplateDb::FindScript(entity->GetID().m_Type);
    const bool held = EffectObjectHeldByGuildWar(*entity, script, player);
    if (!player) {
        entity->Activate();
    } else if (!EffectObjectInRange(*entity, *player)) {
        entity->Deactivate();
    } else if (!EffectObjectHasWindow(script)) {
        // Without a window, a held object keeps the state it had. The hold does not override
        // distance or hours: the other branches switch the object even while it is held.
        if (!held) entity->Activate();
    } else if (EffectObjectInWindow(*script)) {
        entity->Activate();
    } else {
        entity->Deactivate();
    }
    // Skipping the list's update stops a held object's effects from advancing. With no player the
    // hold is false, so the list is updated.
    if (!held) entity->GetEffectList()->Update();
}

void EffectSynthesizer::RenderEffectObject(EntityObjectClass* entity) {
    if (!entity || entity->GetKind() != kEffectObjectKindNumber) return;
    const SceneGraphEntity* player = EffectObjectLocalPlayer();
    const EntityScript* script = EntityTemplateDb::FindScript(entity->GetID().m_Type);
    EntityEffectList* list = entity->GetEffectList();
    if (player) {
        // An object out of range skips drawing but still reaches the debug line, whereas one
        // outside the view returns before it.
        if (EffectObjectInRange(*entity, *player)) {
            if (EffectObjectOutsideView(entity->GetPosition())) return;
            if (entity->IsActive() && !EffectObjectHeldByGuildWar(*entity, script, player))
                RegisterEffectListForRender(list);
        }
    } else if (entity->IsActive()) {
        // With no player, neither range, view nor the guild war is tested; the active state alone
        // decides.
        RegisterEffectListForRender(list);
    }
    EffectObjectDebugLine(*entity, script);
}

// Connects the entity code to the synthesizer through function hooks; the entity hooks lead to
// these methods only after it has run.
void InstallEffectObjects() {
    EntityKindHooks& hooks = GetEntityKindHooks();
    hooks.updateEffectObject = [](EntityObjectClass* entity) {
        EffectSynthesizer::UpdateEffectObject(entity);
    };
    hooks.renderEffectObject = [](EntityObjectClass* entity) {
        EffectSynthesizer::RenderEffectObject(entity);
    };
    hooks.createExtraEffect = [](EntityObjectClass* entity) { EffectSynthesizer::CreateExtraEffect(entity); };
    hooks.startEffectObjectEffect = [](EntityObjectClass* entity) {
        // The entity's type selects the script row, and the started effect goes into the entity's
        // own list, the one that update and render work on. The result is handed back to the
        // hook's caller.
        return CreateEntityScriptEffect(entity, kEffectObjectScriptEffectKind,
                                        EntityTemplateDb::GetScriptTable(), entity->GetID().m_Type,
                                        entity->GetID().m_ID, entity->GetEffectList());
    };
}
