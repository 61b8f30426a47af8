#include "anim/HalixCoreBone.h"

#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreSkeleton.h"

HalixCoreBone::HalixCoreBone()
    : m_ParentName(kNoParent),
      m_Translation(0, 0, 0),
      m_Rotation(0, 0, 0, 0),
      m_AbsoluteTranslation(0, 0, 0),
      m_AbsoluteRotation(0, 0, 0, 0),
      m_BoneSpaceTranslation(0, 0, 0),
      m_BoneSpaceRotation(0, 0, 0, 0) {}

void HalixCoreBone::reserveChildren(int count) {
    m_ChildNames.assign(count > 0 ? static_cast<size_t>(count) : 0, std::string());
    m_ChildIds.assign(m_ChildNames.size(), int16_t{-1});
    m_ChildCount = count > 0 ? count : 0;
}

void HalixCoreBone::calculateState(std::vector<uint8_t>& visited) {
    if (m_Id >= visited.size() || visited[m_Id]) return;
    visited[m_Id] = 1;
    HalixCoreBone* parent =
        (m_ParentName == kNoParent || !m_Skeleton) ? nullptr : m_Skeleton->getCoreBoneByName(m_ParentName);
    if (!parent || parent == this) {
        // A root, or a parent that names no bone: the bone stands as a root.
        m_AbsoluteTranslation = m_Translation;
        m_AbsoluteRotation = m_Rotation;
    } else {
        m_AbsoluteTranslation =
            AnimQuatRotate(parent->m_AbsoluteRotation, m_Translation) + parent->m_AbsoluteTranslation;
        m_AbsoluteRotation = AnimQuatMultiply(parent->m_AbsoluteRotation, m_Rotation);
    }
    if (!m_Skeleton) return;
    for (const std::string& name : m_ChildNames)
        if (HalixCoreBone* child = m_Skeleton->getCoreBoneByName(name)) child->calculateState(visited);
}
