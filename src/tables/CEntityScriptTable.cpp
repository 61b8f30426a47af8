/*
 * Turns the records of many entity files into script objects and files them by a 32-bit type word,
 * whose upper half is the kind. The constructor loads one group of files, and LoadWorldScripts
 * loads a second group once. LoadFile hands raw records to the matching Add method, which reads
 * fields at fixed byte offsets, drops the record if a read failed, and passes the script to
 * RegisterScript. There the first script of a type wins, so the order of files and records
 * matters. Billboard entries and the add-on building lists sit in maps of their own.
 */
#include "tables/CEntityScriptTable.h"

#include "core/ClientLog.h"
#include "tables/AnimationNameTable.h"
#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"
#include "tables/ScriptKeywords.h"

namespace {

// Selects which load call of CBinTableReader fetches a file; the choice is made per file at the
// call sites below.
enum class Loader { Plain, ModeVariant, Direct, ModeVariantDirect, IfExists };

// Loads one file and feeds its records, in order, to the callback. Nothing reaches the callback
// when the load fails. The callback returns no verdict, so a record it drops does not turn the
// result false.
template <typename Fn>
bool LoadFile(const std::string& path, size_t recordSize, Loader how, Fn&& add) {
    CBinTableReader reader(recordSize);
    // Starts as false, so a Loader value without a case below counts as a failed load.
    bool ok = false;
    switch (how) {
        case Loader::Plain:
            ok = reader.Load(path.c_str());
            break;
        case Loader::ModeVariant:
            ok = reader.LoadModeVariant(path.c_str());
            break;
        case Loader::Direct:
            ok = reader.LoadDirect(path.c_str());
            break;
        case Loader::ModeVariantDirect:
            ok = reader.LoadModeVariantDirect(path.c_str());
            break;
        case Loader::IfExists:
            ok = reader.LoadIfExists(path.c_str());
            break;
    }
    if (!ok) return false;
    for (const auto& rec : reader.Records()) add(rec.data(), rec.size());
    return true;
}

// The first 300 bytes that magic box, craft resource, magic door and siege building records share.
void ReadSharedHead(RecordView& v, EntityScript& s) {
    // The texts are not in numeric order: the one at 108 goes to m_Text4 and the one at 158 to
    // m_Text3. Nothing is checked here; the caller tests v.Ok() after its own reads.
    s.m_Type = v.U32(4);
    s.m_Text1 = v.Text(8, 50);
    s.m_Text2 = v.Text(58, 50);
    s.m_Text4 = v.Text(108, 50);
    s.m_Text3 = v.Text(158, 50);
    s.m_Text5 = v.Text(208, 50);
    s.m_Value1 = v.I32(260);
    s.m_Value2 = v.F32(264);
    s.m_Value3 = v.F32(268);
    s.m_Value4 = v.I32(272);
    s.m_Value5 = v.I32(276);
    s.m_Value6 = v.F32(280);
    s.m_Value7 = v.F32(292);
    s.m_Value8 = v.F32(296);
}

// Values 1 to 5 copied as they are: integers as integers, floats as floats.
void ReadRawValues(RecordView& v, size_t offset, EntityScript& s) {
    // Covers 20 bytes in steps of four: with offset 156 the values come from 156, 160, 164, 168
    // and 172, and the caller's next field can start at 176.
    s.m_Value1 = v.I32(offset);
    s.m_Value2 = v.F32(offset + 4);
    s.m_Value3 = v.F32(offset + 8);
    s.m_Value4 = v.I32(offset + 12);
    s.m_Value5 = v.I32(offset + 16);
}

// Scripts without a model carry a fixed description and collision size instead.
void SetFixedModelless(EntityScript& s, const char* text) {
    // This overwrites m_Text4, so callers that read a text of their own for that purpose keep it
    // in a separate field, such as m_Text4Field of the portal or m_Text104 of the sound script.
    s.m_Text4 = text;
    s.m_Value1 = 0;
    s.m_Value2 = 50.0f;
    s.m_Value3 = 500.0f;
}

std::string Join(const char* folder, const char* name) {
    // A null folder becomes an empty string, because building a std::string from a null pointer is
    // undefined. The name must not be null.
    return std::string(folder ? folder : "") + name;
}

}  // namespace

