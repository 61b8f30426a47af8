#pragma once
// A page's tiling texture layers blended by per-layer alpha maps, and the per-patch triangle index
// lists that keep each drawn layer to the cells its alpha map touches. Old layer files carry whole
// alpha maps (the lists are computed here), 2.0 files carry the lists, 3.0 and later files keep them
// in one "lay%d-%d.ilc" file per block, read on demand through the terrain system's cache.
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ResHandle.h"

class HalixPixelTexture;
class IDirect3DBaseTexture9;
class TerrainPage;
class TerrainSystemClass;

// Four index lists of one patch; list k belongs to the k-th layer present on the patch.
struct TerrainPatchIndexLists {
    static constexpr int32_t kWholePatch = 1536;
    struct List {
        int32_t count = 0;
        std::vector<uint16_t> indices;
    };
    int32_t m_Key = 0;
    std::array<List, 4> m_Lists;
};

// Reads four {i32 count, count x u16} lists; false for a count or index that cannot belong to a
// 17 x 17-vertex patch, or a short file.
bool ReadTerrainPatchIndexLists(ByteReader& in, TerrainPatchIndexLists* out);

// 1024-byte presence maps shared by every page's layers.
class TerrainPresenceMapPool {
public:
    static TerrainPresenceMapPool& Instance();
    uint8_t* Take();
    void GiveBack(uint8_t* block);
    size_t FreeCount();

private:
    TerrainPresenceMapPool();
    std::mutex m_Lock;
    std::vector<std::unique_ptr<uint8_t[]>> m_Owned;
    std::vector<uint8_t*> m_Free;
};

struct TerrainLayer {
    TerrainLayer();
    ~TerrainLayer();
    TerrainLayer(const TerrainLayer&) = delete;
    TerrainLayer& operator=(const TerrainLayer&) = delete;

    bool IsPresent(int col, int row) const { return m_pPresence[col * 32 + row] == 0; }

    std::unique_ptr<HalixPixelTexture> m_pAlphaTexture;
    ResHandle m_AlphaHandle;
    std::string m_Name;
    std::string m_TextureFile;
    float m_fScale = 1.0f;
    float m_fRotation = 0.0f;
    uint8_t* m_pPresence;
    int32_t m_PatchesPerSide = 32;
    int32_t m_AbsentFromPage = 0;
    // Old files: the 512 x 512 alpha bytes, kept only until coverage and lists are computed.
    std::vector<uint8_t> m_Alpha;
};

class TerrainLayerSet {
public:
    static constexpr int kAlphaSide = 512;
    static constexpr int kMaxStringLength = 1024;

    explicit TerrainLayerSet(TerrainPage* page);
    ~TerrainLayerSet();
    TerrainLayerSet(const TerrainLayerSet&) = delete;
    TerrainLayerSet& operator=(const TerrainLayerSet&) = delete;

    // False (GetLoadError says why) for layer data that cannot be used; a file that cannot be
    // opened loads nothing and is not an error.
    bool Load(const std::string& path);
    void ComputeCoverage();
    // False when more than four layers have cells on one patch.
    bool BuildIndexLists();
    // Never null: without stored lists (versions between 2.0 and 3.0, no file on the index-list path, a
    // bad block file) every present layer gets a whole-patch list.
    const TerrainPatchIndexLists* GetPatchIndexLists(int col, int row);
    IDirect3DBaseTexture9* GetLayerTexture(int i) const;
    IDirect3DBaseTexture9* GetAlphaTexture(int i) const;

    float GetVersion() const { return m_fVersion; }
    int32_t GetPatchesPerSide() const { return m_PatchesPerSide; }
    int GetLayerCount() const { return static_cast<int>(m_Layers.size()); }
    TerrainLayer* GetLayer(int i) const { return m_Layers[static_cast<size_t>(i)].get(); }
    bool HasMemoryLists() const { return !m_Lists.empty(); }
    const std::string& GetLoadError() const { return m_LoadError; }
    // The failure was already reported or boxed, and the process ends.
    bool WasLoadErrorShown() const { return m_bLoadErrorShown; }
    int GetSkippedTriangles() const { return m_SkippedTriangles; }

private:
    bool Fail(const std::string& text);
    // Data the page cannot draw without: the report or box, then the end of the process.
    bool FailAlphaTexture();
    bool FailLayerFilter();
    static bool CreateAlphaTexture(HalixPixelTexture* texture);
    const TerrainPatchIndexLists* WholePatchLists(int col, int row);
    TerrainSystemClass* Owner() const;

    std::vector<TerrainPatchIndexLists> m_Lists;  // 32 x 32, [col * 32 + row], or empty
    float m_fVersion = 0.0f;
    int32_t m_PatchesPerSide = 32;
    std::vector<std::unique_ptr<TerrainLayer>> m_Layers;
    int32_t m_AlphaSide = kAlphaSide;
    TerrainPage* m_pPage;
    std::string m_LoadError;
    bool m_bLoadErrorShown = false;
    int m_SkippedTriangles = 0;
    TerrainPatchIndexLists m_Empty;
    TerrainPatchIndexLists m_Whole;
};

// One layer texture: its file name and the handle of its .gtx resource.
struct TerrainLayerTexture {
    std::string m_Name;
    ResHandle m_Handle = ResHandle::Null();
    // Finds the resource at the given lower-cased path; a missing one is reported and stays null.
    void Load(const std::string& resourcePath);
};

// Layer textures shared by file name across pages.
class TerrainLayerTextureManager {
public:
    explicit TerrainLayerTextureManager(TerrainSystemClass* owner) : m_pOwner(owner) {}
    void Add(const std::string& name);
    IDirect3DBaseTexture9* Find(const std::string& name);
    // Lower-cased resource path of a layer texture: the third texture folder, the name with ".gtx".
    std::string ResourcePath(const std::string& name) const;

private:
    std::mutex m_Lock;
    std::map<std::string, TerrainLayerTexture> m_Textures;
    TerrainSystemClass* m_pOwner;
};

// Index lists of version 3 pages, read a block at a time and kept in use order.
class TerrainIndexListCache {
public:
    static constexpr int32_t kIndexBudget = 0x200001;

    // Null when the block's file is missing or bad (then Failed() is true for the block's key).
    const TerrainPatchIndexLists* Get(const std::string& pageFolder, int pageX, int pageZ, int col, int row,
                                      std::string* error);
    int32_t GetTotalIndices() const { return m_TotalIndices; }
    size_t GetRecordCount() const { return m_Records.size(); }
    static int32_t Key(int pageX, int pageZ, int col, int row) {
        return pageZ * 1000000 + pageX * 10000 + row * 100 + col;
    }

private:
    std::list<std::unique_ptr<TerrainPatchIndexLists>> m_Records;
    std::map<int32_t, std::list<std::unique_ptr<TerrainPatchIndexLists>>::iterator> m_ByKey;
    std::map<int32_t, bool> m_FailedBlocks;
    int32_t m_TotalIndices = 0;
};
