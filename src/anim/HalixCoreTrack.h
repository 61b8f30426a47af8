#pragma once
// One animated bone of a core animation: its keyframes in time order and their interpolation.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/d3d9/D3DXMath.h"

// Plain values laid out as a keyframe is in the file (time, translation, rotation), so a track's keyframes
// are copied from it in one run.
class HalixCoreKeyframe {
public:
    float m_Time = 0.0f;
    D3DXVECTOR3 m_Translation{0, 0, 0};
    D3DXQUATERNION m_Rotation{0, 0, 0, 0};
};
static_assert(sizeof(HalixCoreKeyframe) == 32 && std::is_trivially_copyable_v<HalixCoreKeyframe> &&
              std::is_standard_layout_v<HalixCoreKeyframe>);

class HalixCoreTrack {
public:
    HalixCoreTrack();
    virtual ~HalixCoreTrack() = default;
    HalixCoreTrack(const HalixCoreTrack&) = delete;
    HalixCoreTrack& operator=(const HalixCoreTrack&) = delete;

    // Stores the bone name; "NoParent" is refused (reported).
    bool setCoreBoneId(std::string_view name);
    const std::string& getBoneName() const { return m_BoneName; }
    int32_t getKeyframeCount() const { return m_KeyframeCount; }
    // The bone's translation and rotation at time t of an animation of the given duration. Times
    // outside the keyframes' span hold the nearest keyframe. False for a track without keyframes.
    bool evaluate(float time, float duration, D3DXVECTOR3* translation, D3DXQUATERNION* rotation) const;

    // The keyframes stay owned by the caller (the animation's keyframe block) and outlive the track's use.
    void setKeyframes(std::span<const HalixCoreKeyframe> keyframes);
    std::span<const HalixCoreKeyframe> getKeyframes() const { return m_Keyframes; }

    // The core bone's id once bound; -1 when the skeleton has no bone of the name: the mixer
    // skips such a track.
    int32_t m_BoneId = -1;

private:
    std::string m_BoneName;
    std::span<const HalixCoreKeyframe> m_Keyframes;
    int32_t m_KeyframeCount = 0;
};