// The animation name table is created in the initializer list because AddPlayerRecord uses it
// while Player.bin loads. Load results are not used here: a file that fails leaves its scripts
// absent and the following files are still tried.
CEntityScriptTable::CEntityScriptTable(const char* dataFolder)
    : m_AnimationNames(std::make_unique<AnimationNameTable>()) {
    LoadFile(Join(dataFolder, "\\ETC.bin"), 348, Loader::Plain,
             [this](const uint8_t* r, size_t n) { AddEtcRecord(r, n); });
    {
        // Player records own a varying number of animation sub-records, so this file needs a
        // different reader. The block ends the reader's life before the next file loads.
        CBinTableSubRecordReader reader;
        if (reader.LoadWithSubRecords(Join(dataFolder, "\\Player.bin").c_str())) {
            std::vector<TableRecord> animations;
            for (size_t i = 0; i < reader.RecordCount(); ++i) {
                // The vector is reused between players; without the clear, a player would also
                // receive the animations of those before it.
                animations.clear();
                for (size_t k = 0; k < reader.SubRecordCount(i); ++k)
                    animations.push_back(reader.SubRecord(i, k));
                const TableRecord rec = reader.Record(i);
                AddPlayerRecord(rec.data(), rec.size(), animations);
            }
        }
    }
    LoadFile(Join(dataFolder, "\\PetAsItem.bin"), 224, Loader::IfExists,
             [this](const uint8_t* r, size_t n) { AddPetAsItemRecord(r, n); });
    LoadFile(Join(dataFolder, "\\EtcSound.bin"), 192, Loader::Direct,
             [this](const uint8_t* r, size_t n) { AddEtcSoundRecord(r, n); });
    LoadFile(Join(dataFolder, "\\Trigger.bin"), 312, Loader::Direct,
             [this](const uint8_t* r, size_t n) { AddTriggerRecord(r, n); });
    LoadFile(Join(dataFolder, "\\MagicDoor.bin"), 304, Loader::Plain,
             [this](const uint8_t* r, size_t n) { AddMagicDoorRecord(r, n); });
    LoadFile(Join(dataFolder, "\\SiegeBuilding.bin"), 412, Loader::Plain,
             [this](const uint8_t* r, size_t n) { AddSiegeBuildingRecord(r, n); });
    LoadFile(Join(dataFolder, "\\SiegeWeapon.bin"), 224, Loader::Plain,
             [this](const uint8_t* r, size_t n) { AddSiegeWeaponRecord(r, n); });
    LoadFile(Join(dataFolder, "\\BillboardLODData.bin"), 116, Loader::Direct,
             [this](const uint8_t* r, size_t n) { AddBillboardLODRecord(r, n); });
    LoadFile(Join(dataFolder, "\\Trap.bin"), 212, Loader::Plain,
             [this](const uint8_t* r, size_t n) { AddTrapRecord(r, n); });
}

CEntityScriptTable::~CEntityScriptTable() {
    // Left to the compiler, members would be destroyed in reverse order of declaration, the
    // animation names first. Here the scripts go first and the names last.
    m_Scripts.clear();
    m_AddOnBuildings.clear();
    m_BillboardLODs.clear();
    m_AnimationNames.reset();
}

