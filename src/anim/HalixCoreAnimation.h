#pragma once
// A shared animation clip read from a CAF file (".gaf" resources, category 30): one track per
// animated bone. Created empty; the first fetch through the resource manager reads the file.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "core/HalixResource.h"

class EngineMemoryFile;
class HalixCoreSkeleton;
class HalixCoreTrack;
class ByteReader;

// std::string's own order (bytes as unsigned, then length), eight bytes at a step: bone names share long
// prefixes ("Bip01 "), and filing a track cost more in library compare calls than in the rest of its load.
struct HalixBoneNameLess {
    bool operator()(const std::string& a, const std::string& b) const {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t x, y;
            std::memcpy(&x, a.data() + i, 8);
            std::memcpy(&y, b.data() + i, 8);
            if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y);
        }
        for (; i < n; ++i)
            if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        return a.size() < b.size();
    }
};

class HalixCoreAnimation : public HalixResource {
public:
    using TrackMap = std::map<std::string, HalixCoreTrack*, HalixBoneNameLess>;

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
    const TrackMap& GetTracks() const { return m_Tracks; }
    HalixCoreSkeleton* GetCoreSkeleton() const { return m_Skeleton; }
    void SetCoreSkeleton(HalixCoreSkeleton* skeleton) { m_Skeleton = skeleton; }

private:
    int32_t m_Kind = 0;
    float m_Duration = 0.0f;
    int32_t m_ExtraValue = 0;
    TrackMap m_Tracks;
    int32_t m_MaxKeyframes = 0;
    std::string m_AnimationName;
    uint32_t m_Version = 0;
    HalixCoreSkeleton* m_Skeleton = nullptr;
};
