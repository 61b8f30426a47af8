/*
 * Stores the keys of the three tracks and turns each key's start and end values into the
 * per-second rates that EffectPart::AnimateKeys plays back. Keys are added first and filled
 * through the returned pointer, then PrepareKeys must run before playback. Lookups outside a track
 * give null or 0, which playback relies on to notice that no key is left.
 */
#include "effect/EffectPartTemplate.h"

#include <cmath>
#include <limits>

namespace {

// A per-second colour change, truncated toward zero; a key without duration changes nothing.
int32_t ColourRate(int32_t start, int32_t end, float duration) {
    // The difference is taken in double because two int32 values can lie further apart than an
    // int32 holds. Going from 255 to 0 over 2 seconds gives -127.5, cut to -127.
    const double rate = (static_cast<double>(end) - static_cast<double>(start)) / duration;
    if (!std::isfinite(rate)) return 0;
    // Converting a double outside the int32 range is undefined behaviour, hence the clamp before
    // the cast.
    if (rate >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (rate <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rate);
}

D3DXVECTOR3 VectorRate(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float duration) {
    D3DXVECTOR3 rate{(end.x - start.x) / duration, (end.y - start.y) / duration,
                     (end.z - start.z) / duration};
    // One non-finite component discards the whole rate, so the value then stands still on all
    // three axes.
    if (!std::isfinite(rate.x) || !std::isfinite(rate.y) || !std::isfinite(rate.z)) return {0.0f, 0.0f, 0.0f};
    return rate;
}

}  // namespace

EffectPartTemplate::~EffectPartTemplate() = default;

EffectPartKey* EffectPartTemplate::AddKey(int track) {
    if (track < 0 || track >= kTrackCount) return nullptr;
    m_Tracks[track].push_back(std::make_unique<EffectPartKey>());
    // The template owns the key. The pointer stays valid while the track grows, since the vector
    // moves only the owning pointers.
    return m_Tracks[track].back().get();
}

const EffectPartKey* EffectPartTemplate::GetKey(int track, int index) const {
    if (track < 0 || track >= kTrackCount || index < 0) return nullptr;
    if (static_cast<size_t>(index) >= m_Tracks[track].size()) return nullptr;
    return m_Tracks[track][static_cast<size_t>(index)].get();
}

int EffectPartTemplate::GetKeyCount(int track) const {
    if (track < 0 || track >= kTrackCount) return 0;
    return static_cast<int>(m_Tracks[track].size());
}

// Can be run again after keys or flags change, as the sum restarts at 0. Rates whose flag is clear
// keep their earlier contents.
void EffectPartTemplate::PrepareKeys() {
    m_StartTrackLength = 0.0f;
    for (int track = 0; track < kTrackCount; ++track) {
        for (const std::unique_ptr<EffectPartKey>& key : m_Tracks[track]) {
            // A key of no (or negative) length is passed at the next step; it has no rate to apply.
            const bool timed = key->m_Duration > 0.0f;
            if (m_bAnimateColour) {
                key->m_ColourRate = {0, 0, 0, 0};
                if (timed) {
                    key->m_ColourRate = {
                        ColourRate(key->m_StartColour.red, key->m_EndColour.red, key->m_Duration),
                        ColourRate(key->m_StartColour.green, key->m_EndColour.green, key->m_Duration),
                        ColourRate(key->m_StartColour.blue, key->m_EndColour.blue, key->m_Duration),
                        ColourRate(key->m_StartColour.alpha, key->m_EndColour.alpha, key->m_Duration)};
                }
            }
            const D3DXVECTOR3 zero{0.0f, 0.0f, 0.0f};
            if (m_bAnimateScale)
                key->m_ScaleRate =
                    timed ? VectorRate(key->m_StartScale, key->m_EndScale, key->m_Duration) : zero;
            if (m_bAnimateRotation)
                key->m_RotationRate =
                    timed ? VectorRate(key->m_StartRotation, key->m_EndRotation, key->m_Duration) : zero;
            if (m_bAnimateTranslation)
                key->m_TranslationRate =
                    timed ? VectorRate(key->m_StartTranslation, key->m_EndTranslation, key->m_Duration)
                          : zero;
            if (track == kStartTrack) m_StartTrackLength += key->m_Duration;
        }
    }
}
