#pragma once
// One model instance's animated bone: blended and locked relative state, absolute and bone-space
// state, the skinning matrix, and an override rotation the actor instance can set.
#include <cstdint>
#include <string>

#include "platform/d3d9/D3DXMath.h"

class HalixSkeleton;
class HalixCoreBone;

class HalixBone {
public:
    HalixBone();
    virtual ~HalixBone() = default;
    HalixBone(const HalixBone&) = delete;
    HalixBone& operator=(const HalixBone&) = delete;

    bool bindCoreBone(HalixCoreBone* coreBone);
    void setId(int16_t id) { m_Id = id; }
    void setSkeleton(HalixSkeleton* skeleton) { m_Skeleton = skeleton; }
    void setName(const std::string& name) { m_Name = name; }
    void reset();
    HalixCoreBone* getCoreBone() const;

    void clearState();
    void blendState(float weight, const D3DXVECTOR3& translation, const D3DXQUATERNION& rotation);
    void lockState();
    void calculateState();

    int16_t getId() const { return m_Id; }
    const std::string& getName() const { return m_Name; }
    float getAccumulatedWeight() const { return m_AccumulatedWeight; }

    D3DXQUATERNION m_OverrideRotation{0, 0, 0, 0};
    uint8_t m_OverrideFlag = 0;
    D3DXVECTOR3 m_Translation{0, 0, 0};
    D3DXQUATERNION m_Rotation{0, 0, 0, 0};
    D3DXVECTOR3 m_AbsoluteTranslation{0, 0, 0};
    D3DXQUATERNION m_AbsoluteRotation{0, 0, 0, 0};
    D3DXVECTOR3 m_BoneSpaceTranslation{0, 0, 0};
    D3DXQUATERNION m_BoneSpaceRotation{0, 0, 0, 0};
    D3DXMATRIX m_SkinningMatrix;

private:
    void calculateOwnState(const HalixCoreBone& core);

    HalixSkeleton* m_Skeleton = nullptr;
    float m_AccumulatedWeight = 0.0f;
    float m_AccumulatedAbsoluteWeight = 0.0f;
    std::string m_Name;
    int16_t m_Id = -1;
    uint8_t m_Calculating = 0;  // set while the bone is inside its own calculation
};
