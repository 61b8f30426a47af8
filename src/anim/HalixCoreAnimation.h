#pragma once
// A shared animation clip read from a CAF file (".gaf" resources, category 30): one track per
// animated bone. Created empty; the first fetch through the resource manager reads the file.
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anim/HalixCoreTrack.h"
#include "core/HalixResource.h"

class EngineMemoryFile;
class HalixCoreSkeleton;
class ByteReader;

// std::string's own order (bytes as unsigned, then length), eight bytes at a step: bone names share long
// prefixes ("Bip01 "), and filing a track cost more in library compare calls than in the rest of its load.
struct HalixBoneNameLess {
    bool operator()(std::string_view a, std::string_view b) const {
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

// An animation's tracks by bone name, in name order: a sorted array filed once per load (a map node per
// track cost more than the rest of its load). The names are the tracks' own.
class HalixTrackTable {
public:
    using Entry = std::pair<std::string_view, HalixCoreTrack*>;
    using const_iterator = std::vector<Entry>::const_iterator;

    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }
    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    // Null when no track has the name.
    HalixCoreTrack* find(std::string_view name) const;
    size_t count(std::string_view name) const { return find(name) ? 1 : 0; }
    HalixCoreTrack* at(std::string_view name) const {
        if (HalixCoreTrack* track = find(name)) return track;
        throw std::out_of_range("HalixTrackTable::at");
    }

private:
    friend class HalixCoreAnimation;
    std::vector<Entry> m_Entries;
};

class HalixCoreAnimation : public HalixResource {
public:
    using TrackMap = HalixTrackTable;

    HalixCoreAnimation() = default;
    ~HalixCoreAnimation() override;

    bool Create(ResHandle handle, const ResourceRequest& request) override;
    // Unload, then no keyframe count and no animation name.
    void Destroy() override;
    bool Load(EngineMemoryFile* file, int flag) override;
    bool ReleaseData() override;
    bool Recreate() override;
    bool IsUnloaded() override;

    // Reads one track into `track`, its keyframes appended to the animation's keyframe block.
    bool loadCoreTrack(ByteReader& reader, HalixCoreTrack& track);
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
    // One block each for the tracks and for all their keyframes, sized from the file's checked counts.
    std::unique_ptr<HalixCoreTrack[]> m_TrackStore;
    std::unique_ptr<std::byte[]> m_KeyStore;
    size_t m_KeyRoom = 0, m_KeysUsed = 0;
    // The keyframes of a track the file ends inside (there is at most one: no track can follow it).
    std::vector<HalixCoreKeyframe> m_CutKeys;
    int32_t m_MaxKeyframes = 0;
    std::string m_AnimationName;
    uint32_t m_Version = 0;
    HalixCoreSkeleton* m_Skeleton = nullptr;
};
