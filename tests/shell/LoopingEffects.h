#pragma once
// The wiring tests' effects: one looping template, "fx_loop", in the client's own effect library, and a
// game-effect table whose entries all play it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect/EffectPartTemplate.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EffectTypeName.h"
#include "effect/SoundPartTemplate.h"
#include "fixtures/GameEffectFileWriter.h"
#include "platform/win32/Paths.h"
#include "skill/GameEffectTable.h"
#include "support/TempDir.h"

namespace testsupport {

struct LoopingEffectEntry {
    uint32_t id;
    int32_t owner;
    std::string type;
    std::string subtype;
};

// Null when the client has no effect library.
inline std::unique_ptr<GameEffectTable> MakeLoopingEffectTable(
    TempDir& dir, const std::vector<LoopingEffectEntry>& entries) {
    EffectTemplateLibrary* library = EffectTemplateLibrary::GetInstance();
    if (!library) return nullptr;
    auto effect = std::make_unique<EffectTemplate>();
    auto sound = std::make_unique<SoundPartTemplate>();
    sound->AddKey(EffectPartTemplate::kLoopTrack)->m_Duration = 1.0f;
    effect->AddItem(std::move(sound));
    effect->NumberItems();
    library->Add(EffectTypeName("fx_loop"), std::move(effect));
    std::vector<fixtures::GameEffectFileRecord> records;
    for (const LoopingEffectEntry& entry : entries) {
        fixtures::GameEffectFileRecord r;
        r.effectId = entry.id;
        r.owner = entry.owner;
        r.type = entry.type;
        r.subtype = entry.subtype;
        r.effectName = "fx_loop";
        records.push_back(r);
    }
    dir.Write("data/GameEffect.bin", fixtures::WriteGameEffectFile(records));
    win32::FlushPathIndex();
    return std::make_unique<GameEffectTable>(dir.Join("data"));
}

}  // namespace testsupport
