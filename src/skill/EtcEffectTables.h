#pragma once
// The ETC effect tables: EtcEffect.bin (model file name -> extra effect and texture shift) and
// FarDistanceAmbiSound.bin (far ambience sounds by region and time of day), read by one loader at
// effect-system start-up and kept for the process.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct EtcEffectRecord {
    int32_t id = 0;
    std::string modelFile;
    std::string effectName;
    std::string soundFile;
    std::string shiftMaterial;
    uint32_t shiftValue1 = 0;
    uint32_t shiftValue2 = 0;
};

struct AmbienceRecord {
    int32_t id = 0;
    // By day fraction: [0] night (below 0.25 or from 0.833), [1] morning, [2] noon, [3] evening.
    std::string sounds[4];
    int32_t regionId = 0;
};

class EtcEffectTables {
public:
    static constexpr size_t kEtcEffectRecordSize = 212;
    static constexpr size_t kAmbienceRecordSize = 208;

    // Reads folder + "\EtcEffect.bin" and folder + "\FarDistanceAmbiSound.bin". A file that is
    // missing or ends inside a record adds nothing.
    void Load(const std::string& folder);
    bool LoadEtcEffects(const char* path);
    bool LoadAmbience(const char* path);
    void Clear();

    const EtcEffectRecord* FindByModel(const std::string& modelFile) const;
    // Region 0 is the common list.
    int GetAmbienceCount(int32_t regionId) const;
    const AmbienceRecord* GetAmbience(int index, int32_t regionId) const;
    size_t GetEtcEffectCount() const { return m_Models.size(); }

private:
    const std::vector<AmbienceRecord>* AmbienceList(int32_t regionId) const;

    std::map<std::string, EtcEffectRecord> m_Models;
    std::vector<AmbienceRecord> m_CommonAmbience;
    std::map<int32_t, std::vector<AmbienceRecord>> m_RegionAmbience;
};

// The process's tables; empty until LoadEtcEffectTables.
EtcEffectTables& GetEtcEffectTables();
void LoadEtcEffectTables(const char* folder);
