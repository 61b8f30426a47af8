/*
 * Lays rows of three sound tables out as fixed-size byte records and writes them to disk. The
 * record functions pad or cut each text to its field, so records follow one another without
 * separators. JoinRecords strings them together, and the three file functions store the result in
 * the given folder, which must exist already.
 */
#include "support/SoundTableWriters.h"

#include <cstdio>

#include "core/ByteReader.h"

namespace testsupport::soundtables {

namespace {

// Writes exactly `field` bytes whatever the text's length: "abc" in a 50-byte field becomes 3
// bytes and 47 zeros, and a text of 60 gives its first 50 and no zero.
void Text(ByteWriter& w, const std::string& text, size_t field) {
    const size_t n = text.size() < field ? text.size() : field;
    w.Bytes(text.data(), n);
    w.Zeros(field - n);
}

std::string WriteFile(const std::string& folder, const char* name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

}  // namespace

std::string SkillSoundRecord(const SkillSoundRow& row) {
    ByteWriter w;
    w.U16(row.skillId);
    w.U16(row.phase);
    w.I32(row.variant);
    // Two names of 256 bytes after 8 bytes of numbers make 520.
    Text(w, row.femaleFile, 256);
    Text(w, row.maleFile, 256);
    return w.Str();
}

std::string EtcEffectRecord(const EtcEffectRow& row) {
    ByteWriter w;
    w.I32(row.id);
    Text(w, row.modelFile, 50);
    Text(w, row.effectName, 50);
    Text(w, row.soundFile, 50);
    Text(w, row.shiftMaterial, 50);
    // The id and four texts take 204 bytes, so these two numbers start there.
    w.U32(row.shiftValue1);
    w.U32(row.shiftValue2);
    return w.Str();
}

std::string AmbienceRecord(const AmbienceRow& row) {
    ByteWriter w;
    w.I32(row.id);
    // The record's length follows the number of sounds: four give 4 + 200 + 4 = 208 bytes.
    for (const std::string& sound : row.sounds) Text(w, sound, 50);
    w.I32(row.regionId);
    return w.Str();
}

std::string JoinRecords(const std::vector<std::string>& records, const std::string& tail) {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    return bytes + tail;
}

std::string WriteSkillSoundFile(const std::string& folder, const std::vector<SkillSoundRow>& rows) {
    std::vector<std::string> records;
    for (const SkillSoundRow& row : rows) records.push_back(SkillSoundRecord(row));
    return WriteFile(folder, "SkillSound.bin", JoinRecords(records));
}

std::string WriteEtcEffectFile(const std::string& folder, const std::vector<EtcEffectRow>& rows) {
    std::vector<std::string> records;
    for (const EtcEffectRow& row : rows) records.push_back(EtcEffectRecord(row));
    return WriteFile(folder, "EtcEffect.bin", JoinRecords(records));
}

std::string WriteAmbienceFile(const std::string& folder, const std::vector<AmbienceRow>& rows) {
    std::vector<std::string> records;
    for (const AmbienceRow& row : rows) records.push_back(AmbienceRecord(row));
    return WriteFile(folder, "FarDistanceAmbiSound.bin", JoinRecords(records));
}

}  // namespace testsupport::soundtables
