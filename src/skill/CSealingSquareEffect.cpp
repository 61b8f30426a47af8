#include "skill/CSealingSquareEffect.h"

namespace {

constexpr uint8_t kOpaque = 255;

}  // namespace

// The plane builds and draws nothing until its owner enables it.
CSealingSquareEffect::CSealingSquareEffect() {
    m_Decal.SetEnabled(true);
}

bool CSealingSquareEffect::Process() {
    if (!IsActive() || !IsShown()) return false;
    if (m_bRotate)
        m_Decal.Place(m_Centre, m_Angles, m_Width, m_Depth, kOpaque);
    else
        m_Decal.Build(m_Centre, m_Width, m_Depth, false);
    return true;
}

void CSealingSquareEffect::Render() {
    if (IsShown()) m_Decal.Draw(kDecalTexture);
}
