#pragma once
// A special effect of the game's effect layer, kept in an entity's effect list beside the instances.
class CSpecialEffectBaseInstance {
public:
    virtual ~CSpecialEffectBaseInstance() = default;
    // The per-frame step: whether the effect lives on.
    virtual bool Update() { return true; }
    virtual void Render() {}
};
