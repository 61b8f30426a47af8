/*
 * Declares the link between pooled bones and the core skeleton they were made from; the destructor
 * gives no bone back, so the owner calls clear() first.
 */
#pragma once
// A model instance's skeleton: one pooled bone instance per core bone, found by id or name.
#include <map>
#include <string>
#include <vector>

class HalixBone;
class HalixCoreBone;
class HalixCoreSkeleton;

class HalixSkeleton {
public:
    HalixSkeleton() = default;
    virtual ~HalixSkeleton() = default;
    HalixSkeleton(const HalixSkeleton&) = delete;
    HalixSkeleton& operator=(const HalixSkeleton&) = delete;

    bool create(HalixCoreSkeleton* coreSkeleton);
    void clear();
    void clearState();
    void lockState();
    void calculateState();

    HalixBone* getBone(int id) const;
    HalixBone* getBoneByName(const std::string& name) const;
    HalixCoreBone* getCoreBone(int id);
    HalixCoreBone* getCoreBoneByName(const std::string& name);

    const std::vector<HalixBone*>& getBones() const { return m_Bones; }
    HalixCoreSkeleton* getCoreSkeleton() const { return m_CoreSkeleton; }

private:
    void RebuildCoreBoneCache();

    std::map<std::string, HalixCoreBone*> m_CoreBoneCacheByName;
    // Runs parallel to m_Bones after create(): entry i is the core bone of bone i, and may be
    // null.
    std::vector<HalixCoreBone*> m_CoreBoneCache;
    std::map<std::string, HalixBone*> m_BonesByName;
    // The full list, which clear() walks; the name map can hold fewer bones.
    std::vector<HalixBone*> m_Bones;
    HalixCoreSkeleton* m_CoreSkeleton = nullptr;
};
