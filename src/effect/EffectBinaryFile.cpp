/*
 * Rebuilds effect templates from a packed binary file read strictly front to back. Each template
 * header gives five item counts, and every item follows as a header, a fixed-size record, its keys
 * and an optional data block. Nothing in the stream marks where an item starts or what kind it is,
 * so the order and size of the reads are the format. Finished items pass to their template, and
 * finished templates to the library. A file that ends early stops the loops but keeps what was
 * already read.
 */
#include "effect/EffectBinaryFile.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "effect/AffectorRecord.h"
#include "effect/EffectFileSource.h"
#include "effect/EffectRecordView.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EmitterRecord.h"
#include "effect/EmitterSystemPartTemplate.h"
#include "effect/InertPartTemplate.h"
#include "effect/PartRecordBase.h"
#include "effect/ParticlePartTemplate.h"
#include "effect/ProgramaticPartTemplate.h"
#include "effect/SoundPartTemplate.h"

namespace {

constexpr size_t kFileHeaderSize = 68;
constexpr size_t kTemplateHeaderSize = 224;
constexpr size_t kItemHeaderSize = 80;

// A count the file cannot hold ends the loop at the end of the file; said once per run.
bool MoreInFile(const EffectFileSource& file, const char* what) {
    if (!file.AtEnd()) return true;
    ClientLogOnce(std::string("effects.file.short.") + what,
                  "effects: the effect file ends before its %s are all read; the rest are dropped", what);
    return false;
}

// Read ahead of the item's record, but its counts and block size are needed only after that
// record.
struct ItemHeader {
    std::string name;
    uint32_t keyCounts[EffectPartTemplate::kTrackCount] = {};
    uint32_t blockSize = 0;
};

ItemHeader ReadItemHeader(EffectFileSource* file) {
    std::array<uint8_t, kItemHeaderSize> buffer;
    file->ReadRecord(buffer.data(), buffer.size());
    const EffectRecordView r(buffer.data(), buffer.size());
    ItemHeader header;
    header.name = r.Text(0);
    // Three counts of four bytes fill offsets 64 to 75, right up to the block size at 76.
    for (int track = 0; track < EffectPartTemplate::kTrackCount; ++track)
        header.keyCounts[track] = r.U32(64 + 4 * static_cast<size_t>(track));
    header.blockSize = r.U32(76);
    return header;
}

// The keys of the three tracks, then the data block.
void ReadKeysAndBlock(EffectFileSource* file, EffectPartTemplate* item, const ItemHeader& header) {
    std::array<uint8_t, EffectPartKey::kRecordSize> buffer;
    for (int track = 0; track < EffectPartTemplate::kTrackCount; ++track) {
        for (uint32_t i = 0; i < header.keyCounts[track] && MoreInFile(*file, "keys"); ++i) {
            EffectPartKey* key = item->AddKey(track);
            file->ReadRecord(buffer.data(), buffer.size());
            EffectPartKey::FromRecord(key, buffer.data());
        }
    }
    if (header.blockSize == 0) return;
    // An oversized block is logged but does not stop the item: ReadBlock is still called with the
    // size from the header.
    if (header.blockSize > file->Remaining())
        ClientLogOnce("effects.file.block",
                      "effects: an effect item's data block runs past the end of the file");
    std::vector<uint8_t> block;
    file->ReadBlock(&block, header.blockSize);
    item->SetDataBlock(std::move(block));
}

// Covers the part that all item kinds share. The caller has already read the item header, because
// what becomes of the name differs by kind; the record must be consumed next, before the keys and
// the block.
template <typename Item, typename Apply>
void ReadItem(EffectFileSource* file, Item* item, size_t recordSize, Apply apply, const ItemHeader& header) {
    std::vector<uint8_t> record(recordSize);
    file->ReadRecord(record.data(), record.size());
    apply(record.data(), item);
    ReadKeysAndBlock(file, item, header);
}

// An item is read completely before the template takes ownership, so items enter in file order.
template <typename Item>
void ReadItems(EffectFileSource* file, EffectTemplate* effect, uint32_t count,
               void (*read)(EffectFileSource*, Item*)) {
    for (uint32_t i = 0; i < count && MoreInFile(*file, "items"); ++i) {
        auto item = std::make_unique<Item>();
        read(file, item.get());
        effect->AddItem(std::move(item));
    }
}

}  // namespace

// Returns 0 when either argument is null, with nothing read. Otherwise the result counts the
// templates the library accepted, which can be fewer than the header states.
int LoadEffectBinaryFile(EffectFileSource* file, EffectTemplateLibrary* library) {
    if (!file || !library) return 0;
    std::array<uint8_t, kFileHeaderSize> header;
    file->ReadRecord(header.data(), header.size());
    const uint32_t count = EffectRecordView(header.data(), header.size()).U32(64);
    int added = 0;
    for (uint32_t i = 0; i < count && MoreInFile(*file, "templates"); ++i) {
        auto effect = std::make_unique<EffectTemplate>();
        ReadEffectTemplate(file, effect.get());
        EffectTypeName name;
        // The name is copied out first because the template is moved away in the same call that
        // needs it.
        effect->GetName(&name);
        // A template the library refuses has still been read to its end, so the stream stands at
        // the next one.
        if (library->Add(name, std::move(effect))) ++added;
    }
    return added;
}

