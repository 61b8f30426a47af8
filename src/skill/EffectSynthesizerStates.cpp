// The synthesizer's projectile queue and the weapon glow of the state skill effects.
#include <algorithm>
#include <string>
#include <vector>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "effect/UFO_Entity.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "skill/CSkillSlotManager.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "skill/GameEffectUtility.h"
#include "world/SceneGraphClass.h"

namespace {

// The queue and the word that must keep naming it; anything else means the memory around it was
// overwritten.
struct ArrowQueue {
    // Pointers that the queue does not own. ReleaseEntityArrows can turn slots into null, so
    // readers have to skip those.
    std::vector<UFO_Entity*> items;
    // Set to the address of this object's own vector, so an ArrowQueue must not be copied or
    // moved: the copy's guard would still name the old vector.
    const void* guard = &items;
};

ArrowQueue& TheArrowQueue() {
    // One queue for the whole program, built on first use.
    static ArrowQueue queue;
    return queue;
}

// Only reports a mismatch; the caller goes on using the queue afterwards.
void CheckArrowGuard() {
    ArrowQueue& q = TheArrowQueue();
    if (q.guard != &q.items) SendBugReport(0, "Arrow Vector OverRun", "Memory OverRun..");
}

struct StateSkill {
    int32_t skillId;
    // Subtype of the glow for the main hand; the next field is the one for the off hand.
    int32_t mainSubtype;
    int32_t offSubtype;
    const char* trailTexture;
};

// The order is a priority: FirstHeldStateSkill returns the first match, so an entity with both
// 19073 and 19075 gets the first. The subtypes run from 28 to 35, the range that StopEveryGlow
// walks; a new row outside it would not be cleared there.
constexpr StateSkill kStateSkills[] = {{19073, 28, 29, "GT_W_B01R.gtx"},
                                       {19074, 30, 31, "GT_W_B01B.gtx"},
                                       {19075, 32, 33, "GT_W_B01P.gtx"},
                                       {19076, 34, 35, "GT_W_B01Y.gtx"}};
constexpr int32_t kTrailOnlySkill = 1025;
constexpr const char* kTrailOnlyTexture = "GT_W_B01G.gtx";
// Item key for an empty main hand, and also the highest key that StopEveryGlow tries.
constexpr int32_t kGlowNoWeapon = 13;
constexpr int32_t kGlowZenWeapon = 8;
constexpr uint32_t kGlowPlayerKind = 3;
constexpr uint32_t kOffHandOnly = 1;  // a dagger in the off hand carries its own glow

const CSkillSlotManager* GlowSkills(const NetEntityClass2* e) {
    return e ? e->GetSkillSlotManager() : nullptr;
}

const StateSkill* FindStateSkill(int32_t skillId) {
    for (const StateSkill& s : kStateSkills)
        if (s.skillId == skillId) return &s;
    return nullptr;
}

const StateSkill* FirstHeldStateSkill(const NetEntityClass2* e) {
    const CSkillSlotManager* skills = GlowSkills(e);
    if (!skills) return nullptr;
    for (const StateSkill& s : kStateSkills)
        if (skills->HasSkillEffect(static_cast<uint32_t>(s.skillId))) return &s;
    return nullptr;
}

// Only a CPlayer has item slots here, so an entity of another class looks as if its hands were
// empty.
const HalixItem* GlowHandItem(const NetEntityClass2* e, int slot) {
    const auto* player = dynamic_cast<const CPlayer*>(e);
    const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
    return slots ? slots->GetItem(HalixItemSlotManager::kEquipInven, slot) : nullptr;
}

// An empty hand gives -1, which matches none of the weapon kinds tested below.
int32_t GlowHandKind(const NetEntityClass2* e, int slot) {
    const HalixItem* item = GlowHandItem(e, slot);
    return item ? item->GetAttribute(0) : -1;
}

GameEffectEntry GlowItemEntry(int32_t key, int32_t subtype) {
    GameEffectEntry entry;
    if (const GameEffectTable* table = GameEffectTable::GetInstance())
        table->GetItemEffect(key, subtype, &entry);
    return entry;
}

void GlowStart(NetEntityClass2* e, const GameEffectEntry& entry) {
    if (entry.IsValid() && e->GetEffectList())
        CreateEntityGameEffect(static_cast<EntityObjectClass*>(e), 0, entry, e->GetEffectList(), 0, 0);
}

void GlowStop(NetEntityClass2* e, const GameEffectEntry& entry) {
    if (entry.IsValid() && e->GetEffectList())
        StopGameEffect(e->GetEffectList(), static_cast<int32_t>(entry.m_EffectId << 16), true);
}

// The previous weapon is not remembered, so every pair is tried: 13 keys times 8 subtypes, 104
// lookups. Pairs without a valid entry are passed over.
void StopEveryGlow(NetEntityClass2* e) {
    for (int32_t key = 1; key <= kGlowNoWeapon; ++key)
        for (int32_t subtype = 28; subtype <= 35; ++subtype) GlowStop(e, GlowItemEntry(key, subtype));
}

bool SplitHandsFeature() {
    return CFeatureSwitch::Instance().IsEnabled(56);
}

bool IsOneHandBlunt(int32_t w) {
    return w >= 2 && w <= 4;
}

}  // namespace

