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
    // Depth first with a stack of its own: a file may chain thousands of bones.
    std::vector<HalixCoreBone*> pending{this};
    while (!pending.empty()) {
        HalixCoreBone* bone = pending.back();
        pending.pop_back();
        if (bone->m_Id >= visited.size() || visited[bone->m_Id]) continue;
        visited[bone->m_Id] = 1;
        bone->calculateOwnState();
        if (!bone->m_Skeleton) continue;
        // Reversed, so the first child is taken first.
        for (auto it = bone->m_ChildNames.rbegin(); it != bone->m_ChildNames.rend(); ++it)
            if (HalixCoreBone* child = bone->m_Skeleton->getCoreBoneByName(*it)) pending.push_back(child);
    }
}

void HalixCoreBone::calculateOwnState() {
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
}