// Fills a template from its header and then reads its items, leaving the stream just after the
// last of them.
void ReadEffectTemplate(EffectFileSource* file, EffectTemplate* effect) {
    if (!file || !effect) return;
    std::array<uint8_t, kTemplateHeaderSize> buffer;
    file->ReadRecord(buffer.data(), buffer.size());
    const EffectRecordView r(buffer.data(), buffer.size());
    effect->SetName(EffectTypeName(r.Text(64)));
    effect->SetHeaderValueA(r.I32(128));
    effect->SetHeaderValueB(r.I32(132));
    // The second name starts at 137, directly after the one-byte flag at 136.
    effect->SetSecondName(EffectTypeName(r.Text(137)));
    effect->SetFlag(r.U8(136));
    // The five counts sit together at 204 to 220, but the items come one kind after another
    // without a tag. Changing the order of these calls would read one kind's bytes as another's.
    ReadItems<ProgramaticPartTemplate>(file, effect, r.U32(204), ReadProgramaticPartTemplate);
    ReadItems<EmitterSystemPartTemplate>(file, effect, r.U32(208), ReadEmitterSystemPartTemplate);
    ReadItems<InertPartTemplate>(file, effect, r.U32(212), ReadInertPartTemplate);
    ReadItems<SoundPartTemplate>(file, effect, r.U32(216), ReadSoundPartTemplate);
    ReadItems<ParticlePartTemplate>(file, effect, r.U32(220), ReadParticlePartTemplate);
    // Runs last, once the items of all five kinds have been added.
    effect->NumberItems();
}

void ReadProgramaticPartTemplate(EffectFileSource* file, ProgramaticPartTemplate* item) {
    if (!file || !item) return;
    const ItemHeader header = ReadItemHeader(file);
    item->m_TypeName = header.name;
    ReadItem(file, item, PartRecordBase::kProgramaticSize, PartRecordBase::ApplyProgramatic, header);
}

// Reads the common item part first, then an eight-byte tail with the emitter and affector counts,
// then the two lists in that order.
void ReadEmitterSystemPartTemplate(EffectFileSource* file, EmitterSystemPartTemplate* item) {
    if (!file || !item) return;
    const ItemHeader header = ReadItemHeader(file);
    item->m_TypeName = header.name;
    ReadItem(file, item, PartRecordBase::kEmitterSystemSize, PartRecordBase::ApplyEmitterSystem, header);
    std::array<uint8_t, 8> tail;
    file->ReadRecord(tail.data(), tail.size());
    const EffectRecordView r(tail.data(), tail.size());
    const uint32_t emitters = r.U32(0);
    const uint32_t affectors = r.U32(4);
    for (uint32_t i = 0; i < emitters && MoreInFile(*file, "emitters"); ++i) {
        // Each record is kept as raw bytes in the item and also applied to its particle system.
        // The bytes are read straight into the stored entry, so the entry has to exist before the
        // read.
        item->GetEmitterRecords().emplace_back();
        uint8_t* record = item->GetEmitterRecords().back().data();
        file->ReadRecord(record, EmitterSystemPartTemplate::kEmitterRecordSize);
        EmitterRecord::ApplyTo(record, &item->GetSystem());
    }
    // Affectors reach the system only after the emitter loop has ended.
    for (uint32_t i = 0; i < affectors && MoreInFile(*file, "affectors"); ++i) {
        item->GetAffectorRecords().emplace_back();
        uint8_t* record = item->GetAffectorRecords().back().data();
        file->ReadRecord(record, EmitterSystemPartTemplate::kAffectorRecordSize);
        AffectorRecord::ApplyTo(record, &item->GetSystem());
    }
}

void ReadInertPartTemplate(EffectFileSource* file, InertPartTemplate* item) {
    if (!file || !item) return;
    const ItemHeader header = ReadItemHeader(file);
    item->m_TypeName = header.name;
    ReadItem(file, item, PartRecordBase::kInertSize, PartRecordBase::ApplyInert, header);
}

void ReadSoundPartTemplate(EffectFileSource* file, SoundPartTemplate* item) {
    if (!file || !item) return;
    const ItemHeader header = ReadItemHeader(file);
    // For this kind the header's name field is the sound's name, not a type name.
    item->SetSoundName(EffectTypeName(header.name));
    ReadItem(file, item, PartRecordBase::kSoundSize, PartRecordBase::ApplySound, header);
}

void ReadParticlePartTemplate(EffectFileSource* file, ParticlePartTemplate* item) {
    if (!file || !item) return;
    const ItemHeader header = ReadItemHeader(file);
    // Only the key counts and block size of the header are used for this kind.
    ReadItem(file, item, PartRecordBase::kParticleSize, PartRecordBase::ApplyParticle, header);
}
