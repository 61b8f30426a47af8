#pragma once
// One bone of a core skeleton: names, links by id, the relative rest state from the file, the
// absolute rest state computed at load, the bone-space state for skinning, the lower-body mark.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

class HalixCoreSkeleton;

class HalixCoreBone {
public:
    HalixCoreBone();
    virtual ~HalixCoreBone() = default;
    HalixCoreBone(const HalixCoreBone&) = delete;
    HalixCoreBone& operator=(const HalixCoreBone&) = delete;

    // Child names and ids for count children (none for 0).
    void reserveChildren(int count);
    // Absolute state from the parent's, then the children's; each bone once per pass (visited is
    // indexed by id), so a file whose children loop back cannot loop forever.
    void calculateState(std::vector<uint8_t>& visited);

    HalixCoreSkeleton* m_Skeleton = nullptr;
    uint16_t m_Id = 0;
    int16_t m_ParentId = -1;  // -1 for a root and for a parent name that names no bone
    std::string m_Name;
    std::string m_ParentName;
    std::vector<std::string> m_ChildNames;
    std::vector<int16_t> m_ChildIds;  // -1 where the name names no bone
    int32_t m_ChildCount = 0;
    D3DXVECTOR3 m_Translation;
    D3DXQUATERNION m_Rotation;
    D3DXVECTOR3 m_AbsoluteTranslation;
    D3DXQUATERNION m_AbsoluteRotation;
    D3DXVECTOR3 m_BoneSpaceTranslation;
    D3DXQUATERNION m_BoneSpaceRotation;
    int32_t m_LowerBodyMark = -1;

    static constexpr const char* kNoParent = "NoParent";

private:
    void calculateOwnState();
};
