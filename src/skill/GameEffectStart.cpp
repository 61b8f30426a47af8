/*
 * Starts effects by finding a template by name, making an instance, attaching it to an owner or a
 * point and handing it to the caller's effect list, which owns it once accepted. The starts that
 * test visibility do so first, so nothing is built for an effect out of sight. All starts share
 * one counter, which supplies the low half of entry handles. Stopping goes straight to the list
 * and leaves the counter alone.
 */
#include "skill/GameEffectStart.h"

#include <memory>

#include "effect/EffectExternModule.h"
#include "effect/EffectInstance.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixFrustum.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"

namespace {

// Holds whatever was stored last: the whole handle after an entry start, only the running number
// after a start by name or with an offset.
uint32_t g_Counter = 0;

constexpr float kDistanceMargin = 2000.0f;
constexpr float kVisibleRadius = 200.0f;
constexpr float kPositionReach = 8000.0f;
constexpr int kFrustumPlanes = 6;
constexpr uint32_t kScriptEffectObjectKind = 12;

// The modulo is taken over the full counter, so an effect id stored in its high half also shapes
// the next number: after 0x00050003, which is 327683, the result is 327684 % 10000 = 7684. It
// stays below 10000 and so fits the handle's low 16 bits.
uint32_t NextLow() {
    return (g_Counter + 1) % 10000;
}

// Gives entity kinds 7 to 9 high halves of their own, which matters when effects are stopped by
// group: effect id 120 on kind 8 becomes 10121.
uint32_t KindOffset(int32_t kind) {
    switch (kind) {
        case 7:
            return 10000;
        case 8:
            return 10001;
        case 9:
            return 10002;
        default:
            return 0;
    }
}

HalixCamera* Camera() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetCamera() : nullptr;
}

// Within reach of the eye (equal passes) and not wholly behind a frustum plane.
bool InSight(HalixCamera& camera, const D3DXVECTOR3& at, float reach) {
    const D3DXVECTOR3 d = at - *camera.GetEyePosition();
    if (reach < D3DXVec3Length(&d)) return false;
    const float centre[3] = {at.x, at.y, at.z};
    return camera.GetFrustum()->CullSphere(kFrustumPlanes, centre, kVisibleRadius) != HalixFrustum::kOutside;
}

// Null for a missing library, list or template and for an empty name, so callers need just one
// check before attaching.
std::unique_ptr<EffectInstance> MakeInstance(const char* name, EntityEffectList* list) {
    EffectTemplateLibrary* library = EffectTemplateLibrary::GetInstance();
    if (!library || !name || !name[0] || !list) return nullptr;
    const EffectTemplate* effect = library->Find(name);
    return effect ? CreateEffectInstance(effect) : nullptr;
}

// Hands the instance to the list; a refused one dies here. The accepted one stays reachable for the caller.
EffectInstance* Add(std::unique_ptr<EffectInstance> instance, EntityEffectList* list, uint32_t handle) {
    // The raw pointer is read first because AddEffect takes the unique_ptr by reference and may
    // empty it.
    EffectInstance* raw = instance.get();
    if (!list->AddEffect(instance)) return nullptr;
    raw->SetHandle(handle);
    return raw;
}

int32_t StartEntry(void* owner, int32_t kind, const D3DXVECTOR3& at, const GameEffectEntry& entry,
                   EntityEffectList* list, int32_t param1, int32_t param2, uint32_t high) {
    std::unique_ptr<EffectInstance> instance = MakeInstance(entry.m_EffectName, list);
    if (!instance) return -1;
    instance->Attach(owner, kind, at.x, at.y, at.z, param1, param2);
    // The id is cut to 16 bits before the shift: id 120 with number 7 gives 0x00780007.
    const uint32_t handle = ((high & 0xFFFF) << 16) | NextLow();
    g_Counter = handle;
    Add(std::move(instance), list, handle);
    return static_cast<int32_t>(handle);
}

}  // namespace

