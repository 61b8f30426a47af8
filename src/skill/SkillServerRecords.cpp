// What the skill manager does with the server's skill records: effects that start and end on the
// owner, skills used, cast, switched on and ended, effect values, the learned-skill list at loading.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/TransformedActorInstManager.h"
#include "item/CEquipManager.h"
#include "item/EntityEquipSide.h"
#include "net/CEntityMessageRouter.h"
#include "net/NetEntityLink.h"
#include "platform/win32/Time.h"
#include "skill/CSkillSlotManager.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "skill/SkillIdList.h"
#include "skill/SkillUseRecord.h"
#include "skill/SkillUseSupport.h"
#include "skill/SkillWindowHooks.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "world/SceneGraphClass.h"

namespace {

// Applies the server's skill records to an entity's skill manager and shows the results. Effects
// enter through AddSkillEffect and leave through EndSkillEffect, with guild variants that first
// update windows and then pass on to these two. Skill uses move a learned skill through casting,
// used and cooling states in BeginSkillCast, ApplySkillUse and EndSkill, which share the casting
// skill id, the pending request and the cooldown stamps. Many steps apply to the local player's
// manager alone, and skills are looked up again after calls that may change the learned list.
constexpr int ReckChatKind = 10;
constexpr uint32_t ReckLongestDuration = 100000000;
constexpr uint16_t ReckHighestEffectId = 41043;
constexpr uint32_t ReckGuildFeature = 98;
constexpr uint16_t ReckBindingSkill = 4132;

// Seconds on the system's clock, used for the skill stamps; effect start times use timeGetTime
// milliseconds instead, so the two must not be mixed.
float RecNow() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? static_cast<float>(system->GetElapsedTime()) : 0.0f;
}

// Unknown ids give 0, which none of the kind lists in this code contain.
uint8_t RecKindOfSkill(uint32_t id) {
    const SkillInfo* info = FindSkillInfo(id);
    return info ? info->kind : 0;
}

// In ApplySkillUse these kinds are activated and stay in the used state, while the others go
// straight to cooling.
bool RecIsSwitchedKind(uint8_t kind) {
    return kind == 3 || kind == 5 || kind == 144;
}

std::string RecSkillName(uint32_t id) {
    const SkillInfo* info = FindSkillInfo(id);
    if (!info) return std::string();
    // The name may fill its whole array without a terminator, so the search is bounded by the
    // array size.
    const void* end = std::memchr(info->textA, 0, sizeof info->textA);
    return std::string(info->textA, end ? static_cast<const char*>(end) - info->textA : sizeof info->textA);
}

// "<skill name><separator><text>" on the combat channel; never a format.
void RecSkillLine(uint32_t skillId, const char* separator, int32_t textId) {
    const std::string line = RecSkillName(skillId) + separator + skilluse::Text(textId);
    Services().Chat().AddSystemMessage(line.c_str(), ReckChatKind);
}

// The whole milliseconds of its time an effect record has already run; more than its duration counts
// as all of it.
uint32_t RecCarriedElapsedMs(uint32_t elapsed, uint32_t durationMs) {
    // An elapsed 7000 of a 5000 ms effect gives 5000, and a duration of 0 gives 0, so such an
    // effect starts at the current time.
    return elapsed < durationMs ? elapsed : durationMs;
}

// Hiding effects fade the owner's actor; an idle owner re-enters its idle state so its look follows.
void RecFade(CBiotic* owner, bool on, uint32_t alsoReentered = 0x60001) {
    auto* net = dynamic_cast<NetEntityClass2*>(owner);
    if (!net) return;
    if (HalixActorClass* actor = net->GetActor()) actor->GetFade().SetTranslucent(on);
    // The translucency is set in whichever state the owner is, but the state is re-entered only
    // for idle or the one extra state; the default extra state is idle itself and adds nothing.
    const uint32_t state = net->GetState().m_Value;
    if (state == 0x60001 || state == alsoReentered) net->SetNextState(StateID(state));
}

// An idle owner re-enters its idle state so its look follows its effects.
void RecReenterIdle(NetEntityClass2* net) {
    if (net && net->GetState().m_Value == 0x60001) net->SetNextState(StateID(0x60001));
}

