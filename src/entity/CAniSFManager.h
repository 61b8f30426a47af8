#pragma once
// When, inside the playing attack animation, the swing sound starts and the blows land: compares
// the animation's progress with its "GenItemSwingSound" and "GenStruckEffect" event positions.
#include <cstdint>
#include <list>

class CBiotic;
struct NetCommandRecord;

class CAniSFManager {
public:
    static constexpr int kMaxStruckTimes = 10;

    explicit CAniSFManager(CBiotic* owner) : m_pOwner(owner) {}
    CAniSFManager(const CAniSFManager&) = delete;
    CAniSFManager& operator=(const CAniSFManager&) = delete;

    void Reset();
    int CheckItemSwingSoundHitTempo();
    int CheckNearHitTempo(const NetCommandRecord* record);
    int CheckNearHitTempoDefault();

    int32_t GetNearHitPhase() const { return m_nNearHitPhase; }
    void SetNearHitPhase(int32_t phase) { m_nNearHitPhase = phase; }
    int32_t GetSwingPhase() const { return m_nSwingPhase; }
    void SetSwingPhase(int32_t phase) { m_nSwingPhase = phase; }
    int32_t GetStruckCount() const { return m_nStruckCount; }

private:
    // 0 no actor (reported), 1 actor not loaded, 2 ready with the progress filled in.
    int ReadProgress(const char* caller, float* progress);
    void LoadStruckTimes();
    // Marks the struck positions the progress has reached and sets the near-hit phase.
    void ConsumeStruckTimes(float progress);

    std::list<int> m_List1, m_List2;
    CBiotic* m_pOwner;
    uint32_t m_Word = 0;
    float m_StruckTimes[kMaxStruckTimes] = {};
    int32_t m_nStruckCount = 0;
    int32_t m_nNearHitPhase = 0;
    float m_fSwingTime = 0.0f;
    int32_t m_nSwingPhase = 0;
};
