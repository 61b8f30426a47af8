/*
 * Loads the crafting tables one after another and looks up the level of a collect grade. Load
 * builds the file paths, logs absent files through NoteMissing and stops at the first table that
 * reports failure. The object becomes the shared instance on construction, so it can be reached
 * before Load has filled anything.
 */
#include "item/CraftSystemMgr.h"

#include <string>

#include "core/ClientLog.h"
#include "platform/win32/Paths.h"
#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

namespace {

// The game reads on without these files; the log says which one was not there.
void NoteMissing(const std::string& path) {
    // The test runs on the path as the table reader translates it, while the log names the path as
    // requested. The path is part of the log key, so each missing table has its own key.
    if (!win32::FileExists(CBinTableReader::TranslatedPath(path.c_str())))
        ClientLogOnce("craft-missing:" + path, "crafting table %s is missing; the table stays empty",
                      path.c_str());
}

}  // namespace

CraftSystemMgr::CraftSystemMgr() {
    s_pInstance = this;
}

CraftSystemMgr::~CraftSystemMgr() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool CraftSystemMgr::Load(const char* dataFolder) {
    // A null folder becomes an empty string, because building a std::string from null is
    // undefined.
    const std::string folder = dataFolder ? dataFolder : "";
    const std::string conversion = folder + "\\data\\ConverstionOptionInfo.bin";
    const std::string decomposition = folder + "\\data\\DecompositionInfo.bin";
    const std::string recipes = folder + "\\data\\itemrecipeinfo.bin";
    const std::string grades = folder + "\\data\\CollectGrade.bin";
    const std::string actions = folder + "\\data\\CraftAction.bin";

    NoteMissing(conversion);
    if (!m_ConversionOptions.Load(conversion.c_str())) return false;
    // This table has no NoteMissing call; its failed read is logged here and ends the load.
    if (!m_Decomposition.Load(decomposition.c_str())) {
        ClientLogOnce(
            "craft-decomposition:" + decomposition,
            "crafting table %s could not be read; recipes, collect grades and craft actions stay empty",
            decomposition.c_str());
        return false;
    }
    NoteMissing(recipes);
    if (!m_Recipes.Load(recipes.c_str())) return false;
    NoteMissing(grades);
    if (!LoadCollectGrades(grades.c_str())) return false;
    NoteMissing(actions);
    return m_CraftActions.Load(actions.c_str());
}

bool CraftSystemMgr::LoadCollectGrades(const char* path) {
    CBinTableReader reader(kCollectGradeRecordSize);
    // A missing, empty or cut file leaves the map empty and still counts as loaded.
    if (!reader.Load(path)) return true;
    // A record holds the grade at offset 0 and its level at offset 4. The map keeps the first
    // record of a repeated grade: (3, 20) followed by (3, 30) leaves 20.
    for (const TableRecord rec : reader.Records()) {
        RecordView v(rec.data(), rec.size());
        m_CollectGrades.emplace(v.I32(0), v.I32(4));
    }
    return true;
}

int32_t CraftSystemMgr::GetCollectGradeLevel(int32_t grade) const {
    // lower_bound may stop at a higher grade, so the key is compared as well: with grades 1 and 4
    // stored, a search for 3 lands on 4 and returns -1.
    auto it = m_CollectGrades.lower_bound(grade);
    return it != m_CollectGrades.end() && it->first == grade ? it->second : -1;
}
