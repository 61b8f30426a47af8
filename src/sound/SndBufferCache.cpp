/*
 * Lends voices from a fixed pool to samples and takes them back. A play request first tries an
 * idle listed voice of the same sample, then checks the sample's counter, makes room in the list
 * of its kind and pops a free voice, which is counted and listed only once it has a channel. A
 * finished voice stays listed with its sample until it is reused or recycled, so the counters
 * follow listed voices, not sounding ones. Update refreshes the entity distances that ranking and
 * stealing rely on, and advances the interface fades.
 */
#include "sound/SndBufferCache.h"

#include <cmath>

#include "core/FloatToInt.h"
#include "core/HalixException.h"
#include "sound/HalixSoundSystem.h"

namespace {
constexpr const char* kCacheSource = "Render/FMOD_SndBufferCache";

void ReportUnknownType(int line) {
    HalixException(10, "Unknown Type!", "no function info", kCacheSource, line);
}

// The logarithmic fade curve: 0 at the quiet end, exactly `target` at the loud end.
float FadeCurve(int target, float fraction) {
    // Target 255 maps to 1 + 9 = 10, whose logarithm is 1. A fraction of 0.5 then gives 10^0.5 =
    // 3.16, and (3.16 - 1) * 28.33 is about 61, well below the linear 127.
    constexpr float kToCurve = 0.03529412f;   // 9 / 255
    constexpr float kFromCurve = 28.333333f;  // 255 / 9
    float level = std::pow(10.0f, std::log10(1.0f + static_cast<float>(target) * kToCurve) * fraction);
    return (level - 1.0f) * kFromCurve;
}
void ReadListenerPosition(float* position) {
    float velocity[3], forward[3], top[3];
    FSOUND_3D_Listener_GetAttributes(position, velocity, &forward[0], &forward[1], &forward[2], &top[0],
                                     &top[1], &top[2]);
}
}  // namespace

SndBufferCache::SndBufferCache() {
    for (int i = 0; i < kPoolSize; ++i) {
        // Push finds a voice's slot by this index, so it has to survive every Reset.
        m_Voices[i].m_PoolIndex = i;
        m_Voices[i].m_Handle = ResHandle::Null();
        m_Voices[i].Reset();
        m_Free[i] = &m_Voices[i];
    }
    // Index of the top entry of the free stack, not a count: 69 with all voices free, -1 with
    // none.
    m_FreeTop = kPoolSize - 1;
}

SndBufferCache::~SndBufferCache() {
    // FMOD closes right after; resources belong to the resource manager.
    for (SndVoice* voice : m_Entity) Push(voice);
    for (SndVoice* voice : m_Interface) Push(voice);
    m_Entity.clear();
    m_Interface.clear();
    m_Type2.clear();
    m_EntityCounters.clear();
    m_InterfaceCounters.clear();
    m_Type2Counters.clear();
}

// kType2 has no list and is reported like an unknown type, although CountersOf accepts it.
SndBufferCache::VoiceList* SndBufferCache::ListOf(int type) {
    switch (type) {
        case kInterface:
            return &m_Interface;
        case kEntity:
            return &m_Entity;
        default:
            ReportUnknownType(__LINE__);
            return nullptr;
    }
}

SndBufferCache::Counters* SndBufferCache::CountersOf(int type) {
    switch (type) {
        case kInterface:
            return &m_InterfaceCounters;
        case kEntity:
            return &m_EntityCounters;
        case kType2:
            return &m_Type2Counters;
        default:
            ReportUnknownType(__LINE__);
            return nullptr;
    }
}

// The limit of 0 for other types makes CanPlay and IncrementCounter refuse them.
int SndBufferCache::PerSampleLimit(int type) {
    return type == kInterface ? kInterfacePerSample : type == kEntity ? kEntityPerSample : 0;
}

