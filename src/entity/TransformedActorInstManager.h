#pragma once
// Ready instances of the shared transformation model: each transformed player (type 0x3xxxx with bit
// 0x8000) borrows one while its transformation lasts and is drawn with it. A main-window timer (every
// 3000 ms) ends transformations whose time is up and lets an idle pool above 10 shrink slowly.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/win32/WinDefs.h"

class HalixActorInst;
class HalixActorCoreClass;

struct TransformedInstRecord {
    uint32_t m_Start = 0;  // start (ms) while lent; idle age (ms) while pooled
    uint32_t m_Duration = 0;
    uint32_t m_SkillId = 0;
    uint32_t m_Form = 0;
    HalixActorInst* m_pInstance = nullptr;
};

// What the manager needs of the items and skills: dressing an instance in a form, and ending a
// transformation through the player's skills (false when the player's skills do not take it).
struct TransformedActorHooks {
    Hook<std::function<bool(uint32_t typeWord, uint32_t serial, HalixActorInst* instance, uint32_t form)>>
        applyLook{"TransformedActorHooks.applyLook"};
    Hook<std::function<bool(const HalixID2& player, uint32_t skillId, uint32_t form)>> endTransformation{
        "TransformedActorHooks.endTransformation"};
};

class TransformedActorInstManager {
public:
    static constexpr uintptr_t kTimerId = 301;
    static constexpr uint32_t kTimerPeriodMs = 3000;
    static constexpr size_t kInitialPool = 10;
    static constexpr size_t kGrowStep = 3;
    static constexpr uint32_t kIdleLimitMs = 60000;
    static constexpr const char* kModelName = "dd_s.gbf";
    static constexpr int32_t kTemplateCategory = 30;

    TransformedActorInstManager();
    virtual ~TransformedActorInstManager();
    TransformedActorInstManager(const TransformedActorInstManager&) = delete;
    TransformedActorInstManager& operator=(const TransformedActorInstManager&) = delete;

    static TransformedActorInstManager* GetInstance() { return s_pInstance; }
    static TransformedActorHooks& Hooks();
    static bool IsTransformedKey(const HalixID2& key) {
        return (key.m_Type >> 16) == 3 && (key.m_Type & 0x8000) != 0;
    }

    // The shared model core (null: instances are made without one, which the model layer refuses) and
    // the first pool, then the timer.
    void Init(HalixActorCoreClass* core);
    // Init with the shared model read through the model layer.
    void Start();
    bool IsStarted() const { return m_bStarted; }
    HalixActorInst* Find(const HalixID2& key);
    void Alloc(uint32_t typeWord, uint32_t serial, uint32_t skillId, uint32_t form, uint32_t durationMs,
               uint32_t startMs);
    void Release(const HalixID2& key);
    void ReleaseAll();
    void OnTimer(uint32_t nowMs);

    size_t PoolSize();
    size_t LentCount();

private:
    static void TimerProc(HWND window, UINT message, uintptr_t id, DWORD time);
    void AddToPool(size_t n);
    std::unique_ptr<TransformedInstRecord> NewRecord();
    std::unique_ptr<TransformedInstRecord> TakeFromPool();
    void ReturnToPool(const HalixID2& key, std::unique_ptr<TransformedInstRecord> record);
    // A key already lent keeps its first record; the second goes back to the pool.
    void Lend(const HalixID2& key, std::unique_ptr<TransformedInstRecord> record);
    void FreeRecord(TransformedInstRecord& record);
    void ReleaseLocked(const HalixID2& lentKey);

    inline static TransformedActorInstManager* s_pInstance = nullptr;
    std::vector<std::unique_ptr<TransformedInstRecord>> m_Pool;
    std::map<HalixID2, std::unique_ptr<TransformedInstRecord>> m_Lent;
    HalixActorCoreClass* m_pCore = nullptr;
    std::recursive_mutex m_Lock;
    HWND m_TimerWindow = nullptr;
    bool m_bStarted = false;
};
