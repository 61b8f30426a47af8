#pragma once
// A scripted effect of the game's effect layer, kept in an entity's effect list beside the instances:
// the list calls Process every update (and deletes the effect when it answers false) and Render every
// draw. The creator sets the handle word and the owner and marks the effect active and shown.
#include <cstdint>

#include "core/HalixID2.h"

class CSpecialEffectBaseInstance {
public:
    CSpecialEffectBaseInstance() = default;
    virtual ~CSpecialEffectBaseInstance() = default;
    CSpecialEffectBaseInstance(const CSpecialEffectBaseInstance&) = delete;
    CSpecialEffectBaseInstance& operator=(const CSpecialEffectBaseInstance&) = delete;

    // Whether the effect lives on.
    virtual bool Process() { return true; }
    virtual void Render() {}

    uint32_t GetHandle() const { return m_Handle; }
    void SetHandle(uint32_t handle) { m_Handle = handle; }
    const HalixID2& GetOwner() const { return m_Owner; }
    void SetOwner(const HalixID2& owner) { m_Owner = owner; }
    bool IsActive() const { return m_bActive != 0; }
    void SetActive(bool active) { m_bActive = active ? 1 : 0; }
    bool IsShown() const { return m_bShown != 0; }
    void SetShown(bool shown) { m_bShown = shown ? 1 : 0; }

protected:
    uint32_t m_Handle = 0;
    HalixID2 m_Owner;
    uint8_t m_bActive = 0;
    uint8_t m_bShown = 0;
};