// The weapons go to the hands the stance wants, and the state effect follows.
void RecReattachWeapons(NetEntityClass2* net, bool alternate) {
    HalixActorClass* actor = net ? net->GetActor() : nullptr;
    if (!actor) return;
    if (CEquipManager* equip = CEquipManager::GetInstance()) {
        EntityEquipSide side(net);
        equip->UpdateWeaponAttachment(&side, actor->GetActorInstance(), alternate);
    }
    RefreshEntityStateEffect(net, !alternate);
}

// Quest marks and the quest timer follow a change of the player's effective level.
void RecRefreshQuests() {
    NetEntityLink::Get().RefreshNpcQuestStates();
}

// A resurrection offer (kind 21): "<first><text 56>", then text 24; the answer names the skill.
void RecResurrectionBox(uint16_t skillId, const HalixID2& key, const std::string& first) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    const std::string text = first + skilluse::Text(56);
    CUIMsgBox* box = boxes->ShowMessageBox(0, 21, key, 0, 0, 0, 0, text.c_str(), true, true, 0.0f);
    if (!box) return;
    box->SetText(skilluse::Text(24), 13);
    box->m_Extra = skillId;
    box->CenterOnUpperScreen();
}

// The player entity a caster id names; only ids of the player range are looked up there.
EntityObjectClass* RecCasterPlayer(uint32_t casterId) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // Zero and ids above 0x3FFFFFFF never reach the player lookup, and an entity found must also
    // carry 3 in the upper 16 bits of its type.
    if (!graph || casterId == 0 || casterId > 0x3FFFFFFF) return nullptr;
    auto* e = dynamic_cast<EntityObjectClass*>(graph->FindPlayerById(casterId));
    return e && (e->GetID().m_Type >> 16) == 3 ? e : nullptr;
}

bool RecGuildFeature() {
    return CFeatureSwitch::Instance().IsEnabled(ReckGuildFeature);
}

}  // namespace

// Fields are read into a local record first, so the output stays untouched when this returns
// false. The order of fields must match Write.
bool SkillUseRecord::Read(const uint8_t* data, size_t size, SkillUseRecord* out) {
    if (!data || !out || size < kSize) return false;
    ByteReader r(data, kSize);
    SkillUseRecord u;
    u.owner.m_Type = r.U32();
    u.owner.m_ID = r.U32();
    u.skillId = r.U16();
    u.phase = r.U8();
    r.ReadBytes(u.carried, sizeof u.carried);
    u.level = r.U8();
    u.targetCount = r.U8();
    u.target.m_Type = r.U32();
    u.target.m_ID = r.U32();
    if (!r.Ok()) return false;
    *out = u;
    return true;
}

// The caller provides at least kSize bytes at the output; the length isn't checked here.
void SkillUseRecord::Write(uint8_t* out) const {
    ByteWriter w;
    w.U32(owner.m_Type).U32(owner.m_ID).U16(skillId).U8(phase).Bytes(carried, sizeof carried);
    w.U8(level).U8(targetCount).U32(target.m_Type).U32(target.m_ID);
    std::memcpy(out, w.Bytes().data(), kSize);
}

bool CSkillSlotManager::IsLocalPlayerManager() const {
    const auto* net = dynamic_cast<const NetEntityClass2*>(m_pOwner);
    return net && net->IsLocalPlayer();
}