bool CEntityScriptTable::LoadWorldScripts(const char* dataFolder) {
    // The flag is set only after the last file has loaded, so a failed run may be repeated. The
    // repeat starts again at Monster.bin, and types registered by the earlier run keep their first
    // script.
    if (m_WorldScriptsLoaded) return false;
    // Wraps a member function pointer as the callback LoadFile expects. The inner lambda copies
    // this and fn, so it stays valid after the outer one has returned.
    auto add = [this](void (CEntityScriptTable::*fn)(const uint8_t*, size_t)) {
        return [this, fn](const uint8_t* r, size_t n) { (this->*fn)(r, n); };
    };
    if (!LoadFile(Join(dataFolder, "\\Monster.bin"), 744, Loader::ModeVariantDirect,
                  add(&CEntityScriptTable::AddMonsterRecord)))
        return false;
    if (!LoadFile(Join(dataFolder, "\\MagicBox.bin"), 740, Loader::ModeVariant,
                  add(&CEntityScriptTable::AddMagicBoxRecord)))
        return false;
    if (!LoadFile(Join(dataFolder, "\\CraftResource.bin"), 376, Loader::ModeVariant,
                  add(&CEntityScriptTable::AddCraftResourceRecord)))
        return false;
    if (!LoadFile(Join(dataFolder, "\\SiegeNpcGuard.bin"), 376, Loader::ModeVariant,
                  add(&CEntityScriptTable::AddSiegeNpcGuardRecord)))
        return false;
    if (!LoadFile(Join(dataFolder, "\\NPC.bin"), 492, Loader::ModeVariantDirect,
                  add(&CEntityScriptTable::AddNpcRecord)))
        return false;
    if (!LoadFile(Join(dataFolder, "\\Portal.bin"), 160, Loader::ModeVariantDirect,
                  add(&CEntityScriptTable::AddPortalRecord)))
        return false;
    if (!LoadFile(Join(dataFolder, "\\Statue.bin"), 292, Loader::ModeVariantDirect,
                  add(&CEntityScriptTable::AddStatueRecord)))
        return false;
    m_WorldScriptsLoaded = true;
    return true;
}

const EntityScript* CEntityScriptTable::FindScript(uint32_t typeWord) const {
    // The kind picks the inner map, then the full word picks the script: 0x003E0005 >> 16 is 0x3E,
    // so it is sought under kind 62. A missing kind and a missing type both give null.
    auto kind = m_Scripts.find(typeWord >> 16);
    if (kind == m_Scripts.end()) return nullptr;
    auto it = kind->second.find(typeWord);
    return it == kind->second.end() ? nullptr : it->second.get();
}

const CEntityScriptTable::TypeMap* CEntityScriptTable::GetKindScripts(uint32_t kind) const {
    auto it = m_Scripts.find(kind);
    // The table keeps ownership of the returned map, and later registrations of the same kind show
    // up in it. It is not empty, since RegisterScript creates a kind's map only together with its
    // first script.
    return it == m_Scripts.end() ? nullptr : &it->second;
}

const EntityScript* CEntityScriptTable::FindKind62ScriptByValue(int32_t value) const {
    const TypeMap* scripts = GetKindScripts(kPetAsItemKind);
    if (!scripts) return nullptr;
    for (const auto& [type, script] : *scripts) {
        // Scripts are filed by type word and not by class, so a script of kind 62 need not be a
        // PetAsItemScript. The cast gives null for others and they are passed over. Among equal
        // values the lowest type word wins, because the map is ordered.
        auto* pet = dynamic_cast<const PetAsItemScript*>(script.get());
        if (pet && pet->m_PetAbility == value) return script.get();
    }
    return nullptr;
}

bool CEntityScriptTable::GetAddOnBuildingTypes(uint32_t addOnCode, std::vector<uint32_t>& out) const {
    // Cleared before the lookup, so a false result leaves the vector empty instead of holding an
    // earlier answer.
    out.clear();
    auto it = m_AddOnBuildings.find(addOnCode);
    if (it == m_AddOnBuildings.end()) return false;
    out.insert(out.end(), it->second.begin(), it->second.end());
    return true;
}

const BillboardLODEntry* CEntityScriptTable::FindBillboardLOD(std::string_view name) const {
    // The map is keyed by std::string with the default comparison, which cannot search by
    // string_view, so a temporary string is built. The match is exact, including letter case.
    auto it = m_BillboardLODs.find(std::string(name));
    return it == m_BillboardLODs.end() ? nullptr : it->second.get();
}

void CEntityScriptTable::GetBillboardNames(std::vector<std::string>* out) const {
    // The vector must not be null; what it held before is lost.
    out->clear();
    for (const auto& [name, entry] : m_BillboardLODs) out->push_back(name);
}

