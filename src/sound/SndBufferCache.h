#pragma once
// The fixed pool of 70 sample voices behind the interface (2D) and entity (3D) sounds: per-sample and
// per-kind limits, reuse of idle voices, eviction and stealing by distance, interface fades and the
// once-a-frame distance ranking of entity voices.
#include <array>
#include <list>
#include <map>
#include <memory>

#include "core/ResHandle.h"
#include "sound/SndVoice.h"

class SndBufferCache {
public:
    enum Type { kInterface = 0, kEntity = 1, kType2 = 2 };
    static constexpr int kPoolSize = 70;
    static constexpr int kInterfaceCap = 20;
    static constexpr int kEntityCap = 50;
    static constexpr int kInterfacePerSample = 2;
    static constexpr int kEntityPerSample = 4;

    SndBufferCache();
    virtual ~SndBufferCache();
    SndBufferCache(const SndBufferCache&) = delete;
    SndBufferCache& operator=(const SndBufferCache&) = delete;

    int PlaySample(ResHandle handle, int volume, bool loop, float fadeIn);
    int PlayEntitySample(ResHandle handle, const float* position, bool loop, float minDistance,
                         float maxDistance, float volumeScale, int volume, int priority);
    bool StopSample(int channel, float fadeOut);
    bool StopEntitySample(int channel);
    bool IsEntitySamplePlaying(int channel);
    void StopAll();
    void SetVolume(int volume);
    void SetMute(bool mute);
    void Update(float dt);

    // For diagnostics and tests.
    size_t InterfaceVoiceCount() const { return m_Interface.size(); }
    size_t EntityVoiceCount() const { return m_Entity.size(); }
    int FreeVoiceCount() const { return m_FreeTop + 1; }
    int CounterOf(ResHandle handle, int type) const;
    const SndVoice* FindVoiceByChannel(int channel) const;

private:
    using VoiceList = std::list<SndVoice*>;
    using Counters = std::map<ResHandle, int>;

    VoiceList* ListOf(int type);
    Counters* CountersOf(int type);
    static int PerSampleLimit(int type);
    bool IncrementCounter(ResHandle handle, int type);
    bool CanPlay(ResHandle handle, int type);
    // True when the entry reached 0 and was erased.
    bool DecrementCounter(ResHandle handle, int type);
    SndVoice* FindIdleVoice(ResHandle handle, int type);
    bool MakeRoom(ResHandle handle, int type);
    bool StealFarthest(float distance);
    // Gives a listed voice back: counter, resource, reset, pool. The caller unlinks it.
    void Recycle(SndVoice* voice, int type);
    SndVoice* Pop();
    void Push(SndVoice* voice);
    void Rerank();
    void RunFades(float dt);
    static float ListenerDistance(const float* position);

    Counters m_EntityCounters, m_InterfaceCounters, m_Type2Counters;
    VoiceList m_Entity, m_Interface;
    std::map<ResHandle, std::unique_ptr<SndVoice>> m_Type2;
    std::array<SndVoice, kPoolSize> m_Voices;
    std::array<SndVoice*, kPoolSize> m_Free{};
    int m_FreeTop = -1;
};
