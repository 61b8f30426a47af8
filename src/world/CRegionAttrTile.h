#pragma once
// One 8 x 8 map tile of one region file kind: 64 blocks of 64 x 64 cells read on demand and
// dropped again after a long time unused.
#include <array>
#include <cstdint>
#include <memory>

class CRegionAttrTile {
public:
    static constexpr int kCells = 512;
    static constexpr int kBlockCells = 64;
    static constexpr float kUnloadedAge = 500.0f;

    CRegionAttrTile(int kind, int tileX, int tileZ);
    virtual ~CRegionAttrTile();
    CRegionAttrTile(const CRegionAttrTile&) = delete;
    CRegionAttrTile& operator=(const CRegionAttrTile&) = delete;

    uint16_t GetCell(int x, int z);
    uint8_t GetHighByte(int x, int z) { return static_cast<uint8_t>(GetCell(x, z) >> 8); }
    void AgeBlocks(float dt);
    void FreeBlocks();
    float GetBlockAge(int bx, int bz) const { return m_Ages[bx + bz * 8]; }
    bool IsBlockLoaded(int bx, int bz) const { return m_Blocks[bx + bz * 8] != nullptr; }
    int GetKind() const { return m_nKind; }

private:
    bool LoadBlock(int bx, int bz);

    std::array<std::unique_ptr<uint16_t[]>, 64> m_Blocks;
    std::array<float, 64> m_Ages;
    int m_nKind, m_nTileX, m_nTileZ;
};
