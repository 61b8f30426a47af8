// ZeravProgEffectFile.pef through the reader into a name map.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "effect/EffectFileSource.h"
#include "effect/ProgEffectDefinition.h"
#include "fixtures/EffectFileWriter.h"

namespace {

// Builds effect files of two records, cuts one to at most 300 bytes, then loads arbitrary bytes
// into a fresh map and reads the strings of each loaded entry.
std::vector<std::string> ProgEffectSeeds() {
    fixtures::PefRecord trail;
    trail.name = "trail";
    trail.firstBone = "Bip01 R Hand";
    trail.texture = std::string(64, 't');
    fixtures::PefRecord other = trail;
    other.name = "other";
    const std::string two = fixtures::WritePef({trail, other});
    return {two, two.substr(0, 300), fixtures::WritePef({trail}, 0xFFFFFFFFu)};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_prog_effect_file, ProgEffectSeeds) {
    EffectFileSource file(data, size);
    ProgEffectMap map;
    LoadProgramaticEffectFile(&file, &map);
    // Taking both sizes touches every entry, which relies on the loader never storing a null
    // definition.
    for (const auto& entry : map) (void)(entry.second->m_TextureName.size() + entry.second->m_FirstBone.size());
    return 0;
}
