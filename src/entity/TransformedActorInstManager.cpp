/*
 * Moves records between a pool of idle model instances and a map of lent ones keyed by player.
 * Alloc takes a record out, has the look hook dress it and lends it; Release and ReleaseAll bring
 * it back, and OnTimer does so for expired ones. One recursive mutex guards both containers,
 * because these methods call each other while holding it. Init has to run before the timer can
 * drive any of this.
 */
#include "entity/TransformedActorInstManager.h"

#include "core/ClientGlobals.h"
#include "core/HalixException.h"
#include "entity/ActorModelPort.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "platform/win32/Time.h"
#include "platform/win32/Timers.h"
#include "world/SceneGraphClass.h"

TransformedActorInstManager::TransformedActorInstManager() {
    s_pInstance = this;
}

TransformedActorInstManager::~TransformedActorInstManager() {
    // The timer goes first, so no further tick is requested for a manager whose records are being
    // freed.
    if (m_TimerWindow) win32::KillTimer(m_TimerWindow, kTimerId);
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (auto& record : m_Pool) FreeRecord(*record);
    for (auto& [key, record] : m_Lent) FreeRecord(*record);
    m_Pool.clear();
    m_Lent.clear();
    if (s_pInstance == this) s_pInstance = nullptr;
}

TransformedActorHooks& TransformedActorInstManager::Hooks() {
    static TransformedActorHooks hooks;
    return hooks;
}

void TransformedActorInstManager::Init(HalixActorCoreClass* core) {
    m_pCore = core;
    AddToPool(kInitialPool);
    // Set before the timer is tried, so IsStarted is true even when the timer fails; m_TimerWindow
    // then stays null and the destructor has no timer to kill.
    m_bStarted = true;
    if (win32::SetTimer(g_hWnd, kTimerId, kTimerPeriodMs, &TransformedActorInstManager::TimerProc)) {
        m_TimerWindow = g_hWnd;
        return;
    }
    HalixException(10, "TAIM Timer Error!", "no function info");
}

void TransformedActorInstManager::Start() {
    ActorModelPort* port = ActorModelPort::Get();
    ActorCoreLoadArgs args;
    args.m_ModelName = kModelName;
    args.m_Folder = EntityTemplateDb::GetProgramFolder() + "\\model\\player";
    args.m_TemplateCategory = kTemplateCategory;
    // Without a model layer the core is null and the pool fills with records that have no
    // instance.
    Init(port ? port->CreateCore(args) : nullptr);
}

void TransformedActorInstManager::TimerProc(HWND, UINT message, uintptr_t id, DWORD) {
    if (message != WM_TIMER || id != kTimerId) return;
    // The manager is looked up on each tick, so a tick that arrives after its destruction does
    // nothing.
    if (TransformedActorInstManager* manager = GetInstance()) manager->OnTimer(win32::timeGetTime());
}

std::unique_ptr<TransformedInstRecord> TransformedActorInstManager::NewRecord() {
    auto record = std::make_unique<TransformedInstRecord>();
    ActorModelPort* port = ActorModelPort::Get();
    if (port && m_pCore) record->m_pInstance = port->CreateInstance(m_pCore, 0x40000, true);
    if (port && record->m_pInstance) port->ResetRenderData(record->m_pInstance);
    return record;
}

void TransformedActorInstManager::FreeRecord(TransformedInstRecord& record) {
    if (ActorModelPort* port = ActorModelPort::Get(); port && record.m_pInstance)
        port->DestroyInstance(record.m_pInstance);
    // Nulled so that a second call on the same record cannot destroy the instance twice.
    record.m_pInstance = nullptr;
}

void TransformedActorInstManager::AddToPool(size_t n) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (size_t i = 0; i < n; ++i) m_Pool.push_back(NewRecord());
}

std::unique_ptr<TransformedInstRecord> TransformedActorInstManager::TakeFromPool() {
    // An empty pool makes four records: three stay in the pool for later borrowers and the fourth
    // goes to the caller. The caller must already hold the lock.
    if (m_Pool.empty()) {
        AddToPool(kGrowStep);
        return NewRecord();
    }
    std::unique_ptr<TransformedInstRecord> record = std::move(m_Pool.back());
    m_Pool.pop_back();
    return record;
}

void TransformedActorInstManager::ReturnToPool(const HalixID2& key,
                                               std::unique_ptr<TransformedInstRecord> record) {
    // A record under a key that is not a transformed player is freed, not pooled.
    if (!IsTransformedKey(key) || !record) {
        if (record) FreeRecord(*record);
        return;
    }
    // While pooled this field counts idle time, so the old start time must not remain in it.
    record->m_Start = 0;
    if (ActorModelPort* port = ActorModelPort::Get(); port && record->m_pInstance)
        port->ResetRenderData(record->m_pInstance);
    m_Pool.push_back(std::move(record));
}

HalixActorInst* TransformedActorInstManager::Find(const HalixID2& key) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_Lent.find(key);
    // The instance still belongs to the record and may be lent to another player after a release,
    // so fetch it anew rather than keep it.
    return it == m_Lent.end() ? nullptr : it->second->m_pInstance;
}