int32_t CreateEntityGameEffect(void* owner, int32_t kind, GameEffectEntry entry, EntityEffectList* list,
                               int32_t param1, int32_t param2) {
    if (!EffectTemplateLibrary::GetInstance()) return -1;
    // The entry is a by-value copy, so ending the name here cannot touch the caller's entry, and
    // the template lookup gets a terminated string.
    entry.m_EffectName[sizeof entry.m_EffectName - 1] = '\0';
    // With a limit of 3000 the effect starts up to 5000 from the eye. An entry whose flag is 0
    // skips the test and needs no camera.
    if (entry.m_DistanceFlag != 0) {
        HalixCamera* camera = Camera();
        EffectExternModule* extern_ = EffectExternModule::GetInstance();
        if (!camera || !extern_) return -1;
        D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
        extern_->EEM_GetEntityPosition(owner, &at);
        if (!InSight(*camera, at, entry.m_MaxDistance + kDistanceMargin)) return -1;
    }
    return StartEntry(owner, kind, D3DXVECTOR3(0.0f, 0.0f, 0.0f), entry, list, param1, param2,
                      entry.m_EffectId + KindOffset(kind));
}

int32_t CreatePositionGameEffect(float x, float y, float z, int32_t kind, GameEffectEntry entry,
                                 EntityEffectList* list) {
    if (!EffectTemplateLibrary::GetInstance()) return -1;
    entry.m_EffectName[sizeof entry.m_EffectName - 1] = '\0';
    return StartEntry(nullptr, kind, D3DXVECTOR3(x, y, z), entry, list, 0, 0, entry.m_EffectId);
}

EffectInstance* CreatePositionEffectIfVisible(float x, float y, float z, int32_t kind, GameEffectEntry entry,
                                              EntityEffectList* list) {
    HalixCamera* camera = Camera();
    if (!EffectTemplateLibrary::GetInstance() || !camera || !EffectExternModule::GetInstance())
        return nullptr;
    if (!InSight(*camera, D3DXVECTOR3(x, y, z), kPositionReach)) return nullptr;
    entry.m_EffectName[sizeof entry.m_EffectName - 1] = '\0';
    std::unique_ptr<EffectInstance> instance = MakeInstance(entry.m_EffectName, list);
    if (!instance) return nullptr;
    instance->Attach(nullptr, kind, x, y, z, 0, 0);
    // The counter is used as it stands and not advanced, so this instance carries the value stored
    // by an earlier start.
    return Add(std::move(instance), list, g_Counter);
}

int32_t CreateNamedEffect(void* owner, int32_t kind, const char* name, EntityEffectList* list) {
    std::unique_ptr<EffectInstance> instance = MakeInstance(name, list);
    if (!instance) return -1;
    instance->Attach(owner, kind, 0.0f, 0.0f, 0.0f, 0, 0);
    Add(std::move(instance), list, 0);
    g_Counter = NextLow();
    return static_cast<int32_t>(g_Counter);
}

int32_t CreateEntityScriptEffect(void* entity, int32_t kind, const CEntityScriptTable* scripts,
                                 uint32_t typeWord, uint32_t, EntityEffectList* list) {
    // 0x000C0007 passes, as its high half is 12; the script is then looked up by the full word.
    if ((typeWord >> 16) != kScriptEffectObjectKind || !scripts) return -1;
    const EntityScript* script = scripts->FindScript(typeWord);
    if (!script || script->GetEffectSwitch() == 0 || !EffectTemplateLibrary::GetInstance()) return -1;
    return CreateNamedEffect(entity, kind, script->GetEffectName().c_str(), list);
}

void CreateEntityEffectWithOffset(void* owner, int32_t kind, const D3DXVECTOR3& offset,
                                  const std::string& name, EntityEffectList* list) {
    EffectTemplateLibrary* library = EffectTemplateLibrary::GetInstance();
    const EffectTemplate* effect = library && list ? library->Find(name.c_str()) : nullptr;
    if (!effect || effect->GetParticleItemCount() == 0) return;
    std::unique_ptr<EffectInstance> instance = CreateEffectInstance(effect);
    if (!instance) return;
    instance->Attach(owner, kind, 0.0f, 0.0f, 0.0f, 0, 0);
    instance->SetParticleOffset(offset);
    Add(std::move(instance), list, 0);
    g_Counter = NextLow();
}

int StopGameEffect(EntityEffectList* list, int32_t handle, bool group) {
    // A missing library or table gives 0 even with a null list, since this check comes first.
    if (!EffectTemplateLibrary::GetInstance() || !GameEffectTable::GetInstance()) return 0;
    if (!list) return 1;
    list->StopEffects(handle, group);
    return 0;
}

uint32_t GetGameEffectCounter() {
    return g_Counter;
}

void SetGameEffectCounter(uint32_t value) {
    g_Counter = value;
}

void CollectEffectTemplateNames(std::vector<std::string>* names) {
    if (EffectTemplateLibrary* library = EffectTemplateLibrary::GetInstance()) library->ListNames(names);
}