// On input the record's start time holds the milliseconds already run; the stored copy holds the
// clock time at which the effect began. Returns 0 for an unknown skill or a refused insertion,
// otherwise 1.
int CSkillSlotManager::AddSkillEffect(const SkillEffectRecord& record) {
    const SkillInfo* info = FindSkillInfo(record.skillId);
    if (!info) return 0;
    SkillEffectRecord r = record;
    // Durations above 100000000 ms, about 27.8 hours, are replaced by the level's own duration, or
    // 0 without level data. This comes before the start time, which is capped by the duration.
    if (r.durationMs > ReckLongestDuration) {
        const SkillLevelInfo* level = GetSkillLevelInfo(info, r.level);
        r.durationMs = level ? level->DurationMs() : 0;
    }
    // The fence the insertion raises reads the start time, so it is set before.
    r.startTime = win32::timeGetTime() - RecCarriedElapsedMs(record.startTime, r.durationMs);
    r.kind = info->kind;
    // A refused insertion stops here, before anything is shown or any state of the owner changes.
    if (!InsertSkillEffect(r)) return 0;
    PresentEffect(r, SkillUseRecord::kEffectStarted, true);
    auto* net = dynamic_cast<NetEntityClass2*>(m_pOwner);
    const bool local = IsLocalPlayerManager();
    if (IsSkillIdIn(r.skillId, {516, 576, 1032})) {
        RecReenterIdle(net);
        if (local && net && net->GetState().m_Value == 0x60007) net->SetNextState(StateID(0x60001));
    }
    if (r.skillId == 16388) RecReattachWeapons(net, true);
    // The transformed instance is allocated before the weapon animations are selected;
    // EndSkillEffect releases it and selects them again.
    if (IsSkillIdIn(r.skillId, {16406, 16425})) {
        if (auto* transformed = TransformedActorInstManager::GetInstance(); transformed && m_pOwner)
            transformed->Alloc(m_pOwner->GetID().m_Type, m_pOwner->GetID().m_ID, r.skillId, r.level,
                               r.durationMs, r.startTime);
        if (auto* player = dynamic_cast<CPlayer*>(m_pOwner)) player->SelectWeaponAnimations();
    }
    if (IsInSetA(r.skillId)) RecFade(m_pOwner, true);
    // The owner loses its targets and goes to state 0x80001; EndSkillEffect moves it on to
    // 0xC0001.
    if (r.skillId == ReckBindingSkill && net) {
        Services().Targeting().ClearTargets(net);
        net->SetNextState(StateID(0x80001));
    }
    // Everything below is feedback or requests for the local player; other owners are done here.
    if (!local) return 1;
    // The offer names the caster, so no box opens if the caster isn't found as a player. Skill
    // 36922 needs no caster: it uses the owner's own id and a fixed text.
    if (IsSkillIdIn(r.skillId, {264, 300, 313, 16400, 16418})) {
        if (EntityObjectClass* caster = RecCasterPlayer(r.casterId))
            RecResurrectionBox(r.skillId, caster->GetID(), caster->GetName());
    } else if (r.skillId == 36922 && m_pOwner) {
        RecResurrectionBox(r.skillId, m_pOwner->GetID(), skilluse::Text(7580));
    }
    // A non-zero low byte of the icon class selects text 902, zero selects 905.
    if (IsSkillIdIn(info->kind, {16, 48, 128, 144}))
        RecSkillLine(r.skillId, " ", (ClassifyEffectIcon(r.skillId) & 0xFF) ? 902 : 905);
    if (r.skillId == 1099) RecRefreshQuests();
    if (r.skillId == 4133 || r.skillId == 4152)
        if (auto& toggle = GetSkillWindowHooks().toggleWindow) toggle(166);
    // An offensive effect breaks hiding skill 1028: it is switched off at once.
    if (!IsBeneficialSkillId(r.skillId) && IsSkillActive(1028) && m_pOwner) {
        ByteWriter w;
        w.U8(0).U16(1028).U32(m_pOwner->GetID().m_ID).U8(0).F32(0.0f).F32(0.0f).F32(0.0f).U8(0);
        // A zero return counts as sent; only then are the cooldown and the last request time
        // stamped, so a failed send leaves both as they were.
        if (EntitySend(0x1602, w.Bytes().data()) == 0) {
            const float now = RecNow();
            if (LearnedSkill* hiding = FindSkill(1028)) hiding->m_fCoolDownStart = now;
            SetLastRequestTime(now);
        }
    }
    return 1;
}

// Wraps an effect in a skill use record, so effects and skill uses are shown through the same
// presenter. The owner is the target unless the rules below replace it.
void CSkillSlotManager::PresentEffect(const SkillEffectRecord& effect, uint8_t phase, bool casterAsTarget) {
    if (!m_pOwner) return;
    SkillUseRecord use;
    use.owner = m_pOwner->GetID();
    use.skillId = effect.skillId;
    use.phase = phase;
    use.level = effect.level;
    use.target = use.owner;
    // With the caster wanted, an id such as 0x40000001 becomes that entity's key, or an empty key
    // if it isn't in the scene, while a caster in the player range leaves the owner as target. An
    // ended effect without the caster wanted gets an empty target.
    if (casterAsTarget && effect.casterId > 0x3FFFFFFF) {
        // Casters with an id above the player range are looked up among the server's entities.
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        SceneGraphEntity* caster = graph ? graph->FindNetEntityById(effect.casterId) : nullptr;
        use.target = caster ? caster->GetSceneKey() : HalixID2();
    } else if (phase == SkillUseRecord::kEffectEnded && !casterAsTarget) {
        use.target = HalixID2();
    }
    EffectSynthesizer::PresentSkillEvent(use);
}