int SndBufferCache::CounterOf(ResHandle handle, int type) const {
    const Counters& counters = type == kInterface ? m_InterfaceCounters
                               : type == kEntity  ? m_EntityCounters
                                                  : m_Type2Counters;
    auto it = counters.find(handle);
    return it == counters.end() ? 0 : it->second;
}

bool SndBufferCache::IncrementCounter(ResHandle handle, int type) {
    Counters* counters = CountersOf(type);
    if (!counters) return false;
    auto it = counters->find(handle);
    if (it == counters->end()) {
        // A missing entry means a count of 0, so the limit is tested before the first entry is
        // made.
        if (PerSampleLimit(type) < 1) return false;
        counters->emplace(handle, 1);
        return true;
    }
    if (it->second >= PerSampleLimit(type)) return false;
    ++it->second;
    return true;
}

// Idle listed voices count too, which is why the play methods try FindIdleVoice before asking
// here.
bool SndBufferCache::CanPlay(ResHandle handle, int type) {
    Counters* counters = CountersOf(type);
    if (!counters) return false;
    auto it = counters->find(handle);
    int count = it == counters->end() ? 0 : it->second;
    return count < PerSampleLimit(type);
}

// Entries are erased at 0, so the map holds just the samples with listed voices. A count of 2
// drops to 1 and answers false; the next call erases the entry and answers true. A missing entry
// is logged and treated as already gone.
bool SndBufferCache::DecrementCounter(ResHandle handle, int type) {
    Counters* counters = CountersOf(type);
    if (!counters) return false;
    auto it = counters->find(handle);
    if (it == counters->end() || it->second <= 0) {
        HalixException(10, "Invalid Snd Counter!", "no function info", kCacheSource, __LINE__);
        if (it != counters->end()) counters->erase(it);
        return true;
    }
    if (--it->second > 0) return false;
    counters->erase(it);
    return true;
}

// The voice found is already counted and listed under this sample, so the caller can play it again
// without touching counter, list or pool.
SndVoice* SndBufferCache::FindIdleVoice(ResHandle handle, int type) {
    VoiceList* list = ListOf(type);
    if (!list) return nullptr;
    for (SndVoice* voice : *list)
        if (voice->m_Handle == handle && (!voice->HoldsSampleAndChannel() || !voice->IsPlaying()))
            return voice;
    return nullptr;
}

SndVoice* SndBufferCache::Pop() {
    if (m_FreeTop < 0) return nullptr;
    return m_Free[static_cast<size_t>(m_FreeTop--)];
}

// The voice must not be on the stack already; only a full stack is detected.
void SndBufferCache::Push(SndVoice* voice) {
    if (!voice || m_FreeTop >= kPoolSize - 1) return;
    m_Free[static_cast<size_t>(++m_FreeTop)] = &m_Voices[static_cast<size_t>(voice->m_PoolIndex)];
}

void SndBufferCache::Recycle(SndVoice* voice, int type) {
    // The counter is found through the voice's handle, so it goes first, before Release and Reset
    // change the voice.
    DecrementCounter(voice->m_Handle, type);
    voice->Release();
    voice->Reset();
    Push(voice);
}

// Below the cap nothing is evicted. At the cap, up to 2 interface or 3 entity voices that are idle
// and hold another sample are recycled, starting from the front of the list; false means none
// could be. The caps of 20 and 50 add up to the pool of 70, so one kind cannot use up the other's
// voices.
bool SndBufferCache::MakeRoom(ResHandle handle, int type) {
    VoiceList* list = ListOf(type);
    if (!list) return false;
    const size_t cap = type == kInterface ? kInterfaceCap : kEntityCap;
    if (list->size() < cap) return true;
    const int most = type == kInterface ? 2 : 3;
    int evicted = 0;
    for (auto it = list->begin(); it != list->end() && evicted < most;) {
        SndVoice* voice = *it;
        bool idle = !voice->HoldsSampleAndChannel() || !voice->IsPlaying();
        if (!idle || voice->m_Handle == handle) {
            ++it;
            continue;
        }
        Recycle(voice, type);
        it = list->erase(it);
        ++evicted;
    }
    return evicted > 0;
}