bool CEntityScriptTable::RegisterScript(uint32_t typeWord, std::unique_ptr<EntityScript> script) {
    // Tested before the map is touched, so a null script does not leave an empty map behind for
    // its kind.
    if (!script) return false;
    TypeMap& scripts = m_Scripts[typeWord >> 16];
    // The script is owned by the parameter, so a refused duplicate is destroyed on return. Callers
    // must not keep pointers into a script unless this returned true.
    if (scripts.count(typeWord)) {
        ClientLogOnce("entity-script-duplicate",
                      "entity scripts: type 0x%08X given twice, the first record is kept", typeWord);
        return false;
    }
    scripts.emplace(typeWord, std::move(script));
    return true;
}

void CEntityScriptTable::AddMonsterRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    // A non-zero leading word leaves the record out. In this layout the type word follows at 4,
    // while files without such a leading word have the type at 0.
    if (v.U32(0) != 0) return;
    auto s = std::make_unique<MonsterScript>();
    s->m_Type = v.U32(4);
    s->m_Text1 = v.Text(8, 50);
    s->m_Text2 = v.Text(58, 50);
    // This two-byte word pushes the next text to 110, where layouts without it have a text at 108.
    s->m_Word108 = v.U16(108);
    s->m_Text4 = v.Text(110, 50);
    s->m_Text6 = v.Text(160, 50);
    // These five values are two bytes apart, at 210 to 218, and are converted to the wider shared
    // fields. ReadRawValues would step by four and read the wrong bytes here.
    s->m_Value1 = v.Widened(210);
    s->m_Value2 = v.ToFloat(212);
    s->m_Value3 = v.ToFloat(214);
    s->m_Value4 = v.Widened(216);
    s->m_Value5 = v.Widened(218);
    // No count is passed, so the extent comes from the destination field. Each array has to fit
    // the gap to the next offset: between 260 and 276 there is room for four 32-bit integers.
    v.Array(220, s->m_Words220);
    v.Array(260, s->m_Ints260);
    v.Array(276, s->m_Bytes276);
    v.Array(280, s->m_Words280);
    v.Array(300, s->m_Bytes300);
    v.Array(312, s->m_Ints312);
    v.Array(336, s->m_Ints336);
    v.Array(396, s->m_Ints396);
    v.Array(456, s->m_Ints456);
    // One test after the last read covers the whole record, so a partly read script is never
    // registered.
    if (!v.Ok()) return;
    // The type is copied out first because the order in which call arguments are evaluated is not
    // fixed: s could already be empty when s->m_Type was read. The other Add methods do the same.
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddMagicBoxRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    if (v.U32(0) != 0) return;
    auto s = std::make_unique<MagicBoxScript>();
    ReadSharedHead(v, *s);
    v.Array(300, s->m_Ints300);
    // A single byte, followed by three unread bytes so that the next integers start at 324, a
    // multiple of four.
    s->m_Byte320 = v.U8(320);
    v.Array(324, s->m_Ints324);
    v.Array(352, s->m_Ints352);
    v.Array(412, s->m_Ints412);
    v.Array(472, s->m_Ints472);
    // The last field: 736 + 4 gives the 740-byte record size that LoadWorldScripts passes for this
    // file.
    s->m_Int736 = v.I32(736);
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddCraftResourceRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    if (v.U32(0) != 0) return;
    auto s = std::make_unique<CraftResourceScript>();
    ReadSharedHead(v, *s);
    // The fields specific to this script start right where the shared 300 bytes end.
    v.Array(300, s->m_Ints300);
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddSiegeNpcGuardRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    if (v.U32(0) != 0) return;
    auto s = std::make_unique<SiegeNpcGuardScript>();
    s->m_Type = v.U32(4);
    s->m_Text1 = v.Text(8, 50);
    s->m_Text2 = v.Text(58, 50);
    // ReadSharedHead does not fit this record: the text at 108 has its own field, and m_Text4
    // comes from 158 instead.
    s->m_Text108 = v.Text(108, 50);
    s->m_Text4 = v.Text(158, 50);
    s->m_Text6 = v.Text(208, 50);
    // Value 1 takes four bytes here, but values 4 and 5 take two each, at 264 and 266. Values 2
    // and 3 are not read and keep what the script object starts with.
    s->m_Value1 = v.I32(260);
    s->m_Value4 = v.Widened(264);
    s->m_Value5 = v.Widened(266);
    v.Array(268, s->m_Words268);
    v.Array(300, s->m_Ints300);
    v.Array(316, s->m_Bytes316);
    v.Array(320, s->m_Words320);
    v.Array(328, s->m_Bytes328);
    v.Array(332, s->m_Ints332);
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddNpcRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    auto s = std::make_unique<NpcScript>();
    // The record opens with the type word itself, so there is no leading word to test.
    s->m_Type = v.U32(0);
    s->m_Text1 = v.Text(4, 50);
    s->m_Text2 = v.Text(54, 50);
    s->m_Text4 = v.Text(104, 50);
    ReadRawValues(v, 156, *s);
    s->m_FunctionCode = v.I32(176);
    s->m_Text180 = v.Text(180, 52);
    s->m_Int232 = v.I32(232);
    s->m_Byte237 = v.U8(237);
    s->m_Byte238 = v.U8(238);
    // The texts are 50 bytes apart: index 0 is at 239 and index 3 at 389, ending at 439 where the
    // next field starts. A longer m_Texts239 would run into m_Text439.
    for (size_t i = 0; i < s->m_Texts239.size(); ++i) s->m_Texts239[i] = v.Text(239 + 50 * i, 50);
    s->m_Text439 = v.Text(439, 53);
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddPortalRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    auto s = std::make_unique<PortalScript>();
    s->m_Type = v.U32(0);
    // Type 0 marks a record to leave out, as there is no separate leading word in this layout.
    if (s->m_Type == 0) return;
    // Kept apart from m_Text4, which SetFixedModelless fills with the fixed description further
    // down.
    s->m_Text4Field = v.Text(4, 50);
    s->m_Text1 = v.Text(54, 50);
    s->m_Text2 = v.Text(104, 50);
    v.Array(154, s->m_ListFlags);
    SetFixedModelless(*s, "This is a portal entity");
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddStatueRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    if (v.U32(0) != 0) return;
    auto s = std::make_unique<StatueScript>();
    s->m_Type = v.U32(4);
    s->m_Text1 = v.Text(8, 50);
    s->m_Text2 = v.Text(58, 50);
    s->m_Word108 = v.U16(108);
    s->m_Text4 = v.Text(110, 50);
    // The layout follows the monster record up to here; this extra word moves the five two-byte
    // values to 162 through 170.
    s->m_Word160 = v.U16(160);
    s->m_Value1 = v.Widened(162);
    s->m_Value2 = v.ToFloat(164);
    s->m_Value3 = v.ToFloat(166);
    s->m_Value4 = v.Widened(168);
    s->m_Value5 = v.Widened(170);
    s->m_Word172 = v.U16(172);
    // The word before ends at 174, and two bytes are left unread so that this integer starts at a
    // multiple of four.
    s->m_Int176 = v.I32(176);
    v.Array(180, s->m_Words180);
    v.Array(212, s->m_Ints212);
    v.Array(228, s->m_Bytes228);
    v.Array(232, s->m_Words232);
    v.Array(252, s->m_Bytes252);
    v.Array(264, s->m_Ints264);
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddEtcRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    // These records use the base script type directly, as their fields all have a place in it.
    auto s = std::make_unique<EntityScript>();
    s->m_Type = v.U32(0);
    if (s->m_Type == 0) return;
    s->m_Text1 = v.Text(4, 50);
    s->m_Text2 = v.Text(54, 50);
    s->m_Text4 = v.Text(104, 50);
    ReadRawValues(v, 156, *s);
    s->m_Text6 = v.Text(176, 50);
    s->m_Value6 = v.F32(228);
    s->m_Text3 = v.Text(232, 50);
    s->m_Text5 = v.Text(282, 50);
    s->m_Value7 = v.F32(332);
    s->m_Value8 = v.F32(336);
    s->m_Value9 = v.I32(340);
    s->m_Value10 = v.I32(344);
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddPlayerRecord(const uint8_t* rec, size_t size,
                                         const std::vector<TableRecord>& animations) {
    RecordView v(rec, size);
    auto s = std::make_unique<PlayerScript>();
    s->m_Type = v.U32(0);
    s->m_ModelCode = v.I32(4);
    s->m_Text1 = v.Text(8, 50);
    s->m_Text2 = v.Text(58, 50);
    s->m_Text4 = v.Text(108, 50);
    ReadRawValues(v, 160, *s);
    s->m_Text6 = v.Text(180, 50);
    // Consecutive 50-byte texts from 230 on: index 1 is read at 280. The field's own length
    // decides how many are read.
    for (size_t i = 0; i < s->m_Texts230.size(); ++i) s->m_Texts230[i] = v.Text(230 + 50 * i, 50);
    if (!v.Ok()) return;
    for (const auto& sub : animations) {
        // Sub-records get their own view, so a bad one is skipped on its own and the player keeps
        // its other animations.
        RecordView a(sub.data(), sub.size());
        auto entry = std::make_unique<AnimationEventRecord>();
        entry->eventKey = a.I32(0);
        const std::string name = a.Text(4, 52);
        entry->value1 = a.I32(56);
        entry->text1 = a.Text(60, 4);
        entry->value2 = a.I32(64);
        entry->text2 = a.Text(68, 52);
        if (!a.Ok()) continue;
        // The file names the animation; the stored entry carries the numeric id that the name
        // table gives for it.
        entry->animationId = m_AnimationNames->FindId(name);
        // A non-owning pointer, taken before the entry is moved away below. After the loop it
        // refers to the last sub-record that was read successfully.
        s->m_LastAnimation = entry.get();
        // Both keys are copied before the call, since the entry they come from is moved in the
        // same argument list.
        const int32_t id = entry->animationId, key = entry->eventKey;
        s->m_Animations.Add(id, key, std::move(entry));
    }
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddPetAsItemRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    auto s = std::make_unique<PetAsItemScript>();
    s->m_Type = v.U32(0);
    if (s->m_Type == 0) return;
    s->m_Text1 = v.Text(4, 50);
    s->m_Text2 = v.Text(54, 50);
    s->m_Text4 = v.Text(104, 50);
    s->m_Value1 = v.I32(156);
    s->m_Value5 = v.I32(164);
    s->m_Int168 = v.I32(168);
    // The ability text is turned into its code on load, and FindKind62ScriptByValue compares
    // against that code.
    s->m_PetAbility = ParseItemPetAbility(v.Text(172, 52));
    // Values 2 and 3 are fixed for these scripts and do not come from the file, whose integers at
    // 156 and 164 fill values 1 and 5.
    s->m_Value2 = 50.0f;
    s->m_Value3 = 150.0f;
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddEtcSoundRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    auto s = std::make_unique<EtcSoundScript>();
    s->m_Type = v.U32(0);
    if (s->m_Type == 0) return;
    s->m_Text1 = v.Text(4, 50);
    s->m_Text2 = v.Text(54, 50);
    s->m_Text104 = v.Text(104, 50);
    // Four bytes per word from 156: the seventh would be at 180 and end at 184, where m_Value7
    // begins.
    for (size_t i = 0; i < s->m_Words156.size(); ++i) s->m_Words156[i] = v.U32(156 + 4 * i);
    s->m_Value7 = v.F32(184);
    s->m_Value8 = v.F32(188);
    SetFixedModelless(*s, "This is a sound entity");
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddTriggerRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    auto s = std::make_unique<TriggerScript>();
    s->m_Type = v.U32(0);
    if (s->m_Type == 0) return;
    s->m_Text1 = v.Text(4, 50);
    s->m_Text2 = v.Text(54, 50);
    // Action and shape are given as words in the file and stored as parsed codes, so users of the
    // script need not compare texts.
    s->m_TriggerAction = ParseTriggerAction(v.Text(104, 50));
    s->m_CaptureShape = ParseCaptureShape(v.Text(154, 50));
    s->m_Text204 = v.Text(204, 50);
    s->m_Text254 = v.Text(254, 50);
    s->m_Int304 = v.I32(304);
    s->m_Int308 = v.I32(308);
    SetFixedModelless(*s, "This is a trigger entity");
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddMagicDoorRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    if (v.U32(0) != 0) return;
    auto s = std::make_unique<MagicDoorScript>();
    ReadSharedHead(v, *s);
    // The one field after the shared head; it ends at 304, the record size given for this file.
    s->m_Int300 = v.I32(300);
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddSiegeBuildingRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    if (v.U32(0) != 0) return;
    auto s = std::make_unique<SiegeBuildingScript>();
    ReadSharedHead(v, *s);
    s->m_Int300 = v.I32(300);
    s->m_BuildingCode = ParseSiegeBuildingType(v.Text(304, 50));
    // Derived from the code parsed on the line before, so the two must stay in this order.
    s->m_BuildingClass = GetSiegeBuildingClass(s->m_BuildingCode);
    s->m_AddOnCode = ParseAddOnType(v.Text(354, 50));
    s->m_Int404 = v.I32(404);
    s->m_Byte408 = v.U8(408);
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    // Builds the list that GetAddOnBuildingTypes returns, in file order. Buildings of other codes,
    // and add-ons with the null code, are not listed but are still registered as scripts.
    if (s->m_BuildingCode == kSiegeBuildingAddOn && s->m_AddOnCode != kNullAddOnType)
        m_AddOnBuildings[s->m_AddOnCode].push_back(type);
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddSiegeWeaponRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    if (v.U32(0) != 0) return;
    auto s = std::make_unique<SiegeWeaponScript>();
    s->m_Type = v.U32(4);
    s->m_Text1 = v.Text(8, 50);
    s->m_Text2 = v.Text(58, 50);
    s->m_Text4 = v.Text(108, 50);
    s->m_Text6 = v.Text(158, 50);
    s->m_Value1 = v.I32(208);
    // Values 4 and 5 are two-byte fields at 212 and 214, right after the four-byte value 1.
    s->m_Value4 = v.Widened(212);
    s->m_Value5 = v.Widened(214);
    s->m_Word216 = v.U16(216);
    v.Array(220, s->m_Words220);
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}

