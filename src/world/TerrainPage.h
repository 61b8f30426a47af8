#pragma once
// One terrain page: its 513 x 513 height samples, colour texture and attribute map, read from the
// page files, and the ground queries on them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/D3DXMath.h"
#include "world/TerrainSystemClass.h"

class CTerrainAttrMap;
class HalixPixelTexture;
class TerrainLayerSet;
class TerrainQuadTree;
class TerrainSystemClass;
class TerrainWaterMesh;

uint64_t NextTerrainPageSerial();

class TerrainPage {
public:
    static constexpr int kVertices = 513;
    static constexpr int kCells = 512;

    static constexpr int32_t kHeaderHeightmapSize = 8 + 513 * 513 * 2;
    // Colour maps wider or taller than this are refused (the page keeps no colour texture).
    static constexpr int32_t kMaxColorMapSize = 4096;

    // heights: 513 x 513 samples, x fastest; a shorter grid is padded with 0.
    TerrainPage(int32_t pageX, int32_t pageZ, float cellSize, std::vector<float> heights);
    // Loads the page of the owner's current descriptor; check IsLoaded afterwards.
    explicit TerrainPage(TerrainSystemClass* owner);
    virtual ~TerrainPage();
    TerrainPage(const TerrainPage&) = delete;
    TerrainPage& operator=(const TerrainPage&) = delete;

    float GetCellHeight(int i, int j) const;
    float GetHeight(float lx, float lz) const;
    int GetNormal(float lx, float lz, D3DXVECTOR3* n) const;
    void GetVertexNormal(int i, int j, D3DXVECTOR3* n) const;

    // A bad heightmap fails the whole page (no flat stand-in): GetLoadError says why.
    bool IsLoaded() const { return m_LoadError.empty(); }
    const std::string& GetLoadError() const { return m_LoadError; }
    // The error was shown in a box (the process ends), so it is not reported again.
    bool WasLoadErrorShown() const { return m_bLoadErrorShown; }
    bool LoadHeightmap(const std::string& folder, const std::string& name);
    void LoadColorMap(const std::string& folder, const std::string& name);
    // Values of a heightmap file: false when it cannot be read; a size that is no grid gives 0 x 0.
    static bool ReadHeightmapFile(const std::string& path, std::vector<uint16_t>* values, int32_t* width,
                                  int32_t* height);
    void ConvertHeights(const std::vector<uint16_t>& values);
    void BuildColorTexture();

    float GetCellSize() const { return m_fCellSize; }
    float GetDetailValue() const { return m_fDetailValue; }
    int32_t GetColorMapSize() const { return m_ColorMapSize; }
    HalixPixelTexture* GetColorTexture() const { return m_pColorTexture.get(); }
    CTerrainAttrMap* GetAttrMap() const { return m_pAttrMap.get(); }
    TerrainQuadTree* GetQuadTree() const { return m_pQuadTree.get(); }
    TerrainWaterMesh* GetWaterMesh() const { return m_pWaterMesh.get(); }
    TerrainSystemClass* GetOwner() const { return m_pOwner; }
    // Data the page was built without (bad water), reported by the main thread like load errors.
    const std::vector<std::string>& GetLoadWarnings() const { return m_LoadWarnings; }
    TerrainLayerSet* GetLayerSet() const { return m_pLayerSet.get(); }
    // Draws the page's quad tree; lx, lz: the camera's page-local position.
    void Render(int ignored, float lx, float lz, int a, int b);
    void UpdateNearBlocks(float lx, float y, float lz, float blockSize, int radius, bool oneAtATime);
    const std::vector<float>& GetHeights() const { return m_Heights; }
    const TerrainPageDesc& GetDesc() const { return m_Desc; }

    // Unique to this page for the life of the process (an address may come back for another page).
    uint64_t GetSerial() const { return m_nSerial; }
    int32_t GetPageX() const { return m_PageX; }
    int32_t GetPageZ() const { return m_PageZ; }
    double GetLastUse() const { return m_LastUse; }
    void SetLastUse(double t) { m_LastUse = t; }
    // Bit `bit` of the page's attribute map; false without one.
    bool TestAttribute(uint32_t bit, float lx, float lz) const;
    // The loader's water surface; a page made from heights takes one built outside it.
    void SetWaterMesh(std::unique_ptr<TerrainWaterMesh> mesh);
    // Replaces the attribute map by the page attribute file's; false when the file cannot be read.
    bool LoadAttributes(const std::string& path);

private:
    void CreateWaterMesh();

    TerrainPageDesc m_Desc;
    float m_fDetailValue = 700.0f;
    int32_t m_PageX, m_PageZ;
    double m_LastUse = 0.0;
    int32_t m_Width = kVertices, m_Height = kVertices;
    const uint64_t m_nSerial = NextTerrainPageSerial();
    std::vector<float> m_Heights;
    std::unique_ptr<HalixPixelTexture> m_pColorTexture;
    int32_t m_ColorMapSize = 512;
    std::vector<uint8_t> m_Red, m_Green, m_Blue;
    std::unique_ptr<CTerrainAttrMap> m_pAttrMap;
    std::unique_ptr<TerrainLayerSet> m_pLayerSet;
    // Declared last of the parts: destroyed first.
    std::unique_ptr<TerrainQuadTree> m_pQuadTree;
    // After the quad tree: the water goes first.
    std::unique_ptr<TerrainWaterMesh> m_pWaterMesh;
    std::vector<std::string> m_LoadWarnings;
    TerrainSystemClass* m_pOwner = nullptr;
    float m_fCellSize;
    std::string m_LoadError;
    bool m_bLoadErrorShown = false;
};