// Returns false for id 0, an id above the highest effect id, an effect the owner doesn't have, or
// a failed removal.
bool CSkillSlotManager::EndSkillEffect(uint16_t skillId) {
    if (skillId == 0 || skillId > ReckHighestEffectId) return false;
    const SkillEffectRecord* found = FindSkillEffect(skillId);
    if (!found) return false;
    // The duration is copied while the effect is still stored, because the chat line further down
    // needs it too.
    const uint32_t duration = found->durationMs;
    const uint8_t kind = RecKindOfSkill(skillId);
    // Effects that last, and the held stances (with no target), show their end.
    if (kind == 144 || duration != 0) PresentEffect(*found, SkillUseRecord::kEffectEnded, kind != 144);
    auto* net = dynamic_cast<NetEntityClass2*>(m_pOwner);
    const bool local = IsLocalPlayerManager();
    if (skillId == ReckBindingSkill && net) net->SetNextState(StateID(0xC0001));
    // Effects without a duration end silently, and kind 128, whose start is announced, gets no end
    // line either.
    if (duration != 0 && local && IsSkillIdIn(RecKindOfSkill(skillId), {16, 48, 144}))
        RecSkillLine(skillId, " ", 903);
    if (IsSkillIdIn(skillId, {516, 566, 576, 1032})) {
        RecReenterIdle(net);
        if ((skillId == 1032 || skillId == 516) && net) {
            // The look the effect started: its group's game effects on the owner stop.
            const bool marked = net->IsPlayer() && (net->GetID().m_Type & 0x800) != 0;
            GameEffectEntry entry;
            // The table row depends on the owner's type bit 0x800, not on which of the two skills
            // ended.
            if (const GameEffectTable* table = GameEffectTable::GetInstance())
                table->GetSkillEffect(marked ? 1032 : 516, 12, &entry);
            // The stop key carries the effect id in its upper 16 bits: id 5 becomes 0x50000.
            if (entry.IsValid() && net->GetEffectList())
                StopGameEffect(net->GetEffectList(), static_cast<int32_t>(entry.m_EffectId << 16), true);
        }
    }
    // Off even while another hiding effect remains.
    if (IsInSetA(skillId)) RecFade(m_pOwner, false);
    // Removal raises the effect event that drops a fence of the owner.
    const bool removed = RemoveSkillEffect(skillId, 0, 0);
    // The follow-ups from here on run after the removal, so the manager they consult no longer
    // counts the ended effect.
    if (skillId == 1099 && local) RecRefreshQuests();
    if (skillId == 16388 && net && net->IsPlayer()) RecReattachWeapons(net, false);
    if ((skillId == 16406 || skillId == 16425) && net) {
        if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
            transformed->Release(net->GetID());
        if (auto* player = dynamic_cast<CPlayer*>(m_pOwner)) player->SelectWeaponAnimations();
        // Indexed by the restriction that SendEffectStateMessage returns: 2 sends the owner to
        // 0x120002. A negative value or one above 4 sends no message.
        static constexpr uint32_t kStateOfRestriction[] = {0x60006, 0x120001, 0x120002, 0x120004, 0x6001C};
        const int restriction = SendEffectStateMessage();
        if (restriction >= 0 && restriction < 5)
            if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
                router->SendDelayedEntityMessage(0.0f, 513, net->GetID(), net->GetID(),
                                                 StateID(kStateOfRestriction[restriction]));
    }
    return removed;
}

// Window updates come first and need the guild feature and the local player; in all other cases
// the effect goes straight to AddSkillEffect. The record is taken by value because its start time
// is changed.
int CSkillSlotManager::AddGuildSkillEffect(SkillEffectRecord r) {
    if (RecGuildFeature() && IsLocalPlayerManager()) {
        const uint16_t id = r.skillId;
        const bool master = IsOwnerGuildMaster();
        auto popup = [id] {
            if (auto& show = GetSkillWindowHooks().guildSkillPopup) show(id, true);
        };
        // These react for a guild master only: 36935 refreshes the war map, the other two open the
        // popup.
        if (IsSkillIdIn(id, {36871, 36874, 36935}) && master) {
            if (id == 36935) {
                if (auto& refresh = GetSkillWindowHooks().refreshGuildWarMap) refresh();
            } else {
                popup();
            }
        }
        if (id == 36877)
            if (const SkillLevelInfo* level = GetSkillLevelInfo(static_cast<uint32_t>(id), r.level))
                if (auto& raise = GetSkillWindowHooks().raiseFishingRate)
                    raise(static_cast<int32_t>(level->Value(2)));
        // In special mode these two are refused before anything is stored.
        if ((id == 36882 || id == 36886) && IsInSpecialMode()) return 0;
        // The popup range is split: 36899 and 36906 open it for members who aren't the master,
        // 36900 to 36905 for anyone. EndGuildSkillEffect hides it for the whole range.
        if ((id == 36899 || id == 36906) && !master) popup();
        if (id >= 36900 && id <= 36905) popup();
        // The granted skill lasts as long as the effect: EndGuildSkillEffect forgets 32837 again
        // under the same switch.
        if (id == 36911 && CFeatureSwitch::Instance().IsEnabled(117)) GrantSkill(32837);
    }
    // AddSkillEffect reads this field as time already run, so zero makes the effect start now with
    // its full duration.
    r.startTime = 0;
    return AddSkillEffect(r);
}

