/*
 * Turns play requests into timed events, and the events into weighted tracks that pose the
 * skeleton. Play schedules start, weight and active events against m_Clock; Update advances the
 * clock, runs the due events, drops inactive tracks, moves the rest and, if asked, calls
 * ApplyToSkeleton. Events refer to tracks by id alone, so an event whose track is gone simply
 * ends. The model is read when a start event runs or a pose is built, so SetModel has to come
 * before those.
 */
#include "anim/HalixMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "anim/HalixAnimCommon.h"
#include "anim/HalixBone.h"
#include "anim/HalixCoreAnimation.h"
#include "anim/HalixCoreBone.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixCoreTrack.h"
#include "anim/HalixModel.h"
#include "anim/HalixSkeleton.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"

namespace {

constexpr const char* kMixerSource = "Actor/mixer";

void MixerReport(int number, const std::string& description, const char* function, int line) {
    HalixException(number, description, function, kMixerSource, line);
}

void MixerReportMissing(ResHandle handle, int line) {
    ReportResourcePointerNull(handle, kMixerSource, line);
}

}  // namespace

HalixMixer::HalixMixer() {
    m_Events.reserve(8);
    m_Tracks.reserve(8);
}

// Pairs with ReleaseAnimation, which gives a reference back only when m_CachedLookup is false. The
// flag must not change between the two calls, or lookup and release no longer match.
HalixCoreAnimation* HalixMixer::AcquireAnimation(ResHandle handle) const {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (!manager || handle.IsNull()) return nullptr;
    HalixResource* resource =
        m_CachedLookup ? manager->GetResource3(handle) : manager->FindOrReloadResource(handle);
    return dynamic_cast<HalixCoreAnimation*>(resource);
}

void HalixMixer::ReleaseAnimation(HalixCoreAnimation* animation) const {
    if (m_CachedLookup || !animation) return;
    if (HalixResourceManager* manager = HalixResourceManager::GetInstance())
        manager->ReleaseResourceOf(animation);
}

// With keep false the newest track fades out while the new one fades in, and older tracks and
// pending events are dropped at once. With keep true the others stay as they are and the start
// waits for the next Update.
void HalixMixer::Play(int32_t animation, int32_t partMode, bool keep, double blendTime, uint8_t loop,
                      int32_t startFrame, int32_t endFrame, float speed) {
    if (m_Tracks.empty()) blendTime = 0.0;
    if (!keep) {
        ClearEvents();
        if (m_Tracks.size() > 1) m_Tracks.erase(m_Tracks.begin(), m_Tracks.end() - 1);
        if (!m_Tracks.empty()) {
            const int32_t remaining = m_Tracks.back().id;
            // The old track stays active until its fade ends: at clock 10 with a blend of 0.5 it
            // goes inactive at 10.5, when its weight also reaches 0.
            ScheduleActive(remaining, 0, m_Clock + blendTime);
            ScheduleWeight(remaining, 0.0f, m_Clock, blendTime);
        }
    }
    const int32_t id = ++m_IdCounter;
    // A partMode 2 layer does not become the main track, so its end does not make Update return
    // true.
    if (partMode != 2) m_MainId = id;
    if (startFrame == -1) MixerReport(10, "startframe==-1", "no function info", __LINE__);
    // The start must precede the weight event: events run in list order, and a weight event that
    // finds no track counts as finished and is lost.
    ScheduleStart(id, animation, partMode, m_Clock, loop, startFrame, endFrame, speed);
    ScheduleWeight(id, 1.0f, m_Clock, blendTime);
    if (!keep) RunDueEvents();
    DropInactiveTracks();
}

void HalixMixer::PlayByName(const std::string& name, bool keep, double blendTime, uint8_t loop,
                            int32_t startFrame, int32_t endFrame, float speed) {
    HalixCoreModel* core = m_Model ? m_Model->getCoreModel() : nullptr;
    const int index = core ? core->GetAnimationId(name) : -1;
    if (index < 0) return;
    Play(index, 0, keep, blendTime, loop, startFrame, endFrame, speed);
}

