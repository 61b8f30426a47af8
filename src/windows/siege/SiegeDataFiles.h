#pragma once
// The siege data files: building layouts and the castle-binder file (.bei), point lists (.prl),
// building trees (.sbi), NPC positions (.sni) and the two fixed-record tables of the data folder.
// Every reader stops at the last whole record, whatever count the file starts with.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "windows/siege/SiegeRecords.h"

// The whole file through the packed-file layer; false when it cannot be opened.
bool ReadSiegeFile(const std::string& path, std::vector<uint8_t>* out);

constexpr size_t kSiegePlacementSize = 44;
constexpr size_t kSiegeTreeEntrySize = 208;
constexpr size_t kSiegeNpcPositionSize = 28;

// The bodies of the files; `name` only labels the log lines.
std::vector<SiegePlacement> ParseSiegePlacements(const uint8_t* data, size_t size, const std::string& name);
std::map<uint32_t, std::vector<D3DXVECTOR3>> ParseSiegePointLists(const uint8_t* data, size_t size,
                                                                  const std::string& name);
std::vector<std::pair<uint32_t, std::vector<SiegeBuildingTreeEntry>>> ParseSiegeBuildingTrees(
    const uint8_t* data, size_t size, const std::string& name);
std::vector<SiegeNpcPositionRecord> ParseSiegeNpcPositions(const uint8_t* data, size_t size,
                                                           const std::string& name);

// The building-tree table: one table per castle type 0-4, by building type word.
struct SiegeTreeNode {
    uint32_t value = 0;
    std::vector<uint32_t> prerequisites;
};
constexpr uint32_t kSiegeTreeCastleTypes = 5;
// False (and nothing taken) for a castle type of 5 or more.
bool AddSiegeBuildingTreeRecord(uint32_t castleType, uint32_t typeWord, uint32_t prerequisite,
                                uint32_t value);
// Appends "\SiegeBuildingTree.bin"; a record of a castle type of 5 or more ends the load (false).
bool LoadSiegeBuildingTreeTable(const char* dataFolder);
// The 16-byte records of the table file, in file order; false at the first refused record.
bool AddSiegeBuildingTreeRecords(const uint8_t* data, size_t size);
void GetSiegeTreeBuildingIds(uint32_t castleType, std::vector<uint32_t>* out);
const SiegeTreeNode* FindSiegeTreeNode(uint32_t castleType, uint32_t typeWord);
void ClearSiegeBuildingTreeTable();

// The castle table ("\SiegeCastle.bin"): records of kind 0 by castle index; stored only.
struct SiegeCastleTableRecord {
    uint32_t kind = 0;
    uint32_t castleIndex = 0;
    uint32_t values[2] = {};
};
constexpr uint32_t kSiegeCastleTableSize = 256;
bool LoadSiegeCastleTable(const char* dataFolder);
void AddSiegeCastleTableRecords(const uint8_t* data, size_t size);
const SiegeCastleTableRecord* FindSiegeCastleTableRecord(uint32_t castleIndex);
void ClearSiegeCastleTable();
