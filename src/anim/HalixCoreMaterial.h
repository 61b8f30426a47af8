#pragma once
// A shared material read from a CRF file: name, three colours, shininess and the texture maps,
// indexed by map kind. Made and kept by the material table, not by the resource factory.
#include <cstdint>
#include <string>
#include <vector>

#include "core/HalixResource.h"

class EngineMemoryFile;

struct HalixMaterialMap {
    uint8_t kind = 0;
    std::string fileName;
    ResHandle texture{0xFFFFFFFF, 0xFFFFFFFF};
};

class HalixCoreMaterial : public HalixResource {
public:
    static constexpr int kDefaultRenderMode = 14;
    static constexpr int kSequenceKind = 11;
    // Index slots of the map-kind table, in field order.
    enum KindSlot { kKind1, kKind5, kKind8, kKind7, kKind6, kKind9, kKind3, kKindSlots };

    HalixCoreMaterial();
    ~HalixCoreMaterial() override = default;

    bool Create(ResHandle handle, const ResourceRequest& request) override;
    void Destroy() override { ReleaseData(); }
    bool Load(EngineMemoryFile* file, int flag) override;
    // Empties the maps, name and indexes; colours, shininess and the sequence name stay. False.
    bool ReleaseData() override;
    bool Recreate() override { return true; }
    bool IsUnloaded() override;

    std::string getMapFilename(int index) const;
    bool setMapHandle(int index, ResHandle handle);
    void setName(const std::string& name) { m_Name = name; }
    bool setMap(int index, const HalixMaterialMap& map);
    void reserveMaps(int count);
    void indexMapsByKind();

    // Index of the map of a kind (1, 3, 5, 6, 7, 8 or 9), -1 when absent or another kind.
    int GetMapIndexOfKind(int kind) const;
    int GetMapCount() const { return static_cast<int>(m_Maps.size()); }
    const std::vector<HalixMaterialMap>& GetMaps() const { return m_Maps; }
    const std::string& GetMaterialName() const { return m_Name; }
    std::string GetSequenceName() const { return m_SequenceName; }
    bool HasSequence() const { return m_HasSequence; }
    void* GetSequence() const { return m_Sequence; }
    void SetSequence(void* sequence) { m_Sequence = sequence; }
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    uint32_t GetColour(int n) const { return m_Colours[n]; }
    float GetShininess() const { return m_Shininess; }
    int GetKind5Copy() const { return m_Kind5Copy; }

private:
    int m_RenderMode = kDefaultRenderMode;
    uint32_t m_Colours[3] = {};
    float m_Shininess = 0.0f;
    std::vector<HalixMaterialMap> m_Maps;
    std::string m_Name;
    std::string m_SequenceName;
    void* m_Sequence = nullptr;  // the texture sequence, set by the texture loading
    bool m_HasSequence = false;
    int32_t m_KindIndex[kKindSlots];
    int32_t m_Kind5Copy = -1;
};
