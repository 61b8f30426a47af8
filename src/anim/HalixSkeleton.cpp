/*
 * Builds a model instance's bones from a core skeleton and gives them back to the pool. create()
 * takes one bone per core bone, so a bone's id is its position in the list, and then poses the
 * skeleton once. Lookups by id use the vectors and lookups by name use the maps. The core bone
 * caches are filled along with the bones and rebuilt when a lookup finds nothing in them. clear()
 * must run before the skeleton is dropped or created again.
 */
#include "anim/HalixSkeleton.h"

#include "anim/HalixAnimCommon.h"
#include "anim/HalixBone.h"
#include "anim/HalixCoreBone.h"
#include "anim/HalixCoreSkeleton.h"
#include "core/HalixResourceManager.h"

// Expects an empty skeleton: bones are appended, so id and position agree only when the list
// starts empty. A null core skeleton succeeds with no bones. When the pool yields no bone the
// result is false, and clear() gives back those already taken.
bool HalixSkeleton::create(HalixCoreSkeleton* coreSkeleton) {
    m_CoreSkeleton = coreSkeleton;
    if (!coreSkeleton) return true;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    const std::vector<HalixCoreBone*>& coreBones = coreSkeleton->GetBones();
    for (size_t i = 0; i < coreBones.size(); ++i) {
        HalixBone* bone = manager ? manager->Take<HalixBone>(HalixResourceManager::kPoolBone) : nullptr;
        if (!bone) return false;
        HalixCoreBone* core = coreBones[i];
        bone->bindCoreBone(core);
        bone->setName(core ? core->m_Name : std::string());
        bone->setId(static_cast<int16_t>(i));
        bone->setSkeleton(this);
        // A bone from the pool still holds the weights of the skeleton it came from.
        bone->clearState();
        // When two bones share a name, the later one wins here; the earlier stays reachable by id.
        m_BonesByName[bone->getName()] = bone;
        if (core) m_CoreBoneCacheByName[core->m_Name] = core;
        m_Bones.push_back(bone);
        m_CoreBoneCache.push_back(core);
    }
    // A new skeleton stands in the rest pose until the mixer first poses it: a bone asked for before
    // then (a name label over a model that has just appeared) is not at the model's origin.
    calculateState();
    return true;
}

void HalixSkeleton::clear() {
    // Every bone goes back, duplicates of a name included.
    for (HalixBone* bone : m_Bones) {
        // Reset comes before the hand-over, because the bone belongs to the pool afterwards.
        bone->reset();
        GiveBackToPool(HalixResourceManager::kPoolBone, bone);
    }
    m_Bones.clear();
    m_BonesByName.clear();
    m_CoreBoneCache.clear();
    m_CoreBoneCacheByName.clear();
    m_CoreSkeleton = nullptr;
}

void HalixSkeleton::clearState() {
    for (HalixBone* bone : m_Bones) bone->clearState();
}

void HalixSkeleton::lockState() {
    for (HalixBone* bone : m_Bones) bone->lockState();
}

void HalixSkeleton::calculateState() {
    if (!m_CoreSkeleton) return;
    // Only the root bones are started from here; an id without a bone is skipped.
    for (int16_t id : m_CoreSkeleton->GetRootIds())
        if (HalixBone* bone = getBone(id)) bone->calculateState();
}

HalixBone* HalixSkeleton::getBone(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= m_Bones.size()) return nullptr;
    return m_Bones[static_cast<size_t>(id)];
}

HalixBone* HalixSkeleton::getBoneByName(const std::string& name) const {
    auto it = m_BonesByName.find(name);
    return it == m_BonesByName.end() ? nullptr : it->second;
}

void HalixSkeleton::RebuildCoreBoneCache() {
    m_CoreBoneCache.clear();
    m_CoreBoneCacheByName.clear();
    if (!m_CoreSkeleton) return;
    for (HalixCoreBone* core : m_CoreSkeleton->GetBones()) {
        if (core) m_CoreBoneCacheByName[core->m_Name] = core;
        m_CoreBoneCache.push_back(core);
    }
}

// An id past the end gives null without a rebuild; a null entry triggers one. The size is tested
// again afterwards because the core skeleton's bone list may have become shorter.
HalixCoreBone* HalixSkeleton::getCoreBone(int id) {
    if (id < 0 || static_cast<size_t>(id) >= m_CoreBoneCache.size()) return nullptr;
    if (!m_CoreBoneCache[static_cast<size_t>(id)]) {
        RebuildCoreBoneCache();
        if (static_cast<size_t>(id) >= m_CoreBoneCache.size()) return nullptr;
    }
    return m_CoreBoneCache[static_cast<size_t>(id)];
}

// A miss rebuilds both caches and looks once more, so asking repeatedly for an unknown name costs
// a full rebuild each time.
HalixCoreBone* HalixSkeleton::getCoreBoneByName(const std::string& name) {
    auto it = m_CoreBoneCacheByName.find(name);
    if (it != m_CoreBoneCacheByName.end()) return it->second;
    RebuildCoreBoneCache();
    it = m_CoreBoneCacheByName.find(name);
    return it == m_CoreBoneCacheByName.end() ? nullptr : it->second;
}