void HalixMixer::PlayLayer(const std::string& name, uint8_t loop, float speed) {
    HalixCoreModel* core = m_Model ? m_Model->getCoreModel() : nullptr;
    const int index = name.empty() || !core ? -1 : core->GetAnimationId(name);
    std::erase_if(m_Tracks, [](const HalixMixerTrack& t) { return t.partMode == 2; });
    // A layer whose start is still pending (played since the last update) ends with the others.
    std::vector<int32_t> pending;
    for (const HalixMixerEvent& e : m_Events)
        if (e.kind == HalixMixerEvent::kStart && e.partMode == 2) pending.push_back(e.trackId);
    // Removes all events of those tracks, not just the start, so no weight event is left without a
    // track.
    std::erase_if(m_Events, [&pending](const HalixMixerEvent& e) {
        return std::find(pending.begin(), pending.end(), e.trackId) != pending.end();
    });
    // With no layer to play, tracks limited to partMode 1 take all bones again.
    if (index < 0) {
        for (HalixMixerTrack& t : m_Tracks)
            if (t.partMode == 1) t.partMode = 0;
        return;
    }
    for (HalixMixerTrack& t : m_Tracks)
        if (t.partMode == 0) t.partMode = 1;
    Play(index, 2, true, 0.0, loop, 0, -1, speed);
}

void HalixMixer::ScheduleWeight(int32_t id, float target, double start, double duration) {
    HalixMixerEvent e;
    e.kind = HalixMixerEvent::kWeight;
    e.trackId = id;
    e.time = start;
    e.duration = duration;
    // -1 marks a start weight not read yet; RunEvent takes the track's weight when the event first
    // runs, which may differ from the weight now.
    e.startWeight = -1.0;
    e.target = target;
    m_Events.push_back(e);
}

void HalixMixer::ScheduleActive(int32_t id, uint8_t value, double time) {
    HalixMixerEvent e;
    e.kind = HalixMixerEvent::kActive;
    e.trackId = id;
    e.time = time;
    e.value = value;
    m_Events.push_back(e);
}

void HalixMixer::ScheduleStart(int32_t id, int32_t animation, int32_t partMode, double time, uint8_t loop,
                               int32_t startFrame, int32_t endFrame, float speed) {
    if (startFrame == -1) MixerReport(10, "startframe!=-1", "no function info", __LINE__);
    HalixMixerEvent e;
    e.kind = HalixMixerEvent::kStart;
    e.trackId = id;
    e.time = time;
    e.animationIndex = animation;
    e.partMode = partMode;
    e.loop = loop;
    e.startFrame = startFrame;
    e.endFrame = endFrame;
    e.speed = speed;
    e.value = 1;
    m_Events.push_back(e);
}

// Returns true when the event is finished and can be dropped; only a weight fade still in progress
// returns false.
bool HalixMixer::RunEvent(HalixMixerEvent& event) {
    switch (event.kind) {
        case HalixMixerEvent::kWeight: {
            HalixMixerTrack* track = FindTrack(event.trackId);
            if (!track) return true;
            if (event.startWeight == -1.0) event.startWeight = track->weight;
            float elapsed = static_cast<float>(m_Clock - event.time);
            if (elapsed < 0.0f) elapsed = 0.0f;
            // Duration 0 jumps straight to the target and avoids a division by zero. A fade from 0
            // to 1 over 0.5 stands at 0.25 when 0.125 has elapsed.
            double f =
                event.duration == 0.0 ? 1.0 : std::min(1.0, static_cast<double>(elapsed) / event.duration);
            track->weight = static_cast<float>((1.0 - f) * event.startWeight + f * event.target);
            return f >= 1.0;
        }
        case HalixMixerEvent::kActive:
            SetTrackActive(event.trackId, event.value != 0);
            return true;
        case HalixMixerEvent::kStart: {
            HalixCoreModel* core = m_Model ? m_Model->getCoreModel() : nullptr;
            const ResHandle handle =
                core ? core->GetAnimationHandleAt(event.animationIndex) : ResHandle::Null();
            HalixCoreAnimation* animation = AcquireAnimation(handle);
            if (!animation) {
                MixerReportMissing(handle, __LINE__);
                return true;
            }
            // Comes first because the setters below find the track by id and do nothing without
            // it.
            AddTrack(event.trackId, handle, event.animationIndex);
            SetTrackActive(event.trackId, event.value != 0);
            SetTrackMode(event.trackId, event.loop == 1 ? 0 : 1);
            SetTrackSpeed(event.trackId, event.speed);
            const float start = animation->getTimeOfFrame(event.startFrame);
            // -1 means the last frame: a keyframe count of 30 gives frame 29.
            if (event.endFrame == -1) event.endFrame = animation->GetMaxKeyframeCount() - 1;
            const float end = animation->getTimeOfFrame(event.endFrame);
            if (start == -1.0f) MixerReport(10, "start!=-1", "no function info", __LINE__);
            SetTrackRange(event.trackId, start, end);
            SetTrackPartMode(event.trackId, event.partMode);
            ReleaseAnimation(animation);
            return true;
        }
        default:
            return true;
    }
}

