#pragma once
// The crafting data tables: option conversion, decomposition, item recipes, collect grades and craft
// actions. Every table exists from construction on, empty until its file is read, so a reader never
// meets a missing table, whatever the load did.
#include <cstdint>
#include <map>

#include "tables/CConversionOptionInfoTable.h"
#include "tables/CCraftActionTable.h"
#include "tables/CDecompositionTable.h"
#include "tables/CItemRecipeInfoTable.h"

class CraftSystemMgr {
public:
    static constexpr size_t kCollectGradeRecordSize = 8;

    CraftSystemMgr();
    virtual ~CraftSystemMgr();
    CraftSystemMgr(const CraftSystemMgr&) = delete;
    CraftSystemMgr& operator=(const CraftSystemMgr&) = delete;

    static CraftSystemMgr* GetInstance() { return s_pInstance; }

    // Reads "\data\..." under the folder in table order; false at the first table that fails (only the
    // decomposition table can), and the tables after it stay empty. Called once.
    bool Load(const char* dataFolder);

    // The collecting level a grade requires; -1 for a grade the table lacks (no requirement).
    int32_t GetCollectGradeLevel(int32_t grade) const;
    // The rank a craft grade stands for: the collecting level it requires, -1 when absent.
    int32_t GetGradeRank(int32_t grade) const { return GetCollectGradeLevel(grade); }

    const CConversionOptionInfoTable::Record* FindConversionOption(int32_t key) const {
        return m_ConversionOptions.Find(key);
    }
    const DecompositionInfoRecord* FindDecomposition(int32_t itemType) const {
        return m_Decomposition.Find(itemType);
    }
    const ItemRecipeInfoRecord* FindRecipeInfo(int32_t recipeType) const {
        return m_Recipes.Find(recipeType);
    }
    // key = group x 256 + action number (CCraftActionTable::MakeKey).
    const CraftActionRecord* FindCraftAction(int32_t key) const { return m_CraftActions.Find(key); }

    const CConversionOptionInfoTable& GetConversionOptions() const { return m_ConversionOptions; }
    const CDecompositionTable& GetDecomposition() const { return m_Decomposition; }
    const CItemRecipeInfoTable& GetRecipes() const { return m_Recipes; }
    const std::map<int32_t, int32_t>& GetCollectGrades() const { return m_CollectGrades; }
    const CCraftActionTable& GetCraftActions() const { return m_CraftActions; }

private:
    bool LoadCollectGrades(const char* path);

    inline static CraftSystemMgr* s_pInstance = nullptr;

    CConversionOptionInfoTable m_ConversionOptions;
    CDecompositionTable m_Decomposition;
    CItemRecipeInfoTable m_Recipes;
    std::map<int32_t, int32_t> m_CollectGrades;
    CCraftActionTable m_CraftActions;
};

using CraftSystem = CraftSystemMgr;
