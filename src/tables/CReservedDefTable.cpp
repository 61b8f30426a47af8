/*
 * Turns the text statements in ReservedDef.bin into typed values, found by a section id and a
 * value id. The constructor maps a record's section name to its id and hands the value text to
 * ParseValues, which resolves the names inside it through GetServerKeyId and stores results with
 * AddValue. Values are kept as raw bytes, so the getters share one lookup and the caller must know
 * which type a pair holds.
 */
#include "tables/CReservedDefTable.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "platform/win32/Crt.h"
#include "tables/CBinTableReader.h"

CReservedDefTable* g_pReservedDefTable = nullptr;

namespace {

// A name's position is its section id, so KEY_LACON_DUN_5F is 0 and KEY_ITEM_PET is 1. Inserting
// or reordering names changes the ids that callers pass in.
constexpr const char* kKeyNames[] = {
    "KEY_LACON_DUN_5F",
    "KEY_ITEM_PET",
    "KEY_GUILDWAR",
    "KEY_GUILDSKILL",
    "KEY_TUTORIAL",
    "KEY_ETC",
    "KEY_BATTLEMODE",
    "KEY_CRAFTSKILL",
    "KEY_CHANGED_ATTITUDE",
    "KEY_INIT_STAT",
    "KEY_INIT_SKILL",
    "KEY_RECALL_RECHARGE",
    "KEY_PET_REBIRTH_COST",
    "KEY_CHECK_AUTO",
    "KEY_CREATE_GUILD",
    "KEY_EXP_RECOVERY",
    "KEY_COMPOSITION_ANCIENT_SKILLSTONE",
};

// Positions are the value ids here, with the same dependence on order; SKEY_TEXRATE_MIN is 4.
constexpr const char* kServerKeyNames[] = {
    "SKEY_QUESTID",
    "SKEY_PORTALNAME",
    "SKEY_REVIVAL_PENALTY_FEED",
    "SKEY_GUILDSKILL_INIT_PRICE",
    "SKEY_TEXRATE_MIN",
    "SKEY_TEXRATE_MAX",
    "SKEY_NPCTEXRATE_MIN",
    "SKEY_NPCTEXRATE_MAX",
    "SKEY_NPCITEM_OPTION_PRICE",
    "SKEY_BOOTY_COMMISSION_RATE",
    "SKEY_BOOTY_COMMISSION_RATE_SERVER",
    "SKEY_CRAFTSKILL_INIT_PRICE",
    "SKEY_LEVEL_MAX_30",
    "SKEY_LEVEL_MAX_50",
    "SKEY_LEVEL_MAX_70",
    "SKEY_LEVEL_MAX_100",
    "SKEY_LEVEL_PET_1",
    "SKEY_LEVEL_PET_2",
    "SKEY_LEVEL_PET_3",
    "SKEY_ITEM_COST",
    "SKEY_ITEM_RETURN_COST",
    "SKEY_GENERAL_COST",
    "SKEY_SPECIES_DANDEKAN",
    "SKEY_SPECIES_NORMAL",
    "SKEY_ASSASSIN_MODE_COOLTIME",
};

// Ignores case and gives -1 for a null, empty or unknown name, which callers test as a negative
// id.
template <size_t N>
int FindName(const char* const (&names)[N], const char* name) {
    if (!name || !name[0]) return -1;
    for (size_t i = 0; i < N; ++i)
        if (win32::CrtStricmp(names[i], name) == 0) return static_cast<int>(i);
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

ReservedValue ReservedValue::Int(int32_t v) {
    ReservedValue r;
    r.type = kInt;
    r.size = 4;
    r.bytes.resize(4);
    std::memcpy(r.bytes.data(), &v, 4);
    return r;
}

ReservedValue ReservedValue::Float(float v) {
    ReservedValue r;
    r.type = kFloat;
    r.size = 4;
    r.bytes.resize(4);
    std::memcpy(r.bytes.data(), &v, 4);
    return r;
}

// The size includes the terminating zero, so "abc" takes 4 bytes and FindValue's pointer can be
// read as a C string.
ReservedValue ReservedValue::String(const std::string& s) {
    ReservedValue r;
    r.type = kString;
    r.size = static_cast<int32_t>(s.size() + 1);
    r.bytes.assign(s.begin(), s.end());
    r.bytes.push_back(0);
    return r;
}

CReservedDefTable::CReservedDefTable(const char* dataFolder) {
    const std::string folder = dataFolder ? dataFolder : "";
    CBinTableReader reader(kRecordSize);
    if (!reader.Load((folder + "\\ReservedDef.bin").c_str())) return;
    for (const auto& rec : reader.Records()) {
        ByteReader r(rec.data(), rec.size());
        r.Skip(kSectionNameOffset);
        const std::string section = r.FixedString(kSectionNameSize);
        const std::string text = r.FixedString(kValueTextSize);
        if (!r.Ok()) continue;
        const int sectionId = GetKeyId(section.c_str());
        if (sectionId < 0) continue;
        // A syntax error does not roll back the section: statements stored before it stay
        // available.
        if (ParseValues(text.c_str(), sectionId) < 0)
            ClientLogOnce("ReservedDef:" + section, "ReservedDef.bin: syntax error in the values of %s",
                          section.c_str());
    }
}

CReservedDefTable::~CReservedDefTable() = default;

int CReservedDefTable::GetKeyId(const char* name) {
    return FindName(kKeyNames, name);
}

int CReservedDefTable::GetServerKeyId(const char* name) {
    return FindName(kServerKeyNames, name);
}

const ReservedValue* CReservedDefTable::FindReservedValue(int sectionId, int valueId) const {
    auto s = m_Sections.find(sectionId);
    if (s == m_Sections.end()) return nullptr;
    auto v = s->second.find(valueId);
    return v == s->second.end() ? nullptr : &v->second;
}

const void* CReservedDefTable::FindValue(int sectionId, int valueId) const {
    const ReservedValue* v = FindReservedValue(sectionId, valueId);
    return v ? v->bytes.data() : nullptr;
}

// A missing value gives -1, the same result as a stored -1; use FindReservedValue where the
// difference matters. The stored type is not checked.
int32_t CReservedDefTable::GetInt(int sectionId, int valueId) const {
    const ReservedValue* v = FindReservedValue(sectionId, valueId);
    if (!v) return -1;
    ByteReader r(v->bytes.data(), v->bytes.size());
    int32_t out = r.I32();
    return out;
}

float CReservedDefTable::GetFloat(int sectionId, int valueId) const {
    const ReservedValue* v = FindReservedValue(sectionId, valueId);
    if (!v) return -1.0f;
    ByteReader r(v->bytes.data(), v->bytes.size());
    return r.F32();
}

// Creates the section on first use. An existing pair keeps its first value and the result is
// false.
bool CReservedDefTable::AddValue(int sectionId, int valueId, ReservedValue value) {
    return m_Sections[sectionId].emplace(valueId, std::move(value)).second;
}

// Parses "NAME = value;" statements and returns how many were stored, or -1 on an error. In
// "SKEY_TEXRATE_MIN = 10;" the '=' turns the collected word into name 4, the digits become Int 10,
// and the ';' stores the pair and resets the state for the next statement.
int CReservedDefTable::ParseValues(const char* text, int sectionId) {
    if (!text) return -1;
    std::string word;
    bool wordEnded = false;  // white space or a comment came after the word
    int name = -1;
    std::optional<ReservedValue> value;
    int count = 0;

    // Stores a finished statement; false when the pair already holds a value.
    auto store = [&]() -> bool {
        // A word still pending here is a string value that no ';' has closed. Without both a name
        // and a value there is nothing to store, which counts as success.
        if (!word.empty() && !value) value = ReservedValue::String(word);
        if (name < 0 || !value) return true;
        bool added = AddValue(sectionId, name, std::move(*value));
        if (added) ++count;
        name = -1;
        value.reset();
        word.clear();
        wordEnded = false;
        return added;
    };
    // Stores a pair that was complete before the bad character, then fails: "SKEY_ITEM_COST = 5 #"
    // keeps the 5 although the result is -1.
    auto syntaxError = [&]() {
        store();
        return -1;
    };

    const size_t len = std::strlen(text);
    for (size_t i = 0; i < len;) {
        const char c = text[i];
        if (IsSpace(c)) {
            if (!word.empty()) wordEnded = true;
            ++i;
            continue;
        }
        // Once a word has ended, only '=', ';' or a comment may follow; otherwise "ab cd" would be
        // joined into "abcd".
        if (wordEnded && c != '=' && c != ';' && c != '/') return syntaxError();
        if (c == '/') {
            if (i + 1 >= len || text[i + 1] != '*') return syntaxError();
            const char* end = std::strstr(text + i + 2, "*/");
            if (!end) return syntaxError();
            i = static_cast<size_t>(end - text) + 2;
            if (!word.empty()) wordEnded = true;
            continue;
        }
        // Digits after the first character belong to the word, as in SKEY_LEVEL_MAX_30; this test
        // must precede the number branch.
        if (IsDigit(c) && !word.empty()) {
            if (value) return syntaxError();
            if (word.size() >= kMaxToken) {
                // Clearing the word keeps store() from saving the truncated text as a string
                // value.
                word.clear();
                return syntaxError();
            }
            word.push_back(c);
            ++i;
            continue;
        }
        if (IsDigit(c) || c == '-') {
            if (value || !word.empty()) return syntaxError();
            const bool negative = c == '-';
            size_t j = i + (negative ? 1 : 0);
            if (negative && (j >= len || !IsDigit(text[j]))) return syntaxError();
            // A dot makes the number a Float and is accepted only without a minus sign: "10" gives
            // Int 10, "1.5" gives Float 1.5.
            bool dot = false;
            while (j < len && (IsDigit(text[j]) || (!negative && text[j] == '.'))) dot |= text[j++] == '.';
            if (j - i > kMaxToken) return syntaxError();
            const std::string number(text + i, j - i);
            value = dot ? ReservedValue::Float(static_cast<float>(std::atof(number.c_str())))
                        : ReservedValue::Int(win32::CrtAtoi(number));
            i = j;
            continue;
        }
        if (IsWordChar(c)) {
            if (word.size() >= kMaxToken) {
                word.clear();  // a cut word is not a value
                return syntaxError();
            }
            word.push_back(c);
            ++i;
            continue;
        }
        if (c == '=') {
            if (word.empty() || name >= 0) return syntaxError();
            name = GetServerKeyId(word.c_str());
            // An unknown name ends the parse; name is -1 at this point, so store() saves nothing
            // for this statement.
            if (name < 0) return syntaxError();
            word.clear();
            wordEnded = false;
            ++i;
            continue;
        }
        if (c == ';') {
            // Without a name there is no pair to save, so a stray ';' fails directly.
            if (name < 0) return -1;
            if (!word.empty()) {
                value = ReservedValue::String(word);
                word.clear();
                wordEnded = false;
            }
            // An empty value such as "SKEY_ITEM_COST = ;" is an error, not an empty string.
            if (!value) return syntaxError();
            // A name repeated within the section stops the parse here, and the statements after it
            // are not read.
            if (!store()) return -1;
            ++i;
            continue;
        }
        return syntaxError();
    }
    // The last statement may omit its ';': "SKEY_QUESTID = 7" is stored here and counted. Empty
    // text reaches this point with nothing pending and returns 0.
    if (!store()) return -1;
    return count;
}
