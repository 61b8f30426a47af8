#pragma once
// Item kind 3: a part that does nothing; instances make no part for it.
#include <string>

#include "effect/EffectPartTemplate.h"

class InertPartTemplate : public EffectPartTemplate {
public:
    InertPartTemplate() = default;
    ~InertPartTemplate() override;

    void SetInertName(EffectTypeName name) { m_InertName = name.GetString(); }

    std::string m_InertName;
    D3DXVECTOR3 m_Vector{0.0f, 0.0f, 1.0f};
};
