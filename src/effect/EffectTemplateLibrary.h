#pragma once
// Every effect template of the game by name (exact, case-sensitive). One per process; owns its templates.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effect/EffectTypeName.h"

class EffectTemplate;

class EffectTemplateLibrary {
public:
    EffectTemplateLibrary();
    ~EffectTemplateLibrary();
    EffectTemplateLibrary(const EffectTemplateLibrary&) = delete;
    EffectTemplateLibrary& operator=(const EffectTemplateLibrary&) = delete;

    static EffectTemplateLibrary* GetInstance() { return s_pInstance; }

    EffectTemplate* Find(const char* name) const;
    EffectTemplate* Find(const EffectTypeName& name) const;
    // Names the template and keeps it; a name already present keeps its first template and the new one
    // is deleted (false). The serial becomes the entry count plus 1.
    bool Add(const EffectTypeName& name, std::unique_ptr<EffectTemplate> effect);
    void Clear();
    void ListNames(std::vector<std::string>* names) const;
    size_t GetCount() const { return m_Templates.size(); }

private:
    inline static EffectTemplateLibrary* s_pInstance = nullptr;
    std::map<EffectTypeName, std::unique_ptr<EffectTemplate>> m_Templates;
};