void EffectSynthesizer::AddArrow(UFO_Entity* projectile) {
    CheckArrowGuard();
    // Only flying objects still alive are queued.
    if (!UFO_Entity::IsLive(projectile)) {
        SendBugReport(0, "Arrow Bad Pointer", "Arrow Bad Pointer");
        return;
    }
    TheArrowQueue().items.push_back(projectile);
}

void EffectSynthesizer::RenderArrows() {
    CheckArrowGuard();
    std::vector<UFO_Entity*>& items = TheArrowQueue().items;
    // The size is read at every step: a render may queue or release projectiles.
    for (size_t i = 0; i < items.size(); ++i) {
        // The pointer is copied out of the vector first, since Render may add to the queue and
        // move its storage.
        UFO_Entity* p = items[i];
        if (!p) continue;
        // Tested again although AddArrow did so, because a projectile can be destroyed between
        // queueing and drawing. A dead one is reported and skipped without being dereferenced.
        if (UFO_Entity::IsLive(p)) {
            p->Render();
            continue;
        }
        SendBugReport(0,
                      "EffectSynthesizer::RenderArrows() BadPoint...size:" + std::to_string(items.size()) +
                          ", count:" + std::to_string(i),
                      "EffectSynthesizer::RenderArrows Bad Point!!");
    }
    // The queue lasts for one pass; a projectile has to be added again to be drawn the next time.
    ClearArrows();
}

void EffectSynthesizer::ClearArrows() {
    // Swapping with an empty vector also gives back the storage, which clear() would keep.
    std::vector<UFO_Entity*>().swap(TheArrowQueue().items);
}

// Slots are set to null and not erased, so the indices of a RenderArrows loop in progress stay
// valid. The entity's own list is emptied too, but the projectiles themselves are not deleted.
void EffectSynthesizer::ReleaseEntityArrows(std::vector<UFO_Entity*>& projectiles) {
    std::vector<UFO_Entity*>& items = TheArrowQueue().items;
    for (UFO_Entity* p : projectiles)
        std::replace(items.begin(), items.end(), p, static_cast<UFO_Entity*>(nullptr));
    std::vector<UFO_Entity*>().swap(projectiles);
}

void InstallArrowQueue() {
    SceneGraphClass::Hooks().renderArrows = [] { EffectSynthesizer::RenderArrows(); };
}

size_t EffectSynthesizer::GetArrowCount() {
    // Slots that have been set to null are counted as well.
    return TheArrowQueue().items.size();
}

int32_t EffectSynthesizer::HeldStateSkill(const NetEntityClass2* entity) {
    const StateSkill* s = FirstHeldStateSkill(entity);
    return s ? s->skillId : 0;
}

// A state skill's texture goes before the one of skill 1025; null means that there is no trail
// texture.
const char* EffectSynthesizer::StateTrailTexture(const NetEntityClass2* entity) {
    if (const StateSkill* s = FirstHeldStateSkill(entity)) return s->trailTexture;
    const CSkillSlotManager* skills = GlowSkills(entity);
    return skills && skills->HasSkillEffect(kTrailOnlySkill) ? kTrailOnlyTexture : nullptr;
}

