#pragma once
// Plays a model instance's animations as weighted tracks, fades them through scheduled events, runs
// a lower-body layer under an upper-body animation, and poses the skeleton instance every update.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ResHandle.h"

class HalixModel;
class HalixCoreAnimation;

struct HalixMixerTrack {
    int32_t id = 0;
    float weight = 0.0f;
    float speed = 1.0f;
    float position = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    int32_t animationIndex = 0;
    int32_t partMode = 0;  // 0 all bones, 1 upper body, 2 lower body
    bool active = true;
    int32_t mode = 0;  // 0 loop, 1 hold at the end
    ResHandle animation;
};

struct HalixMixerEvent {
    enum Kind { kWeight = 1, kActive = 3, kStart = 5 };
    int32_t kind = 0;
    int32_t trackId = 0;
    double time = 0.0;
    double duration = 0.0;
    double startWeight = -1.0;
    int32_t animationIndex = 0;
    uint8_t loop = 0;
    int32_t startFrame = 0;
    int32_t endFrame = -1;
    float speed = 1.0f;
    int32_t partMode = 0;
    float target = 0.0f;
    uint8_t value = 0;
};

class HalixMixer {
public:
    HalixMixer();
    virtual ~HalixMixer() = default;
    HalixMixer(const HalixMixer&) = delete;
    HalixMixer& operator=(const HalixMixer&) = delete;

    void SetModel(HalixModel* model) { m_Model = model; }
    HalixModel* GetModel() const { return m_Model; }
    void SetCachedLookup(bool cached) { m_CachedLookup = cached; }
    bool GetCachedLookup() const { return m_CachedLookup; }

    void Play(int32_t animation, int32_t partMode, bool keep, double blendTime, uint8_t loop,
              int32_t startFrame, int32_t endFrame, float speed);
    void PlayByName(const std::string& name, bool keep, double blendTime, uint8_t loop, int32_t startFrame,
                    int32_t endFrame, float speed);
    // Starts the named animation on the lower body under the others; an empty or unknown name ends it.
    void PlayLayer(const std::string& name, uint8_t loop, float speed);
    bool Update(double elapsed, bool apply);
    void ApplyToSkeleton();
    float GetPlayPercent(int32_t animation) const;
    void Reset();

    void ScheduleWeight(int32_t id, float target, double start, double duration);
    void ScheduleActive(int32_t id, uint8_t value, double time);
    void ScheduleStart(int32_t id, int32_t animation, int32_t partMode, double time, uint8_t loop,
                       int32_t startFrame, int32_t endFrame, float speed);
    void ClearEvents() { m_Events.clear(); }
    bool RunEvent(HalixMixerEvent& event);
    void AddTrack(int32_t id, ResHandle animation, int32_t animationIndex);
    HalixMixerTrack* FindTrack(int32_t id);
    void SetTrackWeight(int32_t id, float weight);
    void SetTrackSpeed(int32_t id, float speed);
    void SetTrackMode(int32_t id, int32_t mode);
    void SetTrackActive(int32_t id, bool active);
    void SetTrackPartMode(int32_t id, int32_t partMode);
    void SetTrackRange(int32_t id, float start, float end);
    bool WrapTrack(HalixMixerTrack& track);

    const std::vector<HalixMixerTrack>& GetTracks() const { return m_Tracks; }
    const std::vector<HalixMixerEvent>& GetEvents() const { return m_Events; }
    double GetClock() const { return m_Clock; }
    int32_t GetMainId() const { return m_MainId; }

private:
    HalixCoreAnimation* AcquireAnimation(ResHandle handle) const;
    void ReleaseAnimation(HalixCoreAnimation* animation) const;
    void RunDueEvents();
    void DropInactiveTracks();

    // Records live in place: play and update allocate nothing once the vectors have grown.
    std::vector<HalixMixerEvent> m_Events;
    HalixModel* m_Model = nullptr;
    double m_Clock = 0.0;
    int32_t m_IdCounter = 1;
    std::vector<HalixMixerTrack> m_Tracks;
    int32_t m_MainId = 0;
    bool m_CachedLookup = true;
};