// Relies on Rerank having put the farthest voice in front. With the front voice at 40, a request
// at 30 or exactly 40 takes its place, and one at 50 is refused.
bool SndBufferCache::StealFarthest(float distance) {
    if (m_Entity.empty()) return false;
    SndVoice* voice = m_Entity.front();
    if (voice->m_Distance < distance) return false;
    // The sound is stopped while the voice still holds its channel; Recycle then gives the sample
    // up.
    voice->Stop();
    Recycle(voice, kEntity);
    m_Entity.pop_front();
    return true;
}

int SndBufferCache::PlaySample(ResHandle handle, int volume, bool loop, float fadeIn) {
    auto prepare = [&](SndVoice* voice) {
        voice->m_Volume = volume;
        if (fadeIn > 0.0f) {
            voice->SetFade(SndVoice::kFadeIn, fadeIn, volume);
            // The voice starts silent; the wanted volume is kept as the fade target, and RunFades
            // climbs towards it.
            voice->m_Volume = 0;
        } else {
            voice->ClearFade();
        }
    };
    if (SndVoice* voice = FindIdleVoice(handle, kInterface)) {
        prepare(voice);
        return voice->Play(loop);
    }
    if (!CanPlay(handle, kInterface)) return -1;
    if (!MakeRoom(handle, kInterface)) return -1;
    SndVoice* voice = Pop();
    if (!voice) return -1;
    voice->m_Handle = handle;
    bool acquired = voice->Acquire();
    if (acquired) {
        prepare(voice);
        int channel = voice->Play(loop);
        if (channel != -1) {
            // Counted and listed only after a channel is obtained, so the failure path below has
            // just the voice itself to give back.
            IncrementCounter(handle, kInterface);
            m_Interface.push_back(voice);
            return channel;
        }
        voice->Release();
    }
    voice->Reset();
    Push(voice);
    return -1;
}

