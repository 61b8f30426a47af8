/*
 * Serves single cells of a 512 x 512 tile from 64 blocks that are read from the region file on
 * first use. GetCell finds the block and calls LoadBlock if it is absent; LoadBlock opens the
 * file, checks its header and copies out just that block. The two file kinds store their cells in
 * different orders, but blocks in memory share one row-by-row layout. Each lookup sets the block's
 * age back to 1, and AgeBlocks frees blocks whose age has reached 60.
 */
#include "world/CRegionAttrTile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/GemFileSystem.h"
#include "platform/win32/Paths.h"
#include "world/CRegionAttrMap.h"

namespace {
// Reads through the packed file layer when it exists, else the plain file.
class RegionTileFile {
public:
    // The layer is chosen once, so at most one of the two handles is set. A file missing from the
    // packed layer is not looked for on disk.
    explicit RegionTileFile(const std::string& path) {
        if (GemFileSystem* fs = GemFileSystem::Instance()) {
            m_pFs = fs;
            m_pGem = fs->Open(path);
        } else {
            m_pFile = win32::OpenRegularFile(path);
        }
    }
    ~RegionTileFile() {
        if (m_pGem) m_pFs->Close(m_pGem);
        if (m_pFile) std::fclose(m_pFile);
    }
    RegionTileFile(const RegionTileFile&) = delete;
    RegionTileFile& operator=(const RegionTileFile&) = delete;
    bool IsOpen() const { return m_pGem || m_pFile; }
    // A short read counts as failure, so callers never use a partly filled buffer.
    bool Read(void* buffer, size_t n) {
        if (m_pGem) {
            size_t got = 0;
            return m_pFs->Read(m_pGem, buffer, n, &got) && got == n;
        }
        return m_pFile && std::fread(buffer, 1, n, m_pFile) == n;
    }
    // A plain file can be moved past its end without an error; a truncated file then fails at the
    // next Read.
    bool Skip(long long n) {
        if (m_pGem) return m_pFs->Seek(m_pGem, n, SEEK_CUR);
        return m_pFile && std::fseek(m_pFile, static_cast<long>(n), SEEK_CUR) == 0;
    }

private:
    GemFileSystem* m_pFs = nullptr;
    GemFile* m_pGem = nullptr;
    FILE* m_pFile = nullptr;
};

// Reads a little-endian integer byte by byte, independent of alignment: 00 02 00 00 gives 512.
int32_t RegionTileInt(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

CRegionAttrTile::CRegionAttrTile(int kind, int tileX, int tileZ)
    : m_nKind(kind), m_nTileX(tileX), m_nTileZ(tileZ) {
    m_Ages.fill(kUnloadedAge);
}

CRegionAttrTile::~CRegionAttrTile() {
    FreeBlocks();
}

// The tile stays usable afterwards, since the next GetCell reads its block again.
void CRegionAttrTile::FreeBlocks() {
    for (auto& b : m_Blocks) b.reset();
    m_Ages.fill(kUnloadedAge);
}

// Stores the block only after it was read completely, so a failure leaves the slot empty and the
// age unchanged.
bool CRegionAttrTile::LoadBlock(int bx, int bz) {
    std::string name = CRegionAttrMap::MakeRegionFileName(m_nKind, m_nTileX, m_nTileZ);
    if (name.empty()) return false;
    RegionTileFile file(name);
    if (!file.IsOpen()) return false;
    const int index = bx + bz * 8;
    if (m_nKind == 0) {
        uint8_t header[16];
        if (!file.Read(header, sizeof(header)) || std::memcmp(header, "RDF", 3) != 0 ||
            RegionTileInt(header + 8) != 512 || RegionTileInt(header + 12) != 512)
            return false;
        // A row of blocks takes 64 cell rows of 512 two-byte cells, which is 65536 bytes.
        if (!file.Skip(static_cast<long long>(bz) * 65536)) return false;
        auto block = std::make_unique<uint16_t[]>(kBlockCells * kBlockCells);
        uint8_t row[128];
        for (int r = 0; r < kBlockCells; ++r) {
            // Each cell row is 1024 bytes, 128 per block. For bx = 2 it skips 256, reads 128 and
            // skips 640, which lands on the start of the next row.
            if (!file.Skip(bx * 128) || !file.Read(row, sizeof(row)) || !file.Skip((7 - bx) * 128))
                return false;
            for (int c = 0; c < kBlockCells; ++c)
                block[r * kBlockCells + c] = static_cast<uint16_t>(row[c * 2] | row[c * 2 + 1] << 8);
        }
        m_Blocks[index] = std::move(block);
    } else {
        uint8_t header[24];
        if (!file.Read(header, sizeof(header)) || std::memcmp(header, "NRD", 3) != 0 ||
            RegionTileInt(header + 4) != 2 || RegionTileInt(header + 8) != 512 ||
            RegionTileInt(header + 12) != 512 || RegionTileInt(header + 16) != 8 ||
            RegionTileInt(header + 20) != 8)
            return false;
        // This kind stores each block in one piece of 64 * 64 * 2 = 8192 bytes, with bz running
        // fastest. Block bx = 2, bz = 1 is the 17th after the header, while its slot in memory is
        // 2 + 1 * 8 = 10.
        if (!file.Skip(static_cast<long long>(bz + bx * 8) * 8192)) return false;
        std::vector<uint8_t> bytes(8192);
        if (!file.Read(bytes.data(), bytes.size())) return false;
        auto block = std::make_unique<uint16_t[]>(kBlockCells * kBlockCells);
        for (int i = 0; i < kBlockCells * kBlockCells; ++i)
            block[i] = static_cast<uint16_t>(bytes[i * 2] | bytes[i * 2 + 1] << 8);
        m_Blocks[index] = std::move(block);
    }
    m_Ages[index] = 1.0f;
    return true;
}

// Cell (130, 70) lies in block (2, 1), index 10, at 6 * 64 + 2 = 386. Cells outside the tile read
// as 0.
uint16_t CRegionAttrTile::GetCell(int x, int z) {
    if (x < 0 || z < 0 || x >= kCells || z >= kCells) return 0;
    int bx = x / kBlockCells, bz = z / kBlockCells, index = bx + bz * 8;
    // Failures are not remembered, so every lookup in an unreadable block tries the file again.
    if (!m_Blocks[index] && !LoadBlock(bx, bz)) return 0;
    m_Ages[index] = 1.0f;
    return m_Blocks[index][(z % kBlockCells) * kBlockCells + (x % kBlockCells)];
}

// A block is dropped on the pass after the one that brings its age to 60 or more, so a lookup in
// between still saves it.
void CRegionAttrTile::AgeBlocks(float dt) {
    for (int i = 0; i < 64; ++i) {
        if (!m_Blocks[i]) {
            m_Ages[i] = kUnloadedAge;
        } else if (m_Ages[i] < 60.0f) {
            m_Ages[i] += dt;
        } else {
            m_Blocks[i].reset();
            m_Ages[i] = kUnloadedAge;
        }
    }
}