void CEntityScriptTable::AddBillboardLODRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    auto e = std::make_unique<BillboardLODEntry>();
    e->m_Type = v.U32(0);
    e->m_Text1 = v.Text(4, 50);
    e->m_Text2 = v.Text(54, 50);
    v.Array(104, e->m_Values);
    if (!v.Ok()) return;
    std::string name = e->m_Text1;
    // The first text is the key, and emplace keeps the entry already there, so the first record of
    // a name wins. The type word plays no part in the lookup.
    m_BillboardLODs.emplace(std::move(name), std::move(e));
}

void CEntityScriptTable::AddTrapRecord(const uint8_t* rec, size_t size) {
    RecordView v(rec, size);
    if (v.U32(0) != 0) return;
    auto s = std::make_unique<TrapScript>();
    s->m_Type = v.U32(4);
    s->m_Text1 = v.Text(8, 50);
    s->m_Text2 = v.Text(58, 50);
    s->m_Text4 = v.Text(108, 50);
    // The text ends at 158 and the two-byte values follow without a gap, at 158, 160 and 162.
    s->m_Value1 = v.Widened(158);
    s->m_Value2 = v.ToFloat(160);
    s->m_Value3 = v.ToFloat(162);
    v.Array(164, s->m_Words164);
    v.Array(172, s->m_Ints172);
    v.Array(204, s->m_Words204);
    v.Array(208, s->m_Bytes208);
    if (!v.Ok()) return;
    const uint32_t type = s->m_Type;
    RegisterScript(type, std::move(s));
}