void HalixMixer::RunDueEvents() {
    // RunEvent never schedules, so the vector is stable while it runs.
    size_t kept = 0;
    // Unfinished events are moved to the front in order. RunEvent works on the element itself, so
    // a start weight it captured survives the copy.
    for (size_t i = 0; i < m_Events.size(); ++i) {
        HalixMixerEvent& e = m_Events[i];
        const bool finished = e.time <= m_Clock && RunEvent(e);
        if (!finished) m_Events[kept++] = e;
    }
    m_Events.resize(kept);
}

void HalixMixer::DropInactiveTracks() {
    std::erase_if(m_Tracks, [](const HalixMixerTrack& t) { return !t.active; });
}

// Returns true when the main track is at its end: when a loop wraps, and again on later updates
// while a forward-playing track is held there. Events run before tracks move, so a track started
// here already advances by elapsed in the same call.
bool HalixMixer::Update(double elapsed, bool apply) {
    if (elapsed < 0.0) elapsed = 0.0;
    m_Clock += elapsed;
    RunDueEvents();
    DropInactiveTracks();
    bool result = false;
    for (HalixMixerTrack& track : m_Tracks) {
        if (track.position < 0.0f) MixerReport(10, "(*titor)->Position >0", "no function info", __LINE__);
        track.position += static_cast<float>(track.speed * elapsed);
        if (WrapTrack(track) && track.id == m_MainId) result = true;
    }
    if (apply) ApplyToSkeleton();
    return result;
}

bool HalixMixer::WrapTrack(HalixMixerTrack& track) {
    // The small addition lets a position a rounding error short of the end count as reached.
    // Looping from 0 to 2, position 2.5 becomes about 0.5: the overshoot is kept, so the loop
    // stays in time.
    const float p = track.position + 0.000001f;
    if (p < track.end) return false;
    if (track.mode == 0) {
        const float over = p - track.end;
        // An empty range skips fmod, which gives NaN for a zero divisor.
        track.position = track.start == track.end ? track.start + over
                                                  : track.start + std::fmod(over, track.end - track.start);
    } else if (track.mode == 1) {
        track.position = track.end;
    } else {
        return false;
    }
    if (track.position < 0.0f) MixerReport(10, "track->Position>=0", "no function info", __LINE__);
    return true;
}

