/*
 * Drives a submesh's texture effects from its core material: a sequence player made once at
 * construction, and a uv scroll made on the first request that finds a suitable map. The scroll
 * stores no running position but works it out from the engine time whenever it is read.
 */
#include "anim/CRenderControl.h"

#include <cmath>

#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreMaterial.h"
#include "anim/HalixSubmesh.h"
#include "core/HalixException.h"
#include "render/HalixTextureSequenceManager.h"

HalixUvAnimation::HalixUvAnimation(float uSpeed, float vSpeed)
    : m_StartTime(static_cast<float>(GetEngineTime())), m_USpeed(uSpeed), m_VSpeed(vSpeed) {}

// The shift wraps by fmod, which keeps the sign: after 10 s a speed of 0.25 gives 2.5 and so 0.5,
// while -0.25 gives -0.5.
void HalixUvAnimation::GetShift(float& u, float& v) const {
    const float t = static_cast<float>(GetEngineTime() - static_cast<double>(m_StartTime));
    u = std::fmod(t * m_USpeed, 1.0f);
    v = std::fmod(t * m_VSpeed, 1.0f);
}

CRenderControl::CRenderControl(HalixSubmesh* owner) : m_Owner(owner) {
    HalixCoreMaterial* material = owner ? owner->getCoreMaterial() : nullptr;
    if (!material) {
        HalixException(4, "Invalide Handle", "CRenderControl::CRenderControl", "Actor/RenderControl",
                       __LINE__);
        return;
    }
    if (material->HasSequence()) {
        m_HasSequence = 1;
        // A sequence that failed to load gives no player, so no frame is ever asked of it.
        if (auto* sequence = static_cast<HalixTextureSequence*>(material->GetSequence()))
            m_SequencePlayer = std::make_unique<HalixTextureSequencePlayer>(sequence, 0);
    }
}

CRenderControl::~CRenderControl() = default;

void CRenderControl::SetBasicUvShift(float uSpeed, float vSpeed) {
    m_UvShiftOn = 1;
    if (m_UvAnimation) {
        // The start time is kept, so the new speeds apply to the whole time since the animation
        // was made.
        m_UvAnimation->SetSpeeds(uSpeed, vSpeed);
        return;
    }
    HalixCoreMaterial* material = m_Owner ? m_Owner->getCoreMaterial() : nullptr;
    if (!material) {
        HalixException(4, "Invalide Handle", "CRenderControl::SetBasicUvShift", "Actor/RenderControl",
                       __LINE__);
        return;
    }
    // A material without a map of kind 1 gets no animation, though the flag above stays on.
    if (material->GetMapIndexOfKind(1) != -1)
        m_UvAnimation = std::make_unique<HalixUvAnimation>(uSpeed, vSpeed);
}

void CRenderControl::GetUvShift(float& u, float& v) const {
    u = v = 0.0f;
    if (m_UvShiftOn && m_UvAnimation) m_UvAnimation->GetShift(u, v);
}
