// ZeravEffectFile.ebf through the reader into a library (emitters and affectors made), then every template
// found by name and made into an instance, stepped, stopped and drawn.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "effect/EffectBinaryFile.h"
#include "effect/EffectFileSource.h"
#include "effect/EffectInstance.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/ParticleSystemManager.h"
#include "fixtures/EffectFileWriter.h"
#include "support/FakeEffectClock.h"

namespace {

std::vector<std::string> EffectFileSeeds() {
    fixtures::EbfFile sample = fixtures::SampleEbf();
    const std::string whole = fixtures::WriteEbf(sample);
    fixtures::EbfFile hostile = sample;
    hostile.declaredCount = 0xFFFFFFFFu;
    hostile.templates[0].items[0][0].declaredBlockSize = 0x7FFFFFFFu;
    // A 4 x 2 sheet whose frame interval no division survives, and an emitter colour range no int spans.
    fixtures::EbfFile values = sample;
    fixtures::EbfProgramatic& sheet = values.templates[0].items[0][0].programatic;
    sheet.columns = 4;
    sheet.rows = 2;
    sheet.endFrame = 7;
    sheet.frameInterval = 7e-39f;
    fixtures::EbfEmitter& emitter = values.templates[0].items[1][0].emitters.at(0);
    emitter.colourStart = {INT32_MIN, 0, 0, 255};
    emitter.colourEnd = {63, 0, 0, 255};
    return {whole, whole.substr(0, whole.size() / 2), fixtures::WriteEbf(hostile), fixtures::WriteEbf(values)};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_effect_file, EffectFileSeeds) {
    // Emitter and affector records are made by type name through the manager.
    static ParticleSystemManager* manager = InstallParticleSystemManager(nullptr);
    (void)manager;
    testsupport::FakeEffectTimer timer;
    EffectTemplateLibrary library;
    EffectFileSource file(data, size);
    LoadEffectBinaryFile(&file, &library);
    std::vector<std::string> names;
    library.ListNames(&names);
    EntityEffectList list;
    for (const std::string& name : names) {
        std::unique_ptr<EffectInstance> instance = CreateEffectInstance(library.Find(name.c_str()));
        if (instance) list.AddEffect(instance);
    }
    for (int i = 0; i < 4; ++i) {
        timer.Advance(0.04);
        list.Update();
    }
    list.StopEffects(-1, false);
    list.Render();
    return 0;
}
