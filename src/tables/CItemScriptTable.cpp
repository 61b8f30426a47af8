/*
 * Builds the item script index by walking the list of item files once, in the constructor. Each
 * raw record is converted to a script, handed to AddScript for ownership and indexed by type; some
 * files also feed a side index or a list of raw recipe records. The reward and mall files are kept
 * as undecoded bytes. The money script is added last, and lookups then work on plain pointers into
 * the owned scripts.
 */
#include "tables/CItemScriptTable.h"

#include <algorithm>
#include <string>

#include "core/ClientLog.h"
#include "tables/CBinTableReader.h"

namespace {

constexpr size_t kNameCompareBytes = 50;

// Maps a recipe item's kind to its slot in m_RecipeLists, or -1 if its record is not kept. The
// slots must agree with GetRecipeList: kind 175 goes to slot 3, which is read back as category 10.
int RecipeCategoryIndex(int32_t kind) {
    switch (kind) {
        case 168:
            return 0;
        case 169:
            return 1;
        case 170:
            return 2;
        case 175:
            return 3;
        default:
            return -1;
    }
}

void ReadWholeRecords(const std::string& path, size_t recordSize, ItemRecordList& out) {
    CBinTableReader reader(recordSize);
    if (!reader.ReadFile(path.c_str(), -1)) return;
    // The bytes are copied because the reader is destroyed on return. If reading fails, the list
    // is left as it was.
    for (const auto& rec : reader.Records()) out.emplace_back(rec.data(), rec.data() + rec.size());
}

}  // namespace

CItemScriptTable::CItemScriptTable(const char* dataFolder) {
    const std::string folder = dataFolder ? dataFolder : "";
    for (const ItemFileInfo& info : kItemFiles) {
        // No separator is put between the two parts, so the file name has to bring its own. A null
        // folder counts as an empty one.
        const std::string path = folder + info.name;
        CBinTableReader reader(info.recordSize);
        const bool modeVariant =
            info.file == ItemFile::Weapon || info.file == ItemFile::Armor || info.file == ItemFile::Shield;
        const bool ok =
            modeVariant ? reader.LoadModeVariant(path.c_str()) : reader.ReadFile(path.c_str(), -1);
        // A file that ends inside a record is reported by the reader and contributes nothing.
        if (ok)
            for (const auto& rec : reader.Records()) AddItemRecord(info.file, rec.data(), rec.size());
        // This lookup sees only the scripts loaded up to this point, so a later file that gives
        // the same type again does not change the stored value. It is 0 when the type is absent.
        if (info.file == ItemFile::Weapon) {
            const CItemScript* weapon = FindScript(kWeaponAttr15Type);
            m_WeaponAttr15 = weapon ? weapon->GetAttribute(15) : 0;
        }
        // The two raw-record files sit between recipes and sockets in the loading order.
        if (info.file == ItemFile::Recipe) {
            ReadWholeRecords(folder + "\\RewardItem.bin", kRewardItemRecordSize, m_RewardItems);
            ReadWholeRecords(folder + "\\ItemMall.bin", kMallItemRecordSize, m_MallItems);
        }
    }
    // Runs after all files so that the built-in money script replaces any file record of the same
    // type.
    AddMoneyScript();
}

CItemScriptTable::~CItemScriptTable() {
    // The indexes hold plain pointers into m_Owned, so they are emptied first and the scripts are
    // destroyed last.
    m_Scripts.clear();
    m_ResetScriptsByKind.clear();
    m_FishScripts.clear();
    m_EtcKind108Scripts.clear();
    m_CostumeKind117Scripts.clear();
    for (auto& list : m_RecipeLists) list.clear();
    m_RewardItems.clear();
    m_MallItems.clear();
    m_Owned.clear();
}

const CItemScript* CItemScriptTable::FindScript(uint32_t type) const {
    // The same cast as in AddScript. Types from 0x80000000 up become negative keys and sort before
    // the others, so both places must convert alike.
    auto it = m_Scripts.find(static_cast<int32_t>(type));
    return it == m_Scripts.end() ? nullptr : it->second;
}

