#pragma once
// The shared bone hierarchy of one model kind, read from a CSF file (".gsf" resources, category 10).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/HalixResource.h"

class HalixCoreBone;
class EngineMemoryFile;

class HalixCoreSkeleton : public HalixResource {
public:
    static constexpr int kMinVersion = 600;
    static constexpr int kMaxVersion = 1200;

    HalixCoreSkeleton() = default;
    ~HalixCoreSkeleton() override;

    bool Create(ResHandle handle, const ResourceRequest& request) override;
    void Destroy() override { ReleaseData(); }
    bool Load(EngineMemoryFile* file, int flag) override;
    // Deletes the bones; the lower-body table stays. Always true.
    bool ReleaseData() override;
    bool Recreate() override;
    bool IsUnloaded() override;

    HalixCoreBone* getCoreBoneByName(const std::string& name) const;
    void calculateState();

    // Two-letter base name of the path (lower-cased) as (c0 << 24 | c1 << 16) when it is one of the
    // fifteen character kinds, else -1.
    static int32_t getSkeletonKind(const std::string& path);
    // Fills the lower-body table for a known kind, once per object.
    void buildLowerBodyTable(int32_t kind);
    void markLowerBodyBone(HalixCoreBone* bone) const;

    int32_t GetVersion() const { return m_Version; }
    const std::vector<HalixCoreBone*>& GetBones() const { return m_Bones; }
    const std::map<std::string, HalixCoreBone*>& GetBoneMap() const { return m_BoneMap; }
    const std::vector<std::string>& GetRootNames() const { return m_RootNames; }
    const std::vector<int16_t>& GetRootIds() const { return m_RootIds; }
    int32_t GetRootCount() const { return m_RootCount; }
    const std::map<std::string, int32_t>& GetLowerBodyTable() const { return m_LowerBodyTable; }

private:
    HalixCoreBone* loadCoreBones(EngineMemoryFile* file, uint32_t version);
    void addBoneName(HalixCoreBone* bone);
    void linkBones();
    void ReportLoadFailure(const char* suffix, const char* function, int line) const;

    int32_t m_Version = -1;
    std::map<std::string, HalixCoreBone*> m_BoneMap;
    std::vector<HalixCoreBone*> m_Bones;
    std::vector<std::string> m_RootNames;
    std::vector<int16_t> m_RootIds;
    int32_t m_RootCount = 0;
    std::map<std::string, int32_t> m_LowerBodyTable;
};
