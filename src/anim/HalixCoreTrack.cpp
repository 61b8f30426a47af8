#include "anim/HalixCoreTrack.h"

#include <cmath>

#include "anim/HalixAnimCommon.h"
#include "core/HalixException.h"

HalixCoreTrack::HalixCoreTrack() : m_BoneName("NoParent") {}

bool HalixCoreTrack::setCoreBoneId(std::string_view name) {
    if (name == "NoParent") {
        HalixException(9, "Invalid Id", "HalixCoreTrack::setCoreBoneId", "Actor/coretrack", __LINE__);
        return false;
    }
    m_BoneName = name;
    return true;
}

void HalixCoreTrack::setKeyframes(std::span<const HalixCoreKeyframe> keyframes) {
    m_Keyframes = keyframes;
    m_KeyframeCount = static_cast<int32_t>(m_Keyframes.size());
}

bool HalixCoreTrack::evaluate(float t, float d, D3DXVECTOR3* translation, D3DXQUATERNION* rotation) const {
    const int n = static_cast<int>(m_Keyframes.size());
    if (n == 0) return false;
    const HalixCoreKeyframe* k = m_Keyframes.data();
    auto hold = [&](const HalixCoreKeyframe& key) {
        *translation = key.m_Translation;
        *rotation = key.m_Rotation;
        return true;
    };
    // The estimate is taken in floating point and compared before it becomes an index, so a time
    // far past the end or a zero duration cannot overflow it.
    const float estimate = (d > 0.0f) ? t / d * static_cast<float>(n - 1) : (t > 0.0f ? INFINITY : 0.0f);
    if (std::isnan(t) || std::isnan(estimate)) return hold(k[0]);
    if (estimate >= static_cast<float>(n - 1)) return hold(k[n - 1]);

    // The keyframes around t, searched from the estimate: for evenly spaced keyframes one or two
    // steps. The pair is always adjacent, so no keyframe is skipped when the spacing is uneven.
    int j = static_cast<int>(estimate);  // truncated toward zero
    if (j < 0) j = 0;
    while (j > 0 && !(k[j].m_Time < t)) --j;
    while (j + 1 < n && k[j + 1].m_Time < t) ++j;
    if (!(k[j].m_Time < t)) return hold(k[0]);  // at or before the first keyframe
    if (j + 1 >= n) return hold(k[n - 1]);      // past the last keyframe's time
    const HalixCoreKeyframe* a = &k[j];
    const HalixCoreKeyframe* b = &k[j + 1];
    // Exactly at a keyframe's time: that keyframe (the earlier of two with the same time).
    if (b->m_Time == t) return hold(*b);
    const float f = (t - a->m_Time) / (b->m_Time - a->m_Time);
    *translation = a->m_Translation + (b->m_Translation - a->m_Translation) * f;
    *rotation = AnimQuatSlerp(a->m_Rotation, b->m_Rotation, f);
    return true;
}
