/*
 * Maps names to owned templates and registers itself as the process's instance while it lives.
 * Find returns borrowed pointers, which Clear and the destructor make invalid.
 */
#include "effect/EffectTemplateLibrary.h"

#include "effect/EffectTemplate.h"

EffectTemplateLibrary::EffectTemplateLibrary() {
    s_pInstance = this;
}

EffectTemplateLibrary::~EffectTemplateLibrary() {
    Clear();
    // A library constructed later has taken over the pointer, and this one must not unregister it.
    if (s_pInstance == this) s_pInstance = nullptr;
}

EffectTemplate* EffectTemplateLibrary::Find(const char* name) const {
    return Find(EffectTypeName(name));
}

EffectTemplate* EffectTemplateLibrary::Find(const EffectTypeName& name) const {
    const auto it = m_Templates.find(name);
    return it == m_Templates.end() ? nullptr : it->second.get();
}

bool EffectTemplateLibrary::Add(const EffectTypeName& name, std::unique_ptr<EffectTemplate> effect) {
    if (!effect) return false;
    effect->SetName(name);
    EffectTemplate* kept = effect.get();
    if (m_Templates.count(name)) return false;  // the refused template is deleted with `effect`
    m_Templates.emplace(name, std::move(effect));
    // Counted after the insertion, so the first entry gets 2. `effect` is already empty here,
    // hence `kept`.
    kept->SetSerial(static_cast<uint32_t>(m_Templates.size()) + 1);
    return true;
}

void EffectTemplateLibrary::Clear() {
    m_Templates.clear();
}

void EffectTemplateLibrary::ListNames(std::vector<std::string>* names) const {
    if (!names) return;
    for (const auto& entry : m_Templates) names->push_back(entry.first.GetString());
}