// The window changes are undone even when the owner no longer has the effect and the result is
// false.
bool CSkillSlotManager::EndGuildSkillEffect(uint16_t skillId) {
    if (RecGuildFeature() && IsLocalPlayerManager()) {
        if (IsSkillIdIn(skillId, {36871, 36874}) || (skillId >= 36899 && skillId <= 36906))
            if (auto& hide = GetSkillWindowHooks().guildSkillPopup) hide(skillId, false);
        if (skillId == 36877)
            if (auto& reset = GetSkillWindowHooks().resetFishingRate) reset();
        if (skillId == 36911 && CFeatureSwitch::Instance().IsEnabled(117)) ForgetSkill(32837);
        if (skillId == 36935)
            if (auto& close = GetSkillWindowHooks().closeWindow) close(75);
    }
    return EndSkillEffect(skillId);
}

void CSkillSlotManager::ClearGuildEffects() {
    if (auto& refresh = GetSkillWindowHooks().refreshGuildSkillIcons) refresh();
    // Asked before the removals, because afterwards the hiding effect may be gone from the list
    // and the owner would stay translucent.
    if (HasEffectFromSetA()) RecFade(m_pOwner, false);
    RemoveSpecialEffects(0);
    RemoveGuildSkills();
}

void CSkillSlotManager::GrantSkill(uint16_t skillId) {
    if (!IsLocalPlayerManager()) return;
    if (!FindSkill(skillId)) AddLearnedSkill(new LearnedSkill(skillId, 0, 0));
    // The second lookup also covers a skill that was already learned: it is reset to level 0 with
    // next level 1.
    if (LearnedSkill* skill = FindSkill(skillId)) {
        skill->m_Level = 0;
        skill->m_NextLevel = 1;
    }
}

// Sends a cancel only while the local player is in the cast state 0xE0001 with a known casting
// skill; true means the request was sent.
bool CSkillSlotManager::RequestCastCancel() {
    if (!IsLocalPlayerManager() || m_nCastingSkill == 0) return false;
    auto* net = dynamic_cast<NetEntityClass2*>(m_pOwner);
    if (!net || net->GetState().m_Value != 0xE0001) return false;
    const LearnedSkill* skill = FindSkill(m_nCastingSkill);
    if (!skill) return false;
    const double spent = net->GetCastElapsed();
    const int castMs = skill->GetCastTimeMs();
    // A NaN would pass the comparison with zero, hence the separate finite test.
    if (spent < 0.0 || !std::isfinite(spent) || castMs <= 1000) return false;
    // Whole seconds count: a 2900 ms cast is taken as 2 s, so 0.9 s spent leaves 1.1 and is sent,
    // while 1.0 s spent leaves exactly 1 and is refused.
    if (static_cast<double>(castMs / 1000) - spent <= 1.0) return false;
    const uint16_t id = m_nCastingSkill;
    return EntitySend(0x1608, &id) == 0;
}

// Puts the other learned skills of the exclusive group into the given state and restarts their
// times; skillId serves only to leave that skill out.
void CSkillSlotManager::RestartExclusiveGroupCooldowns(uint16_t skillId, uint8_t state) {
    if (!IsLocalPlayerManager()) return;
    const float now = RecNow();
    // Held for the whole loop so the learned list can't change under the iteration; being
    // recursive, it can be taken again by a thread that already holds it.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (auto& [id, skill] : m_LearnedSkills) {
        if (!skill || id == skillId || !IsInExclusiveGroup(id)) continue;
        skill->SetState(state, 0);
        skill->m_fLastUseTime = now;
        skill->m_fCoolDownStart = now;
    }
}