const CItemScript* CItemScriptTable::FindScriptByName(std::string_view name) const {
    // A bounded comparison: both sides are cut at their first zero and at 50 bytes.
    auto bounded = [](std::string_view s) {
        s = s.substr(0, std::min(s.size(), kNameCompareBytes));
        // find returns npos when there is no zero byte, and min turns that into the full length.
        return s.substr(0, std::min(s.size(), s.find('\0')));
    };
    const std::string_view wanted = bounded(name);
    // A linear scan over all scripts, since names have no index. An empty name matches the first
    // script that has no name.
    for (const auto& [type, script] : m_Scripts)
        if (bounded(script->m_Name) == wanted) return script;
    return nullptr;
}

const ItemRecordList* CItemScriptTable::GetRecipeList(int32_t category) const {
    switch (category) {
        case 1:
            return &m_RecipeLists[0];
        case 2:
            return &m_RecipeLists[1];
        case 3:
            return &m_RecipeLists[2];
        case 10:
            return &m_RecipeLists[3];
        default:
            return nullptr;
    }
}

void CItemScriptTable::AddItemRecord(ItemFile file, const uint8_t* record, size_t size) {
    std::unique_ptr<CItemScript> script = ConvertItemRecord(file, record, size);
    // A record that converts to no script is skipped here, because AddScript dereferences its
    // pointer without a test.
    if (script) AddScript(file, std::move(script), record, size);
}

void CItemScriptTable::AddScript(ItemFile file, std::unique_ptr<CItemScript> script, const uint8_t* record,
                                 size_t size) {
    const CItemScript* s = script.get();
    const int32_t key = static_cast<int32_t>(s->m_Type);
    // Ownership is taken before indexing, and s was read before the move emptied script.
    m_Owned.push_back(std::move(script));
    auto [it, inserted] = m_Scripts.emplace(key, s);
    if (!inserted) {
        ClientLogOnce("item-script-duplicate",
                      "item scripts: type 0x%08X given twice (%s); the later record is used",
                      static_cast<uint32_t>(key), GetItemFileInfo(file).name);
        // The replaced script stays alive in m_Owned, so pointers to it already held by other
        // indexes remain valid.
        it->second = s;
    }
    const int32_t kind = s->GetAttribute(kItemAttrKind);
    switch (file) {
        case ItemFile::Etc:
            if (kind == 108) m_EtcKind108Scripts.emplace(key, s);
            break;
        case ItemFile::Reset:
            // Reset scripts are gathered in a list per kind, so a type given twice appears twice
            // here, although m_Scripts holds just the later one.
            m_ResetScriptsByKind[kind].push_back(s);
            break;
        case ItemFile::Fish:
            // emplace keeps the first script of a type, as it does for the kind 108 and kind 117
            // maps, whereas m_Scripts moves on to the latest.
            m_FishScripts.emplace(key, s);
            break;
        case ItemFile::Costume:
            if (kind == 117) m_CostumeKind117Scripts.emplace(key, s);
            break;
        case ItemFile::Recipe:
            // A script can be added without raw bytes by passing a null record; it is then indexed
            // but gets no recipe entry. With bytes, a kind 170 record goes to slot 2, which
            // category 3 returns, cut to 684 bytes if longer.
            if (int index = RecipeCategoryIndex(kind); index >= 0 && record)
                m_RecipeLists[index].emplace_back(record, record + std::min(size, kRecipeRecordSize));
            break;
        default:
            break;
    }
}

void CItemScriptTable::AddMoneyScript() {
    auto money = std::make_unique<CItemScript>();
    money->m_Type = kMoneyType;
    money->m_CodeName = "Money";
    money->m_Name = "Money";
    money->m_Attributes.Set(kItemAttrKind, 0);
    money->m_Code = 0xB0000;
    money->m_Sound1 = "money_drop.wav";
    money->m_Sound2 = "money_drop.wav";
    const CItemScript* s = money.get();
    m_Owned.push_back(std::move(money));
    // Assignment through operator[] overwrites an existing entry, unlike emplace. This path
    // bypasses AddScript, so it logs no duplicate and fills no side index.
    m_Scripts[static_cast<int32_t>(kMoneyType)] = s;
}