void TransformedActorInstManager::Alloc(uint32_t typeWord, uint32_t serial, uint32_t skillId, uint32_t form,
                                        uint32_t durationMs, uint32_t startMs) {
    const HalixID2 key(typeWord, serial);
    if (!IsTransformedKey(key)) return;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // A second request for the same player changes nothing: the running record keeps its form,
    // start and duration.
    if (m_Lent.count(key)) return;
    std::unique_ptr<TransformedInstRecord> record = TakeFromPool();
    record->m_Duration = durationMs;
    record->m_Start = startMs;
    record->m_SkillId = skillId;
    record->m_Form = form;
    const auto& look = Hooks().applyLook;
    // The record is lent only if it has an instance and the hook accepts the form's low byte, so
    // 0x0102 is passed as 2. Otherwise it returns to the pool and Find keeps giving null.
    if (record->m_pInstance && look && look(typeWord, serial, record->m_pInstance, form & 0xFF)) {
        Lend(key, std::move(record));
        return;
    }
    ReturnToPool(key, std::move(record));
}

void TransformedActorInstManager::Lend(const HalixID2& key, std::unique_ptr<TransformedInstRecord> record) {
    // For a new key this inserts an empty pointer, filled at once; for a known key the map stays
    // untouched and record is still owned here.
    auto [it, inserted] = m_Lent.try_emplace(key);
    if (inserted) {
        it->second = std::move(record);
        return;
    }
    HalixException(10, "Already Alloc!", "no function info");
    ReturnToPool(key, std::move(record));
}

void TransformedActorInstManager::ReleaseLocked(const HalixID2& lentKey) {
    const HalixID2 key = lentKey;  // the caller's may be the map's own, erased below
    auto it = m_Lent.find(key);
    if (it == m_Lent.end()) return;
    std::unique_ptr<TransformedInstRecord> record = std::move(it->second);
    m_Lent.erase(it);
    ReturnToPool(key, std::move(record));
}

// The key is read again after the erase, so it must not refer to the map's own key; OnTimer passes
// copies.
void TransformedActorInstManager::Release(const HalixID2& key) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_Lent.find(key);
    if (it == m_Lent.end()) return;
    std::unique_ptr<TransformedInstRecord> record = std::move(it->second);
    m_Lent.erase(it);
    // The player's own instance stood still while the borrowed one was drawn: it catches up.
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* player = graph ? dynamic_cast<EntityObjectClass*>(graph->FindEntity(key)) : nullptr;
    ActorModelPort* port = ActorModelPort::Get();
    // The actor is touched only once it is ready; otherwise the catch-up is skipped and the record
    // is still returned.
    if (player && port && player->IsActorReady())
        port->AdvanceByElapsed(player->GetActor()->GetActorInstance(), false, 100.0f);
    ReturnToPool(key, std::move(record));
}

// Unlike Release, this does not advance the players' own instances.
void TransformedActorInstManager::ReleaseAll() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    while (!m_Lent.empty()) ReleaseLocked(m_Lent.begin()->first);
}

void TransformedActorInstManager::OnTimer(uint32_t nowMs) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Idle ages grow by 3000 a tick, so a record left alone reaches 60000 on the 20th. Borrowing
    // takes from the back, which leaves the front ones to age.
    if (m_Pool.size() > kInitialPool) {
        for (auto it = m_Pool.begin(); it != m_Pool.end(); ++it) {
            (*it)->m_Start += kTimerPeriodMs;
            if ((*it)->m_Start < kIdleLimitMs) continue;
            FreeRecord(**it);
            m_Pool.erase(it);
            // Resetting the remaining ages makes the next removal wait another 20 ticks, so the
            // pool loses at most one record a minute.
            for (auto& record : m_Pool) {
                record->m_Start = 0;
                record->m_Duration = 0;
                record->m_SkillId = 0;
                record->m_Form = 0;
            }
            // The erase invalidated the iterator, so the loop must end here.
            break;
        }
    }
    // Keys are copied first because Release erases from the map being walked.
    std::vector<HalixID2> expired;
    // Unsigned subtraction survives a wrap of the clock: start 0xFFFFFF00 and now 0x100 give 512
    // ms. With a duration of 5000, expiry begins at 5007 ms.
    for (const auto& [key, record] : m_Lent)
        if (nowMs - record->m_Start > record->m_Duration + 6) expired.push_back(key);
    const auto& end = Hooks().endTransformation;
    for (const HalixID2& key : expired) {
        // Looked up again, since the hook called for an earlier key may have released this one.
        auto it = m_Lent.find(key);
        if (it == m_Lent.end()) continue;
        // When the hook takes the ending, the record stays lent until something releases it; if
        // nothing has by the next tick, the hook is asked again.
        if (end && end(key, it->second->m_SkillId & 0xFFFF, it->second->m_Form & 0xFF)) continue;
        Release(key);
    }
}

size_t TransformedActorInstManager::PoolSize() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Pool.size();
}

size_t TransformedActorInstManager::LentCount() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Lent.size();
}
