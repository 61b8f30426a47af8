/*
 * Turns weighted animation samples into one bone's pose. After clearState, lockState folds each
 * batch of blendState calls into the relative state, later batches filling only the weight still
 * free below 1. calculateState then walks the bone and its descendants and derives absolute and
 * bone-space state from the locked one. While samples are being blended the absolute fields serve
 * as the batch's scratch space, so they hold a real pose again only after that walk.
 */
#include "anim/HalixBone.h"

#include <vector>

#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreBone.h"
#include "anim/HalixSkeleton.h"
#include "core/HalixException.h"

HalixBone::HalixBone() {
    D3DXMatrixIdentity(&m_SkinningMatrix);
}

// Ignores its argument and sets the id to -1, so setId has to come after it.
bool HalixBone::bindCoreBone(HalixCoreBone* /*coreBone*/) {
    m_Id = -1;
    m_OverrideFlag = 0;
    return true;
}

void HalixBone::reset() {
    m_Skeleton = nullptr;
    m_Name.clear();
}

HalixCoreBone* HalixBone::getCoreBone() const {
    return m_Skeleton ? m_Skeleton->getCoreBoneByName(m_Name) : nullptr;
}

void HalixBone::clearState() {
    m_AccumulatedWeight = 0.0f;
    m_AccumulatedAbsoluteWeight = 0.0f;
}

void HalixBone::blendState(float weight, const D3DXVECTOR3& translation, const D3DXQUATERNION& rotation) {
    if (m_AccumulatedAbsoluteWeight == 0.0f) {
        m_AbsoluteTranslation = translation;
        m_AbsoluteRotation = rotation;
        m_AccumulatedAbsoluteWeight = weight;
        return;
    }
    // A running weighted mean: after a sample of weight 0.25, one of weight 0.75 gets f = 0.75,
    // and a third of weight 1 gets f = 0.5.
    const float f = weight / (weight + m_AccumulatedAbsoluteWeight);
    m_AbsoluteTranslation += (translation - m_AbsoluteTranslation) * f;
    m_AbsoluteRotation = AnimQuatSlerp(m_AbsoluteRotation, rotation, f);
    m_AccumulatedAbsoluteWeight += weight;
}

void HalixBone::lockState() {
    // Earlier batches win: with 0.75 already locked, a batch of 0.5 is cut to 0.25, mixed in with
    // f = 0.25, and the total reaches 1.
    if (1.0f - m_AccumulatedWeight < m_AccumulatedAbsoluteWeight)
        m_AccumulatedAbsoluteWeight = 1.0f - m_AccumulatedWeight;
    if (m_AccumulatedAbsoluteWeight <= 0.0f) return;
    if (m_AccumulatedWeight == 0.0f) {
        m_Translation = m_AbsoluteTranslation;
        m_Rotation = m_AbsoluteRotation;
        m_AccumulatedWeight = m_AccumulatedAbsoluteWeight;
    } else {
        const float f = m_AccumulatedAbsoluteWeight / (m_AccumulatedWeight + m_AccumulatedAbsoluteWeight);
        m_Translation += (m_AbsoluteTranslation - m_Translation) * f;
        m_Rotation = AnimQuatSlerp(m_Rotation, m_AbsoluteRotation, f);
        m_AccumulatedWeight += m_AccumulatedAbsoluteWeight;
    }
    m_AccumulatedAbsoluteWeight = 0.0f;
}

void HalixBone::calculateState() {
    // Depth first with a stack of its own (a file may chain thousands of bones); a bone already on
    // the path is skipped, so child lists that loop back end.
    struct Frame {
        HalixBone* bone;
        HalixCoreBone* core;
        size_t next;
    };
    std::vector<Frame> path;
    auto enter = [&path](HalixBone* bone) {
        HalixCoreBone* core = bone->m_Skeleton ? bone->m_Skeleton->getCoreBone(bone->m_Id) : nullptr;
        if (!core) {
            // Without its core bone the bone keeps its previous state.
            HalixException(10, "CoreBone Null!", "no function info", "Actor/bone", __LINE__);
            return;
        }
        if (bone->m_Calculating) return;
        bone->m_Calculating = 1;
        bone->calculateOwnState(*core);
        path.push_back({bone, core, 0});
    };
    enter(this);
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next >= top.core->m_ChildIds.size()) {
            // Cleared on leaving, so the flag marks only bones on the current path and the next
            // walk can enter this one again.
            top.bone->m_Calculating = 0;
            path.pop_back();
            continue;
        }
        // The index moves on before enter is called, because its push may reallocate path and
        // leave top dangling.
        HalixBone* child = top.bone->m_Skeleton->getBone(top.core->m_ChildIds[top.next++]);
        if (child) enter(child);
    }
}

void HalixBone::calculateOwnState(const HalixCoreBone& core) {
    // With no locked weight the bone takes its core bone's relative pose; a partial weight is used
    // as it is, without mixing that pose in.
    if (m_AccumulatedWeight == 0.0f) {
        m_Translation = core.m_Translation;
        m_Rotation = core.m_Rotation;
    }
    HalixBone* parent = core.m_ParentId == -1 ? nullptr : m_Skeleton->getBone(core.m_ParentId);
    if (!parent) {
        m_AbsoluteTranslation = m_Translation;
        m_AbsoluteRotation = m_Rotation;
    } else {
        // Reads the parent's absolute state, which is why the walk calculates a bone before its
        // children.
        m_AbsoluteTranslation =
            AnimQuatRotate(parent->m_AbsoluteRotation, m_Translation) + parent->m_AbsoluteTranslation;
        m_AbsoluteRotation = AnimQuatMultiply(m_Rotation, parent->m_AbsoluteRotation);
    }
    m_BoneSpaceTranslation =
        AnimQuatRotate(m_AbsoluteRotation, core.m_BoneSpaceTranslation) + m_AbsoluteTranslation;
    m_BoneSpaceRotation = AnimQuatMultiply(core.m_BoneSpaceRotation, m_AbsoluteRotation);
}
