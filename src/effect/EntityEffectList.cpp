/*
 * Owns the running effects of one entity in two lists, ordinary instances and special effects.
 * Update advances both and erases whatever reports that it has ended. Stopping only tells an
 * instance to stop; it stays in the list until a later Update removes it. Render sorts the parts
 * of all ordinary instances together by depth, then draws the special effects on top of that
 * order.
 */
#include "effect/EntityEffectList.h"

#include <algorithm>
#include <vector>

#include "effect/CSpecialEffectBaseInstance.h"
#include "effect/EffectEngine.h"
#include "effect/EffectInstance.h"
#include "effect/EffectTemplate.h"
#include "effect/ProgramaticPart.h"

namespace {

const std::string& TemplateName(const EffectInstance& instance) {
    // A static string keeps the returned reference valid. Instances without a template share it,
    // so InsertEffect counts them as the same effect.
    static const std::string none;
    return instance.GetTemplate() ? instance.GetTemplate()->GetNameString() : none;
}

}  // namespace

EntityEffectList::EntityEffectList(void* owner) : m_pOwner(owner) {}

EntityEffectList::~EntityEffectList() {
    UnregisterEffectList(this);
    DeleteAll();
}

bool EntityEffectList::AddEffect(std::unique_ptr<EffectInstance>& instance) {
    if (!instance || !m_bEnabled) return false;
    InsertEffect(std::move(instance));
    return true;
}

void EntityEffectList::InsertEffect(std::unique_ptr<EffectInstance> instance) {
    // The instance was passed by value, so a disabled list destroys it here, whereas AddEffect
    // leaves it with the caller.
    if (!instance || !m_bEnabled) return;
    std::vector<EffectInstance*> same;
    for (const auto& running : m_Effects)
        if (TemplateName(*running) == TemplateName(*instance)) same.push_back(running.get());
    // With three of the same running, the first two are stopped and the third plays on beside the
    // new one. With only one running, nothing is stopped.
    if (same.size() >= 2)
        for (size_t i = 0; i + 1 < same.size(); ++i) same[i]->Stop();
    m_Effects.push_back(std::move(instance));
}

bool EntityEffectList::AddSpecialEffect(std::unique_ptr<CSpecialEffectBaseInstance>& effect) {
    if (!effect) return false;
    m_SpecialEffects.push_back(std::move(effect));
    return true;
}

void EntityEffectList::Update() {
    for (auto it = m_Effects.begin(); it != m_Effects.end();)
        it = (*it)->Update() ? std::next(it) : m_Effects.erase(it);
    for (auto it = m_SpecialEffects.begin(); it != m_SpecialEffects.end();)
        it = (*it)->Process() ? std::next(it) : m_SpecialEffects.erase(it);
}

void EntityEffectList::StopEffects(int32_t handle, bool sameFamily) {
    const uint32_t wanted = static_cast<uint32_t>(handle);
    for (const auto& instance : m_Effects) {
        const uint32_t own = instance->GetHandle();
        // With sameFamily, handle 0x00020005 also stops 0x00020009, since both have 2 in the high
        // half. The unsigned copies keep the shift free of sign extension.
        if (handle == -1 || (sameFamily ? (own >> 16) == (wanted >> 16) : own == wanted)) instance->Stop();
    }
}

void EntityEffectList::DeleteAll() {
    m_Effects.clear();
    m_SpecialEffects.clear();
}

uint32_t EntityEffectList::GetEffectCount() const {
    return static_cast<uint32_t>(m_Effects.empty() ? m_SpecialEffects.size() : m_Effects.size());
}

void EntityEffectList::Render() {
    // One draw list for every effect list; drawing is on the main thread only.
    static std::vector<ProgramaticPart*> drawList;
    drawList.clear();
    for (const auto& instance : m_Effects) {
        instance->PrepareRender();
        for (const auto& part : instance->GetProgramaticParts()) drawList.push_back(part.get());
    }
    // Greater depth is drawn first, and the stable sort keeps parts of equal depth in list order,
    // so their order does not change between frames.
    std::stable_sort(
        drawList.begin(), drawList.end(),
        [](const ProgramaticPart* a, const ProgramaticPart* b) { return a->SortDepth > b->SortDepth; });
    for (ProgramaticPart* part : drawList) part->Draw();
    // The list outlives the call, so the borrowed part pointers are dropped before their owners
    // can delete them.
    drawList.clear();
    for (const auto& effect : m_SpecialEffects) effect->Render();
}
