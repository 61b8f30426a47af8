#pragma once
// A shared animation clip read from a CAF file (".gaf" resources, category 30): one track per
// animated bone. Created empty; the first fetch through the resource manager reads the file.
#include <cstdint>
#include <map>
#include <string>

#include "core/HalixResource.h"

class EngineMemoryFile;
class HalixCoreSkeleton;
class HalixCoreTrack;
class ByteReader;

class HalixCoreAnimation : public HalixResource {
public:
    HalixCoreAnimation() = default;
    ~HalixCoreAnimation() override;

    bool Create(ResHandle handle, const ResourceRequest& request) override;
    // Unload, then no keyframe count and no animation name.
    void Destroy() override;
    bool Load(EngineMemoryFile* file, int flag) override;
    bool ReleaseData() override;
    bool Recreate() override;
    bool IsUnloaded() override;

    HalixCoreTrack* loadCoreTrack(ByteReader& reader);
    bool addCoreTrack(HalixCoreTrack* track);
    // Binds every track to the skeleton's bone of its name; a missing bone leaves the track's id
    // at -1 and sends the "coreani setboneindex null" report.
    void bindCoreBones();
    float getTimeOfFrame(int frame) const;

    std::string GetName() const { return m_AnimationName; }
    int32_t GetKind() const { return m_Kind; }
    void SetKind(int32_t kind) { m_Kind = kind; }
    float GetDuration() const { return m_Duration; }
    int32_t GetExtraValue() const { return m_ExtraValue; }
    int32_t GetMaxKeyframeCount() const { return m_MaxKeyframes; }
    uint32_t GetVersion() const { return m_Version; }
    const std::map<std::string, HalixCoreTrack*>& GetTracks() const { return m_Tracks; }
    HalixCoreSkeleton* GetCoreSkeleton() const { return m_Skeleton; }
    void SetCoreSkeleton(HalixCoreSkeleton* skeleton) { m_Skeleton = skeleton; }

private:
    int32_t m_Kind = 0;
    float m_Duration = 0.0f;
    int32_t m_ExtraValue = 0;
    std::map<std::string, HalixCoreTrack*> m_Tracks;
    int32_t m_MaxKeyframes = 0;
    std::string m_AnimationName;
    uint32_t m_Version = 0;
    HalixCoreSkeleton* m_Skeleton = nullptr;
};