// Does nothing while the active list is empty, so ApplySkillUse lists the skill before calling
// this.
void CSkillSlotManager::BeginSkillCooldown(const SkillUseRecord& use) {
    if (GetActiveSkillCount() == 0) return;
    LearnedSkill* skill = FindSkill(use.skillId);
    if (!skill) {
        AddLearnedSkill(new LearnedSkill(use.skillId, use.level, 0));
        skill = FindSkill(use.skillId);
        if (!skill) return;
    }
    // A skill already cooling keeps its state and use value, and its group isn't restarted.
    if (skill->m_State == LearnedSkill::kCooling) return;
    skill->SetState(LearnedSkill::kCooling, use.UseValue());
    RestartExclusiveGroupCooldowns(use.skillId, LearnedSkill::kCooling);
    skill->m_fCoolDownStart = RecNow();
}

// Returns false for any phase but cast and take effect, before anything is allocated.
bool CSkillSlotManager::CreateSkillFromUse(const SkillUseRecord& use, uint8_t level) {
    uint8_t state = 0;
    if (use.phase == SkillUseRecord::kCast)
        state = LearnedSkill::kCasting;
    else if (use.phase == SkillUseRecord::kTakeEffect)
        state = LearnedSkill::kUsed;
    else
        return false;
    auto* created = new LearnedSkill(use.skillId, level, 0);
    created->SetState(state, use.UseValue());
    AddLearnedSkill(created);
    return true;
}

// Switched kinds are activated and marked used; the others clear the pending request and go to
// cooling. The present flag matters only for switched kinds.
void CSkillSlotManager::ApplySkillUse(const SkillUseRecord& use, bool present) {
    if (use.skillId == 0) return;
    const SkillInfo* info = FindSkillInfo(use.skillId);
    if (!info) return;
    const uint8_t kind = info->kind;
    LearnedSkill* skill = FindSkill(use.skillId);
    if (!skill) {
        uint8_t level = use.level;
        // Applies only when the skill has to be created: the local player's level 6 is entered as
        // 5, while other owners keep the level from the record.
        if (IsLocalPlayerManager() && level == 6) level = 5;
        if (!CreateSkillFromUse(use, level)) return;
        skill = FindSkill(use.skillId);
        if (!skill) return;
    }
    if (!RecIsSwitchedKind(kind) && !FindActiveSkillLocked(use.skillId)) AddToActiveList(skill);
    const float now = RecNow();
    if (!RecIsSwitchedKind(kind)) {
        if (IsLocalPlayerManager() && m_pPendingRequest == skill) m_pPendingRequest = nullptr;
        if (m_nCastingSkill == use.skillId) m_nCastingSkill = 0;
        // Skills with a cast time keep the last use stamp that BeginSkillCast set when the cast
        // began.
        if (skill->GetCastTimeMs() == 0) skill->m_fLastUseTime = now;
        skill->m_fCoolDownStart = now;
        BeginSkillCooldown(use);
    } else {
        // Zero from CanActivate means the skill may be activated. The skill is looked up again
        // below, since the old pointer may no longer be valid.
        if (CanActivate(skill) == 0) CSkillSlot::ActivateSkill(use.skillId, m_LastRequestTarget.m_ID);
        if (present) EffectSynthesizer::PresentSkillEvent(use);
        if (m_nCastingSkill == use.skillId) m_nCastingSkill = 0;
        skill = FindSkill(use.skillId);
        if (!skill) return;
        skill->SetState(LearnedSkill::kUsed, use.UseValue());
        RestartExclusiveGroupCooldowns(use.skillId, LearnedSkill::kUsed);
    }
    if (IsSkillIdIn(use.skillId, {1028, 16405, 36886, 40974})) {
        RecFade(m_pOwner, true, 0x60008);
        // A hider far enough below the local player's level is dropped from its target.
        const CPlayer* local = CPlayer::GetLocalPlayer();
        if (!IsLocalPlayerManager() && use.skillId != 36886 && local && m_pOwner && local->GetStats() &&
            m_pOwner->GetStats()) {
            int64_t hide = 5;
            // Effect 1065 on the hider raises the limit of 5 by its value 3.
            if (const SkillEffectRecord* keen = FindSkillEffect(1065)) hide += EffectValue(*keen, 3);
            const int64_t gap =
                static_cast<int64_t>(local->GetStats()->m_Level) - m_pOwner->GetStats()->m_Level;
            // With the plain limit of 5, a level 50 player loses a hider of level 46 from its
            // target (gap 4) but keeps one of level 45 (gap 5).
            if (gap < hide)
                if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
                    graph->ReleaseTargetReference(m_pOwner->GetID());
        }
    }
    if (skill->GetCastTimeMs() == 0) skill->m_fLastUseTime = now;
    skill->m_fCoolDownStart = now;
    if (IsLocalPlayerManager() && (kind == 3 || kind == 5)) RecSkillLine(use.skillId, "", 900);
}