// The position must already be in sound units, as the listener's is.
float SndBufferCache::ListenerDistance(const float* position) {
    float listener[3] = {};
    ReadListenerPosition(listener);
    float dx = listener[0] - position[0], dy = listener[1] - position[1], dz = listener[2] - position[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int SndBufferCache::PlayEntitySample(ResHandle handle, const float* position, bool loop, float minDistance,
                                     float maxDistance, float volumeScale, int volume, int priority) {
    // World units become sound units at 0.009 each, so a coordinate of 1000 becomes 9. The
    // position is read without a null check, so the caller must pass one.
    const float p[3] = {position[0] * HalixSoundSystem::kWorldToSound,
                        position[1] * HalixSoundSystem::kWorldToSound,
                        position[2] * HalixSoundSystem::kWorldToSound};
    const float distance = ListenerDistance(p);
    auto place = [&](SndVoice* voice) {
        voice->m_Distance = distance;
        for (int i = 0; i < 3; ++i) voice->m_Position[i] = p[i];
        voice->m_Volume = volume;
        voice->m_MaxDistance = maxDistance;
        voice->m_MinDistance = minDistance;
        voice->m_VolumeScale = volumeScale;
    };
    if (SndVoice* voice = FindIdleVoice(handle, kEntity)) {
        place(voice);
        // Set before Rerank, which treats a priority of 255 differently from the rest.
        voice->m_Priority = priority;
        Rerank();
        return voice->Play(loop);
    }
    if (CanPlay(handle, kEntity)) {
        // Idle voices are evicted first; a sounding one is stolen only when none is idle and the
        // new sound is no farther away.
        if (!MakeRoom(handle, kEntity) && !StealFarthest(distance)) return -1;
        SndVoice* voice = Pop();
        if (!voice) return -1;
        voice->m_Handle = handle;
        place(voice);
        voice->m_Priority = priority;
        bool acquired = voice->Acquire();
        if (acquired) {
            int channel = voice->Play(loop);
            if (channel != -1) {
                IncrementCounter(handle, kEntity);
                // Appended at the back whatever its distance; the next Rerank moves it to its
                // place.
                m_Entity.push_back(voice);
                return channel;
            }
            voice->Release();
        }
        voice->Reset();
        Push(voice);
        return -1;
    }
    // Every voice of this sample is busy: the nearer request takes over the first of them.
    for (SndVoice* voice : m_Entity) {
        if (voice->m_Handle != handle) continue;
        // Unlike StealFarthest, an equal distance is refused here. The voice keeps its sample, so
        // neither the counter nor the list changes on a takeover.
        if (distance >= voice->m_Distance) return -1;
        if (voice->IsPlaying()) FSOUND_StopSound(voice->m_Channel);
        place(voice);
        // A takeover can raise the voice's priority but not lower it.
        if (priority > voice->m_Priority) voice->m_Priority = priority;
        return voice->Play(loop);
    }
    return -1;
}

bool SndBufferCache::StopSample(int channel, float fadeOut) {
    if (channel == -1) return false;
    for (SndVoice* voice : m_Interface) {
        if (voice->m_Channel != channel) continue;
        if (fadeOut > 0.0f) {
            // Only marks the fade, from the voice's present volume down; the sound goes on until
            // RunFades stops it, yet the answer is already true.
            voice->SetFade(SndVoice::kFadeOut, fadeOut, voice->m_Volume);
            return true;
        }
        return voice->Stop();
    }
    return false;
}

bool SndBufferCache::StopEntitySample(int channel) {
    if (channel == -1) return false;
    for (SndVoice* voice : m_Entity)
        if (voice->m_Channel == channel && voice->HoldsSampleAndChannel()) return voice->Stop();
    return false;
}

bool SndBufferCache::IsEntitySamplePlaying(int channel) {
    if (channel == -1) return false;
    for (SndVoice* voice : m_Entity)
        if (voice->m_Channel == channel && voice->HoldsSampleAndChannel()) return voice->IsPlaying();
    return false;
}

// The test against -1 keeps voices without a channel from matching a request for channel -1.
const SndVoice* SndBufferCache::FindVoiceByChannel(int channel) const {
    for (const VoiceList* list : {&m_Entity, &m_Interface})
        for (const SndVoice* voice : *list)
            if (voice->m_Channel == channel && channel != -1) return voice;
    return nullptr;
}

// The voices stay listed and counted after their channels stop, so later requests find them idle
// and reuse them.
void SndBufferCache::StopAll() {
    for (VoiceList* list : {&m_Entity, &m_Interface})
        for (SndVoice* voice : *list)
            if (voice->HoldsSampleAndChannel() && voice->IsPlaying()) FSOUND_StopSound(voice->m_Channel);
    for (auto& [handle, voice] : m_Type2)
        if (voice->HoldsSampleAndChannel() && voice->IsPlaying()) FSOUND_StopSound(voice->m_Channel);
}

// Idle voices are skipped; they get their volume from the request that next plays them.
void SndBufferCache::SetVolume(int volume) {
    for (VoiceList* list : {&m_Entity, &m_Interface})
        for (SndVoice* voice : *list)
            if (voice->HoldsSampleAndChannel() && voice->IsPlaying()) voice->SetVolume(volume);
}

void SndBufferCache::SetMute(bool mute) {
    for (VoiceList* list : {&m_Entity, &m_Interface})
        for (SndVoice* voice : *list)
            if (voice->HoldsSampleAndChannel() && voice->IsPlaying()) {
                voice->m_Muted = mute;
                FSOUND_SetMute(voice->m_Channel, mute);
            }
}

void SndBufferCache::Rerank() {
    // list::sort is stable and allocates nothing.
    m_Entity.sort([](const SndVoice* a, const SndVoice* b) {
        // Farthest first, and among equal distances the earlier start first. StealFarthest takes
        // from the front of this order.
        if (a->m_Distance != b->m_Distance) return a->m_Distance > b->m_Distance;
        return a->m_StartTime < b->m_StartTime;
    });
    int rank = 0;
    for (SndVoice* voice : m_Entity) {
        // Voices at 255 keep that priority and use up no rank. Distances 30, 12 and 5 get 0, 1 and
        // 2; if the middle one is at 255, the result is 0, 255 and 1. FMOD gives up lower
        // priorities first, so the nearest sounds last longest. With at most 50 voices a rank
        // cannot reach 255.
        if (voice->m_Priority == 255) {
            if (voice->m_Channel != -1) FSOUND_SetPriority(voice->m_Channel, 255);
            continue;
        }
        if (voice->m_Channel != -1) FSOUND_SetPriority(voice->m_Channel, rank);
        ++rank;
    }
}

void SndBufferCache::RunFades(float dt) {
    for (SndVoice* voice : m_Interface) {
        if (voice->m_FadeMode == SndVoice::kFadeIn) {
            if (voice->m_FadeTotal <= 0.0f) continue;
            voice->m_FadeRemaining -= dt;
            if (voice->m_FadeRemaining <= 0.0f) {
                // Already at the target, for instance with a target of 0, the fade is cleared
                // without a further FMOD call.
                if (voice->m_Volume != voice->m_FadeTarget) {
                    voice->m_Volume = voice->m_FadeTarget;
                    if (voice->m_FadeTarget >= 1) {
                        if (voice->m_Channel != -1) FSOUND_SetVolume(voice->m_Channel, voice->m_Volume);
                    } else {
                        voice->Stop();
                    }
                }
                voice->ClearFade();
            } else if (voice->m_Channel != -1) {
                // Rises from 0 to 1 as the remaining time runs out: 1 second left of 2 gives 0.5.
                float fraction = 1.0f - voice->m_FadeRemaining / voice->m_FadeTotal;
                int level = static_cast<int>(FadeCurve(voice->m_FadeTarget, fraction));
                voice->m_Volume = FloatToInt(static_cast<float>(level) * voice->m_VolumeScale);
                FSOUND_SetVolume(voice->m_Channel, voice->m_Volume);
            }
        } else if (voice->m_FadeMode == SndVoice::kFadeOut) {
            // No fade time passes for a voice that is not sounding; its fade is replaced or
            // cleared when PlaySample reuses it.
            if (!voice->HoldsSampleAndChannel() || !voice->IsPlaying()) continue;
            if (voice->m_FadeTotal > 0.0f) {
                voice->m_FadeRemaining -= dt;
                if (voice->m_FadeRemaining <= 0.0f) {
                    voice->Stop();
                    voice->ClearFade();
                } else {
                    // Falls from 1 to 0, so the same curve runs backwards. With target 255 and 0.5
                    // seconds left of 2, the fraction 0.25 gives volume 22.
                    float fraction = voice->m_FadeRemaining / voice->m_FadeTotal;
                    voice->SetVolume(static_cast<int>(FadeCurve(voice->m_FadeTarget, fraction)));
                }
            } else {
                // A fade-out without a length ends the sound at once.
                voice->Stop();
                voice->ClearFade();
            }
        }
    }
}

void SndBufferCache::Update(float dt) {
    // A NaN step would turn the remaining time into NaN, which never compares as used up, so the
    // fade would not end.
    if (!std::isfinite(dt)) dt = 0.0f;
    if (!m_Entity.empty()) {
        float listener[3] = {};
        ReadListenerPosition(listener);
        for (SndVoice* voice : m_Entity) {
            float dx = listener[0] - voice->m_Position[0], dy = listener[1] - voice->m_Position[1],
                  dz = listener[2] - voice->m_Position[2];
            // Measured from the position stored at the play request, for idle voices as well. All
            // distances must be fresh before Rerank sorts by them.
            voice->m_Distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        Rerank();
    }
    if (!m_Interface.empty()) RunFades(dt);
}
