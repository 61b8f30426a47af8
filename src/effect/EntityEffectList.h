#pragma once
// The effects attached to one entity or projectile: owns them, advances them each frame, deletes the
// finished ones, stops them by handle and draws them back to front.
#include <cstdint>
#include <list>
#include <memory>

class CSpecialEffectBaseInstance;
class EffectInstance;

class EntityEffectList {
public:
    explicit EntityEffectList(void* owner = nullptr);
    ~EntityEffectList();
    EntityEffectList(const EntityEffectList&) = delete;
    EntityEffectList& operator=(const EntityEffectList&) = delete;

    // False for a null instance or a disabled list: the caller keeps (and deletes) it.
    bool AddEffect(std::unique_ptr<EffectInstance>& instance);
    // Stops all but the newest of the same effect already here, then appends.
    void InsertEffect(std::unique_ptr<EffectInstance> instance);
    bool AddSpecialEffect(std::unique_ptr<CSpecialEffectBaseInstance>& effect);
    void Update();
    // handle -1 stops everything; sameFamily compares the high 16 bits only.
    void StopEffects(int32_t handle, bool sameFamily);
    void DeleteAll();
    uint32_t GetEffectCount() const;
    void Render();

    void* GetOwner() const { return m_pOwner; }
    bool IsEnabled() const { return m_bEnabled != 0; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled ? 1 : 0; }
    const std::list<std::unique_ptr<EffectInstance>>& GetEffects() const { return m_Effects; }
    const std::list<std::unique_ptr<CSpecialEffectBaseInstance>>& GetSpecialEffects() const {
        return m_SpecialEffects;
    }

private:
    std::list<std::unique_ptr<EffectInstance>> m_Effects;
    std::list<std::unique_ptr<CSpecialEffectBaseInstance>> m_SpecialEffects;
    void* m_pOwner;
    uint8_t m_bEnabled = 1;
};