void HalixMixer::ApplyToSkeleton() {
    HalixSkeleton* skeleton = m_Model ? m_Model->GetSkeletonInstance() : nullptr;
    if (!skeleton) return;
    skeleton->clearState();
    const std::vector<HalixBone*>& bones = skeleton->getBones();
    for (const HalixMixerTrack& track : m_Tracks) {
        if (!track.active) continue;
        HalixCoreAnimation* animation = AcquireAnimation(track.animation);
        if (!animation) {
            MixerReportMissing(track.animation, __LINE__);
            continue;
        }
        const float duration = animation->GetDuration();
        for (const auto& [name, coreTrack] : animation->GetTracks()) {
            // Tracks of bones this skeleton lacks are skipped, never aimed at another bone.
            if (!coreTrack || coreTrack->m_BoneId < 0 ||
                static_cast<size_t>(coreTrack->m_BoneId) >= bones.size())
                continue;
            HalixBone* bone = bones[static_cast<size_t>(coreTrack->m_BoneId)];
            // partMode 1 drives bones whose m_LowerBodyMark is not zero and partMode 2 the rest,
            // including bones without a core bone, so the two never pose the same bone.
            if (track.partMode == 1 || track.partMode == 2) {
                HalixCoreBone* core = bone->getCoreBone();
                const bool upper = core && core->m_LowerBodyMark != 0;
                if (track.partMode == 1 && !upper) continue;
                if (track.partMode == 2 && upper) continue;
            }
            D3DXVECTOR3 translation(0, 0, 0);
            D3DXQUATERNION rotation(0, 0, 0, 0);
            if (!coreTrack->evaluate(track.position, duration, &translation, &rotation)) continue;
            // The override reaches only bones driven by a partMode 1 track, and is applied before
            // blending so that it is weighted with the track.
            if (track.partMode == 1 && bone->m_OverrideFlag)
                rotation = AnimQuatMultiply(rotation, bone->m_OverrideRotation);
            bone->blendState(track.weight, translation, rotation);
        }
        ReleaseAnimation(animation);
    }
    skeleton->lockState();
    skeleton->calculateState();
    for (HalixBone* bone : bones) {
        D3DXMATRIX m;
        D3DXMatrixRotationQuaternion(&m, &bone->m_BoneSpaceRotation);
        // Mirrors x: the first row is negated and the translation goes in the fourth column, then
        // the transpose turns these into the first column and fourth row. Identity rotation with
        // translation (1, 2, 3) gives _11 = -1 and a fourth row of (-1, 2, 3, 1).
        m._11 = -m._11;
        m._12 = -m._12;
        m._13 = -m._13;
        m._14 = -bone->m_BoneSpaceTranslation.x;
        m._24 = bone->m_BoneSpaceTranslation.y;
        m._34 = bone->m_BoneSpaceTranslation.z;
        m._44 = 1.0f;
        D3DXMatrixTranspose(&bone->m_SkinningMatrix, &m);
    }
}

float HalixMixer::GetPlayPercent(int32_t animation) const {
    // Searches from the newest track, so when an animation is fading into itself the later play
    // counts.
    for (auto it = m_Tracks.rbegin(); it != m_Tracks.rend(); ++it) {
        if (it->animationIndex != animation) continue;
        if (it->end == it->start) return 0.0f;
        return it->position / (it->end - it->start) * 100.0f;
    }
    return 0.0f;
}

void HalixMixer::Reset() {
    m_Events.clear();
    m_Tracks.clear();
    m_Clock = 0.0;
    m_Model = nullptr;
    m_MainId = 0;
    // Play raises the counter before using it, so its first id is 2 and m_MainId 0 matches none of
    // its tracks.
    m_IdCounter = 1;
    m_CachedLookup = true;
}

void HalixMixer::AddTrack(int32_t id, ResHandle animation, int32_t animationIndex) {
    HalixMixerTrack t;
    t.id = id;
    // A first track starts at full weight; later ones start at 0 and wait for their weight event.
    t.weight = m_Tracks.empty() ? 1.0f : 0.0f;
    t.speed = 1.0f;
    t.animationIndex = animationIndex;
    t.animation = animation;
    m_Tracks.push_back(t);
}

// The pointer is valid only until m_Tracks grows or drops tracks.
HalixMixerTrack* HalixMixer::FindTrack(int32_t id) {
    for (HalixMixerTrack& t : m_Tracks)
        if (t.id == id) return &t;
    return nullptr;
}

void HalixMixer::SetTrackWeight(int32_t id, float weight) {
    if (HalixMixerTrack* t = FindTrack(id)) t->weight = weight;
}
void HalixMixer::SetTrackSpeed(int32_t id, float speed) {
    if (HalixMixerTrack* t = FindTrack(id)) t->speed = speed;
}
void HalixMixer::SetTrackMode(int32_t id, int32_t mode) {
    if (HalixMixerTrack* t = FindTrack(id)) t->mode = mode;
}
void HalixMixer::SetTrackActive(int32_t id, bool active) {
    if (HalixMixerTrack* t = FindTrack(id)) t->active = active;
}
void HalixMixer::SetTrackPartMode(int32_t id, int32_t partMode) {
    if (HalixMixerTrack* t = FindTrack(id)) t->partMode = partMode;
}
void HalixMixer::SetTrackRange(int32_t id, float start, float end) {
    if (HalixMixerTrack* t = FindTrack(id)) {
        t->start = start;
        t->end = end;
        // Setting a range also rewinds the track to its start.
        t->position = start;
    }
}
