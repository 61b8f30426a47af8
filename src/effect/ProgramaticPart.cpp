/*
 * Ties a textured effect part to its picture and moves its texture corners. Construction registers
 * the bitmap with the resource manager and sets up the frame animation from the template. Update
 * holds the part back until its start and then runs its keys. ScrollUV is not called from Update,
 * so a derived kind that wants scrolling has to call it itself.
 */
#include "effect/ProgramaticPart.h"

#include <string>

#include "effect/EffectEngine.h"
#include "effect/EffectInstance.h"
#include "effect/EffectResourceMgr.h"
#include "effect/EffectTemplate.h"
#include "effect/ProgramaticPartTemplate.h"
#include "render/Halix3DClass.h"

// A virtual call made in a constructor runs this class's version, so an override of LoadResources
// in a derived class is not reached from here.
ProgramaticPart::ProgramaticPart(const ProgramaticPartTemplate* part, EffectInstance* instance)
    : EffectPart(part, instance) {
    LoadResources();
}

ProgramaticPart::~ProgramaticPart() = default;

const ProgramaticPartTemplate* ProgramaticPart::GetProgramaticTemplate() const {
    return static_cast<const ProgramaticPartTemplate*>(m_pTemplate);
}

// The picture is registered under (the effect's serial, the item's index), so every instance of the
// effect shares it.
void ProgramaticPart::LoadResources() {
    const ProgramaticPartTemplate* part = GetProgramaticTemplate();
    EffectResourceMgr* resources = EffectResourceMgr::GetInstance();
    const EffectTemplate* effect = m_pInstance ? m_pInstance->GetTemplate() : nullptr;
    if (!part || part->m_TextureName.empty() || !resources || !effect) return;
    Halix3DClass* system = GetEffect3DSystem();
    const std::string folder = system ? std::string(system->GetModulePath()) : std::string(".");
    const int32_t serial = static_cast<int32_t>(effect->GetSerial());
    resources->RegisterTexture(folder + "\\bitmaps\\effect\\" + part->m_TextureName, serial, part->m_Index);
    const ResHandle handle = resources->GetTextureHandle(serial, part->m_Index);
    // On a null handle the member keeps its -1, -1 value and the animation stays a 1 x 1 grid.
    if (handle.IsNull()) return;
    m_TextureHandle = handle;
    m_Animation.Init(static_cast<uint32_t>(part->m_FrameColumns), static_cast<uint32_t>(part->m_FrameRows),
                     part->m_FrameInterval, part->m_FirstFrame, part->m_EndFrame);
}

void ProgramaticPart::ReleaseResources() {
    if (EffectResourceMgr* resources = EffectResourceMgr::GetInstance())
        resources->ReleaseTexture(m_TextureHandle);
}

bool ProgramaticPart::Update(float dt) {
    // A part still waiting for its start reports true, the same as one that is running.
    if (!IsStarted() && !TryStart()) return true;
    return AnimateKeys(dt);
}

void ProgramaticPart::ScrollUV() {
    const ProgramaticPartTemplate* part = GetProgramaticTemplate();
    if (!part) return;
    if (part->m_bScrollU) {
        // The shift is per call, not per second: at a speed of 0.1 a corner at 0 goes to -0.1,
        // then -0.2, with no wrapping here.
        for (auto& corner : m_UV) corner[0] -= m_ScrollSpeedU;
    } else {
        m_UV[0][0] = 0.0f, m_UV[1][0] = 0.0f, m_UV[2][0] = 1.0f, m_UV[3][0] = 1.0f;
    }
    if (part->m_bScrollV) {
        for (auto& corner : m_UV) corner[1] -= m_ScrollSpeedV;
    } else {
        m_UV[0][1] = 1.0f, m_UV[1][1] = 0.0f, m_UV[2][1] = 1.0f, m_UV[3][1] = 0.0f;
    }
}
