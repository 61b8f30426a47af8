/*
 * Reads two binary tables of fixed-size records into memory and answers lookups by model file name
 * or by region. Loading goes through LoadEtcEffectTables, which empties the single shared instance
 * first, so pointers returned by earlier lookups must not be kept across a load.
 */
#include "skill/EtcEffectTables.h"

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "platform/win32/Paths.h"
#include "tables/CBinTableReader.h"

namespace {

// Width of each text field, which must agree with the record sizes: 4 + 4 * 50 + 2 * 4 = 212 bytes
// for an effect and 4 + 4 * 50 + 4 = 208 for an ambience.
constexpr size_t kNameField = 50;

}  // namespace

// The two results are ignored on purpose of independence: a failure in one file does not keep the
// other from loading.
void EtcEffectTables::Load(const std::string& folder) {
    LoadEtcEffects((folder + "\\EtcEffect.bin").c_str());
    LoadAmbience((folder + "\\FarDistanceAmbiSound.bin").c_str());
}

bool EtcEffectTables::LoadEtcEffects(const char* path) {
    CBinTableReader reader(kEtcEffectRecordSize);
    // A short last record fails the read; then none of the file is used.
    if (!reader.LoadDirect(path)) {
        // Only a missing file is logged; one that exists but cannot be read just returns false.
        if (path && !win32::FileExists(path))
            ClientLogOnce("etc-effect-missing", "EtcEffect.bin not found (%s): no model gets an extra effect",
                          path);
        return false;
    }
    for (TableRecord record : reader.Records()) {
        ByteReader in(record.data(), record.size());
        EtcEffectRecord r;
        r.id = in.I32();
        r.modelFile = in.FixedString(kNameField);
        r.effectName = in.FixedString(kNameField);
        r.soundFile = in.FixedString(kNameField);
        r.shiftMaterial = in.FixedString(kNameField);
        r.shiftValue1 = in.U32();
        r.shiftValue2 = in.U32();
        if (!in.Ok()) continue;
        // emplace leaves an existing key alone, so the first record for a model file wins. The key
        // is copied from r before r is moved into the value, because a pair builds its first
        // member first.
        m_Models.emplace(r.modelFile, std::move(r));
    }
    return true;
}

bool EtcEffectTables::LoadAmbience(const char* path) {
    CBinTableReader reader(kAmbienceRecordSize);
    if (!reader.LoadDirect(path)) return false;
    for (TableRecord record : reader.Records()) {
        ByteReader in(record.data(), record.size());
        AmbienceRecord r;
        r.id = in.I32();
        // File order is slot order, and SoundSlotFor relies on it when it picks an index.
        for (std::string& sound : r.sounds) sound = in.FixedString(kNameField);
        r.regionId = in.I32();
        if (!in.Ok()) continue;
        if (r.regionId == 0)
            m_CommonAmbience.push_back(std::move(r));
        else
            m_RegionAmbience[r.regionId].push_back(std::move(r));
    }
    return true;
}

void EtcEffectTables::Clear() {
    m_Models.clear();
    m_CommonAmbience.clear();
    m_RegionAmbience.clear();
}

const EtcEffectRecord* EtcEffectTables::FindByModel(const std::string& modelFile) const {
    auto it = m_Models.find(modelFile);
    return it == m_Models.end() ? nullptr : &it->second;
}

// Region 0 always has a list, even an empty one. A region without records gives null and does not
// fall back to the common list.
const std::vector<AmbienceRecord>* EtcEffectTables::AmbienceList(int32_t regionId) const {
    if (regionId == 0) return &m_CommonAmbience;
    auto it = m_RegionAmbience.find(regionId);
    return it == m_RegionAmbience.end() ? nullptr : &it->second;
}

int EtcEffectTables::GetAmbienceCount(int32_t regionId) const {
    const std::vector<AmbienceRecord>* list = AmbienceList(regionId);
    return list ? static_cast<int>(list->size()) : 0;
}

const AmbienceRecord* EtcEffectTables::GetAmbience(int index, int32_t regionId) const {
    const std::vector<AmbienceRecord>* list = AmbienceList(regionId);
    // Covers an unknown region and an index outside the list, so callers get null instead of a bad
    // reference.
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return nullptr;
    return &(*list)[static_cast<size_t>(index)];
}

EtcEffectTables& GetEtcEffectTables() {
    static EtcEffectTables tables;
    return tables;
}

void LoadEtcEffectTables(const char* folder) {
    EtcEffectTables& tables = GetEtcEffectTables();
    tables.Clear();
    if (folder) tables.Load(folder);
}