// Rebuilds a running skill through the normal use path as a take-effect record, without showing
// the event for switched kinds.
void CSkillSlotManager::ApplyActiveSkillEntry(uint16_t skillId, uint8_t level) {
    SkillUseRecord u;
    if (m_pOwner) u.owner = m_pOwner->GetID();
    u.skillId = skillId;
    u.phase = SkillUseRecord::kTakeEffect;
    u.level = level;
    ApplySkillUse(u, false);
}

void CSkillSlotManager::BeginSkillCast(const SkillUseRecord& use) {
    if (!FindSkillInfo(use.skillId)) return;
    LearnedSkill* skill = FindSkill(use.skillId);
    if (!skill) {
        AddLearnedSkill(new LearnedSkill(use.skillId, use.level, 0));
        skill = FindSkill(use.skillId);
        if (!skill) return;
    }
    // The server's answer settles the local player's waiting request for this skill.
    if (IsLocalPlayerManager() && m_pPendingRequest == skill) m_pPendingRequest = nullptr;
    if (CanActivate(skill) == 0) CSkillSlot::ActivateSkill(use.skillId, m_LastRequestTarget.m_ID);
    skill = FindSkill(use.skillId);
    if (!skill) return;
    // RequestCastCancel relies on this id; ApplySkillUse and EndSkill clear it when the same skill
    // takes effect or ends.
    m_nCastingSkill = use.skillId;
    skill->SetState(LearnedSkill::kCasting, use.UseValue());
    const float now = RecNow();
    skill->m_fLastUseTime = now;
    skill->m_fCoolDownStart = now;
    RestartExclusiveGroupCooldowns(use.skillId, LearnedSkill::kCasting);
    if (auto& cast = GetSkillWindowHooks().castStarted; cast && IsLocalPlayerManager()) cast(use.skillId);
}

// The local player keeps the learned skill and merely stops it; for other owners the entry is
// removed and deleted.
void CSkillSlotManager::EndSkill(uint16_t skillId) {
    LearnedSkill* skill = FindSkill(skillId);
    if (IsLocalPlayerManager()) {
        if (skill && m_pPendingRequest == skill) m_pPendingRequest = nullptr;
        if (skill) {
            StopSkill(skillId, 0);
            if (IsSkillIdIn(RecKindOfSkill(skillId), {3, 5})) RecSkillLine(skillId, "", 901);
            // Looked up again after StopSkill, so the group takes over the state the stop left
            // behind.
            if (LearnedSkill* after = FindSkill(skillId))
                RestartExclusiveGroupCooldowns(skillId, after->m_State);
        }
    } else if (skill) {
        // RemoveLearnedSkill hands the object back and it is freed here, so the earlier pointer
        // must not be used below.
        delete RemoveLearnedSkill(skillId);
    }
    if (m_nCastingSkill == skillId) m_nCastingSkill = 0;
    // The owner becomes opaque only when no hiding effect remains.
    if (!HasEffectFromSetA()) RecFade(m_pOwner, false);
}

void CSkillSlotManager::HandleSkillEnd(const SkillUseRecord& use) {
    if (!IsLocalPlayerManager()) {
        // Another entity's skill ends for good: the client keeps no state for it.
        if (FindSkill(use.skillId)) delete RemoveLearnedSkill(use.skillId);
        if (m_nCastingSkill == use.skillId) m_nCastingSkill = 0;
        if (!HasEffectFromSetA()) RecFade(m_pOwner, false);
        // A monster's end is shown with the monster as the first target: its own entries are found by it.
        SkillUseRecord shown = use;
        if (m_pOwner && m_pOwner->GetKind() == 4) shown.target = m_pOwner->GetID();
        EffectSynthesizer::PresentSkillEvent(shown);
        return;
    }
    EndSkill(use.skillId);
    EffectSynthesizer::PresentSkillEvent(use);
}

