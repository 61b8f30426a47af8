/*
 * Fires an entity's timed animation commands as its progress reaches them. An animation change
 * flushes the leftover sounds and refills the list from the action master; each progress report
 * then takes out and fires what is due. Sounds are played here according to the entity's state,
 * while other kinds go to their excuter. The list holds bare pointers into the master's sets, so
 * the master must outlive it and must not grow a set whose commands are pending.
 */
#include "skill/ActionCommandList.h"

#include <algorithm>
#include <cmath>

#include "core/CFeatureSwitch.h"
#include "entity/NetEntityClass2.h"
#include "skill/ActionExcuterFactory.h"
#include "skill/ActionMasterExcuter.h"
#include "skill/ActionMasterHooks.h"
#include "skill/CSkillSlotManager.h"
#include "skill/EffectSynthesizer.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kActionPlayerKind = 3;
constexpr uint32_t kActionSpecialTypeWord = 258303;

bool IsFixedPlaceState(uint32_t s) {
    return s == 0x20001 || s == 0x20003 || s == 0xA0001 || s == 0x80001;
}

bool IsWalkingState(uint32_t s) {
    return s == 0x60001 || s == 0x60005 || s == 0x60008;
}

}  // namespace

ActionMasterHooks& GetActionMasterHooks() {
    static ActionMasterHooks hooks;
    return hooks;
}

// The comparison needs times that can be ordered; ActionMasterExcuter::LoadBytes drops records
// whose time is not finite.
void ActionCommandList::SortByTime() {
    // Equal times keep file order.
    std::stable_sort(m_Commands.begin(), m_Commands.end(),
                     [](const ActionCommand* a, const ActionCommand* b) { return a->m_fTime < b->m_fTime; });
}

int ActionCommandList::CountKind(int32_t kind) const {
    return static_cast<int>(std::count_if(m_Commands.begin(), m_Commands.end(),
                                          [&](const ActionCommand* c) { return c->m_nKind == kind; }));
}

void ActionCommandList::Dispatch(int32_t eventKind, float time, NetEntityClass2* entity) {
    std::vector<const ActionCommand*> due;
    // Due commands leave the list before the first one runs, so none fires twice and a callback
    // may change the list during the loop. Both halves keep their order: with sounds at 10, 30 and
    // 60, progress 35 fires 10, then 30, and keeps 60.
    auto keep = std::stable_partition(m_Commands.begin(), m_Commands.end(), [&](const ActionCommand* c) {
        return !(c->m_nKind == eventKind && c->m_fTime <= time);
    });
    due.assign(keep, m_Commands.end());
    m_Commands.erase(keep, m_Commands.end());

    for (const ActionCommand* c : due) {
        ActionMasterExcuter* master = ActionMasterExcuter::GetInstance();
        ActionExcuterFactory* factory = master->GetFactory();
        AbstractActionExcuter* excuter = factory ? factory->Find(c->m_nKind) : nullptr;
        // The command is already out of the list, so a kind without an excuter is dropped. For a
        // sound the excuter only has to exist; its Execute is not called.
        if (!excuter) continue;
        if (eventKind != kSoundEvent) {
            excuter->Execute(*c, entity);
            continue;
        }
        if (!entity) continue;
        const char* sound = c->m_Text[0].c_str();
        const float volume = c->NumericFloat(2);
        if (!std::isfinite(volume)) continue;
        const uint32_t state = entity->GetState().Get();
        if (IsFixedPlaceState(state)) {
            if (CanPlayAnimationSound(entity)) PlayEffectSound(entity->GetPosition(), sound, volume);
            continue;
        }
        const CFeatureSwitch& features = CFeatureSwitch::Instance();
        // The footprint does not depend on CanPlayAnimationSound: it is laid even when the step
        // sound is then held back.
        if (features.IsEnabled(97) && features.IsEnabled(161) && IsWalkingState(state) &&
            entity->GetKind() == kActionPlayerKind) {
            const ActionMasterHooks& hooks = GetActionMasterHooks();
            if (hooks.layFootprint) hooks.layFootprint(entity, 0);
        }
        if (CanPlayAnimationSound(entity)) PlayMotionSound(entity->GetPosition(), sound, volume);
    }
}

void ActionCommandList::OnAnimationChanged(NetEntityClass2& entity, const std::string& animation) {
    // Time 100 makes the sounds left up to the animation's end due. This has to come before the
    // refill, which empties the list.
    if (CountKind(kSoundEvent) != 0) Dispatch(kSoundEvent, 100.0f, &entity);
    Clear();
    ActionMasterExcuter::GetInstance()->FindCommands(CommandTypeWord(entity), animation,
                                                     ActionMasterExcuter::kEntitySet, *this);
}

void ActionCommandList::OnProgress(NetEntityClass2& entity, float progress) {
    // NaN fails this test too. Above 100 nothing fires, and the leftovers wait for
    // OnAnimationChanged.
    if (progress <= 100.0f) Dispatch(kSoundEvent, progress, &entity);
}

uint32_t ActionCommandList::CommandTypeWord(const NetEntityClass2& entity) {
    // In special mode, with feature 49 on, the entity's own type is replaced by one fixed type
    // word, so its commands come from that branch of the tree.
    const CSkillSlotManager* skills = entity.GetSkillSlotManager();
    if (skills && CFeatureSwitch::Instance().IsEnabled(49) && skills->IsInSpecialMode())
        return kActionSpecialTypeWord;
    return entity.GetID().m_Type;
}

bool ActionCommandList::CanPlayAnimationSound(const NetEntityClass2* entity) {
    if (!CFeatureSwitch::Instance().IsEnabled(186)) return true;
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return entity && scene && scene->GetLocalPlayer();
}

void InstallActionMaster() {
    GetEntityActionHooks().create = [] { return std::make_unique<ActionCommandList>(); };
}