// Rebuilds the glow for the weapons now in hand. An entity without a state skill returns first,
// with its glows untouched. The flag matters only for weapon kind 8, where it chooses between the
// main subtype and the arrow one.
int RefreshEntityStateEffect(NetEntityClass2* entity, bool mainSubtype) {
    const StateSkill* s = FirstHeldStateSkill(entity);
    if (!s) return -1;
    // Must come before the starts below, or the glow of the weapon held before would stay on
    // beside the new one.
    StopEveryGlow(entity);
    const int32_t w = GlowHandKind(entity, 5);
    const int32_t o = GlowHandKind(entity, 6);
    // With the switch on, the hands glow separately: main kind 3 and off-hand kind 1 start two
    // effects. Main kind 3 with any other off hand starts one, and a main kind outside 2 to 4
    // without a kind 1 off hand goes on to the single glow below.
    if (SplitHandsFeature()) {
        if (IsOneHandBlunt(w)) GlowStart(entity, GlowItemEntry(w, s->mainSubtype));
        if (o == kOffHandOnly) {
            GlowStart(entity, GlowItemEntry(o, s->offSubtype));
            return -1;
        }
        if (IsOneHandBlunt(w)) return -1;
    }
    GameEffectEntry final;
    // Tests for the item itself, not its kind, so the no-weapon key is used only when slot 5 is
    // really empty.
    if (!GlowHandItem(entity, 5))
        final = GlowItemEntry(kGlowNoWeapon, s->mainSubtype);
    else if (w != kGlowZenWeapon)
        final = GlowItemEntry(w, s->mainSubtype);
    else
        final = GlowItemEntry(
            kGlowZenWeapon, mainSubtype ? s->mainSubtype : ArrowSkillEffectSubtype(s->skillId, entity, true));
    GlowStart(entity, final);
    return -1;
}

// When a weapon was put on, the slots decide. When it was taken off they are not read at all:
// every glow is stopped and, if a state skill is held, the no-weapon glow is started.
int EffectSynthesizer::RefreshEquipStateEffect(NetEntityClass2* entity, bool weaponEquipped) {
    if (!entity) return -1;
    if (weaponEquipped) {
        RefreshEntityStateEffect(entity, false);
        return 1;
    }
    StopEveryGlow(entity);
    const StateSkill* s = FirstHeldStateSkill(entity);
    if (!s) return -1;
    GlowStart(entity, GlowItemEntry(kGlowNoWeapon, s->mainSubtype));
    return 1;
}

// Starts the glow at phase 4 and stops it at phase 1. Other phases, skills and kinds of caster are
// ignored, and the answer is true in those cases too.
bool EffectSynthesizer::ApplyStateEffectEvent(NetEntityClass2* caster, int32_t skillId, int32_t phase) {
    const StateSkill* s = FindStateSkill(skillId);
    if (!s || !caster || caster->GetKind() != kGlowPlayerKind || (phase != 4 && phase != 1)) return true;
    const bool begin = phase == 4;
    // One helper for both directions, so that a stop uses the same key and subtype choice as the
    // start.
    auto apply = [&](const GameEffectEntry& entry) {
        begin ? GlowStart(caster, entry) : GlowStop(caster, entry);
    };
    if (!GlowHandItem(caster, 5)) {
        apply(GlowItemEntry(kGlowNoWeapon, s->mainSubtype));
        return true;
    }
    // In this state both hands use the no-weapon key for the per-hand entries, while the single
    // glow at the end still goes by the real weapon kind.
    const bool bareState = caster->GetState().Get() == 0xD0002;
    const int32_t weapon = GlowHandKind(caster, 5);
    const int32_t w = bareState ? kGlowNoWeapon : weapon;
    const int32_t o = !GlowHandItem(caster, 6) ? -1 : bareState ? kGlowNoWeapon : GlowHandKind(caster, 6);
    const GameEffectEntry a = GlowItemEntry(w, s->mainSubtype);
    const GameEffectEntry b = GlowItemEntry(o, s->offSubtype);
    if (begin && SplitHandsFeature()) {
        if (IsOneHandBlunt(w)) GlowStart(caster, a);
        if (o == kOffHandOnly) {
            GlowStart(caster, b);
            return true;
        }
        if (IsOneHandBlunt(w)) return true;
    }
    // Both per-hand entries are stopped without asking the switch; the apply below then stops the
    // single glow as well.
    if (!begin) {
        GlowStop(caster, a);
        GlowStop(caster, b);
    }
    // Uses the real kind and not w, so kind 8 takes the arrow subtype in the state above as well.
    const int32_t subtype =
        weapon == kGlowZenWeapon ? ArrowSkillEffectSubtype(skillId, caster, true) : s->mainSubtype;
    apply(GlowItemEntry(weapon, subtype));
    return true;
}