void CSkillSlotManager::EndAllActiveSkills() {
    // Each round ends the head of the list; a skill that stays listed is unlisted so the loop ends.
    for (size_t guard = GetActiveSkillCount() + 1; guard > 0; --guard) {
        // A fresh copy of the ids is taken each round, because ending a skill changes the active
        // list.
        const std::vector<uint16_t> ids = GetActiveSkillIds();
        if (ids.empty()) return;
        EndSkill(ids.front());
        if (LearnedSkill* still = FindActiveSkillLocked(ids.front())) RemoveFromActiveList(still);
    }
}

// The body has 9 leading bytes, the 32-byte effect record up to offset 41, then the 4-byte value;
// shorter bodies are ignored.
void CSkillSlotManager::ApplySkillValue(const uint8_t* body, size_t size) {
    constexpr size_t kBodySize = 46;
    if (!body || size < kBodySize) return;
    SkillEffectRecord effect;
    if (!SkillEffectRecord::Read(body + 9, size - 9, &effect)) return;
    ByteReader r(body + 41, 4);
    const int32_t value = r.I32();
    // The event is shown before the filter, so a zero value or an unlisted skill still appears but
    // changes no hit points.
    PresentEffect(effect, SkillUseRecord::kValue, false);
    if (value == 0 ||
        !IsSkillIdIn(effect.skillId, {134,  175,  267,  521,  555,   1025,  1034,  1073,  1101,  2062,
                                      2099, 4114, 4126, 4134, 16429, 32770, 32779, 32784, 32799, 32824}))
        return;
    if (!m_pOwner) return;
    // The value is a loss of hit points; it never kills (nor heals past the ceiling).
    const int64_t left = static_cast<int64_t>(m_pOwner->GetHP()) - value;
    // Current hit points count towards the ceiling, so an owner already above its maximum isn't
    // cut down to it.
    const int64_t ceiling = std::max<int64_t>(m_pOwner->GetMaxHP(), m_pOwner->GetHP());
    // From 100 hit points a value of 150 gives -50 and is raised to 1; from 90 of 100 a value of
    // -30 gives 120 and is held at 100. The inner maximum keeps the upper bound at 1 or more, as
    // clamp needs ordered bounds.
    m_pOwner->SetHP(static_cast<int32_t>(std::clamp<int64_t>(left, 1, std::max<int64_t>(ceiling, 1))));
    // The local player sees the number over the entity it hurt or that hurt it.
    const CPlayer* local = CPlayer::GetLocalPlayer();
    const EntityObjectClass* caster = RecCasterPlayer(effect.casterId);
    // The null test on the local player matters: without it, a missing player and an unknown
    // caster would compare equal. The number shown is the record's value, not the clamped loss.
    if (IsLocalPlayerManager() || (local && caster == local))
        NetEntityLink::Get().AddStrikeInfo(m_pOwner->GetID(), std::to_string(value), 0, 0.12f, 0);
}

void CSkillSlotManager::LoadLearnedSkill(const LearnedSkillRecord& entry) {
    AddLearnedSkillFromEntry(entry);
    LearnedSkill* skill = FindSkill(entry.skillId);
    if (!skill) return;
    if (entry.value != 0) skill->m_Value = entry.value;
    const bool guildFeature = CFeatureSwitch::Instance().IsEnabled(ReckGuildFeature);
    // For ids 36865 (0x9001) to 36939 the entry's next level field carries the enabled flag.
    if (guildFeature && entry.skillId >= 0x9001 && entry.skillId <= 36939) skill->m_Enabled = entry.nextLevel;
    // Only a cooling entry has times to restore.
    if (entry.state != LearnedSkill::kCooling) return;
    const float now = RecNow();
    const float remaining = static_cast<float>(entry.stateTime) / 1000.0f;
    if (guildFeature) {
        skill->m_fLastUseTime = now;
        const float coolDown = static_cast<float>(skill->GetSkillCoolTime()) / 1000.0f;
        // The start is placed in the past so that the remaining time comes out right: a 10 s
        // cooldown with 4 s left starts at now minus 6.
        skill->m_fCoolDownStart = now - (coolDown - remaining);
        SetLastRequestTime(now);
    } else {
        // The entry counts milliseconds and the client's clock seconds.
        skill->m_fLastUseTime = now - remaining;
    }
}

bool CSkillSlotManager::IsRefreshableSkill(uint32_t id) {
    return IsSkillIdIn(id, {129, 131, 297, 298, 299, 1032, 2067, 16387});
}
