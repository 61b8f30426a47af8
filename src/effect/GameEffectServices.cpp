/*
 * Starts, stops and draws effects by combining the template library, the entity's effect list and
 * the engine's registered lists. An entity's list is looked up through the callback given at
 * construction, and starting or stopping does nothing when there is no list.
 */
#include "effect/GameEffectServices.h"

#include <memory>

#include "effect/EffectEngine.h"
#include "effect/EffectInstance.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"

void GameEffectServices::CreateNamedEffect(EntityObjectClass* entity, const char* name) {
    StartNamedEffect(entity, 0, name);
}

int32_t GameEffectServices::StartNamedEffect(EntityObjectClass* entity, int32_t kind, const char* name) {
    EffectTemplateLibrary* library = EffectTemplateLibrary::GetInstance();
    if (!library || !name || !entity) return -1;
    const EffectTemplate* effect = library->Find(name);
    EntityEffectList* list = m_ListOf ? m_ListOf(entity) : nullptr;
    if (!effect || !list) return -1;
    std::unique_ptr<EffectInstance> instance = CreateEffectInstance(effect);
    if (!instance) return -1;
    // The instance is attached before the list takes it, because AddEffect may move it away and
    // leave this pointer null.
    instance->Attach(entity, kind, 0.0f, 0.0f, 0.0f, 0, 0);
    list->AddEffect(instance);  // a refused instance dies here
    // The number wraps, so 9999 is followed by 0.
    m_Counter = (m_Counter + 1) % 10000;
    return static_cast<int32_t>(m_Counter);
}

void GameEffectServices::StopAllEffects(EntityObjectClass* entity) {
    if (EntityEffectList* list = entity && m_ListOf ? m_ListOf(entity) : nullptr)
        list->StopEffects(-1, false);
}

void GameEffectServices::RenderEffects() {
    RenderRegisteredEffectLists();
}
