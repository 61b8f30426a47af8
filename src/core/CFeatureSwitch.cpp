/*
 * Answers whether a numbered feature is on for the selected version key, and keeps a small store
 * of named values beside that. The constructor expands a compact table of bit masks into one
 * feature table per version key; choosing a key publishes a pointer to its table, which lookups
 * read without taking the lock. A key without a table turns every feature off. Named values are
 * accepted only under a registered name and are written once: a later write is ignored until the
 * values are cleared.
 */
#include "core/CFeatureSwitch.h"

#include <cstring>

const char* const CFeatureSwitch::kVersionKeys[kVersionCount] = {
    "ZV_0.0.0.0", "ZV_1.0.0.0", "ZV_1.1.0.0", "ZV_9.9.9.9", "ZV_9.0.0.0", "ZV_2.0.0.0",
    "ZV_2.1.0.0", "ZV_8.0.0.0", "ZV_8.8.8.8", "ZV_3.0.0.0", "ZV_3.1.0.0", "ZV_7.0.0.0",
    "ZV_7.7.7.7", "ZV_4.0.0.0", "ZV_4.1.0.0", "ZV_6.6.6.6",
};

namespace {

enum : int {
    K10 = 1,
    K11 = 2,
    K9999 = 3,
    K90 = 4,
    K20 = 5,
    K21 = 6,
    K80 = 7,
    K88 = 8,
    K30 = 9,
    K31 = 10,
    K70 = 11,
    K77 = 12,
    K40 = 13,
    K41 = 14,
    K66 = 15,
};

using Mask = uint16_t;
constexpr Mask kAll = 0xFFFE;  // every key but index 0

// Sets one bit per listed key: Only({K10, K11}) is 0x0006.
constexpr Mask Only(std::initializer_list<int> keys) {
    Mask m = 0;
    for (int k : keys) m = static_cast<Mask>(m | (1u << k));
    return m;
}
// Starts from kAll, so bit 0 stays clear: Except({K10, K11, K90}) is 0xFFFE without 0x0016, which
// is 0xFFE8.
constexpr Mask Except(std::initializer_list<int> keys) {
    return static_cast<Mask>(kAll & ~Only(keys));
}

// A key in entered gets an entry for each feature, 1 when it is also in on and 0 otherwise; a key
// outside entered gets no entry. IsEnabled answers false for both a 0 and a missing entry.
struct FeatureRow {
    std::initializer_list<uint32_t> features;
    Mask on;
    Mask entered = kAll;
};

// Features 59, 139 and 165 are never entered.
const FeatureRow kRows[] = {
    {{0, 9, 31}, Except({K10, K11, K90})},
    {{1,  4,  5,   8,   10,  12,  13,  15,  16,  17,  18,  20,  21,  22,  24,  25,  26,  30,  32,  34,
      35, 36, 37,  39,  40,  42,  43,  44,  45,  47,  49,  50,  51,  53,  55,  56,  57,  58,  61,  62,
      63, 67, 69,  71,  72,  73,  77,  79,  80,  81,  82,  84,  85,  86,  90,  92,  93,  94,  95,  96,
      98, 99, 102, 105, 107, 108, 112, 113, 117, 118, 119, 120, 121, 124, 129, 130, 145, 150, 153, 157},
     kAll},
    {{2, 14, 41, 64, 110}, Except({K10, K90})},
    {{3, 19, 23, 52, 65, 68, 87, 97, 101, 123, 152, 161}, 0},
    {{6, 147, 149, 160, 173, 174, 192, 193, 196, 197, 198}, Only({K10, K11, K90, K9999})},
    {{7, 179, 194}, Only({K11, K9999})},
    {{11, 33}, Except({K10})},
    {{27, 131, 148, 155}, Except({K40, K41})},
    {{28}, Except({K11})},
    {{29}, Only({K40, K41, K90, K9999})},
    {{38}, Except({K11, K9999})},
    {{46, 134, 136, 137, 142, 143, 144, 166}, Only({K10, K11, K66, K90, K9999})},
    {{184, 185}, Only({K10, K11, K66, K90, K9999}), Only({K10, K11, K66, K90, K9999})},
    {{48}, Except({K10, K11})},
    {{54, 135, 156}, Except({K10, K11, K66, K90, K9999})},
    {{60, 75, 76, 91, 138}, Except({K20, K21, K40, K41, K80, K88})},
    {{66, 70, 83, 88, 111, 114, 115, 116, 128, 132, 133}, Only({K20, K21, K40, K41, K80, K88})},
    {{74, 167}, Except({K40, K41, K66})},
    {{78, 103}, Except({K11, K66, K9999})},
    {{89, 169, 195}, Only({K11, K66, K9999})},
    {{100, 164}, Only({K30, K31, K40, K41, K70, K77})},
    {{104, 140}, Only({K30, K31, K70, K77})},
    {{106}, Only({K66, K70, K77, K80, K88, K9999})},
    {{109, 146, 159, 170, 177, 178, 180}, Except({K30, K31, K40, K41, K66, K70, K77})},
    {{122, 126, 154, 162}, Except({K30, K31, K70, K77})},
    {{125, 151}, Only({K30, K31, K66, K70, K77, K9999})},
    {{127, 182, 186}, Only({K20, K21, K80, K88})},
    {{141, 158, 191}, Only({K66, K9999})},
    {{163}, Only({K40, K41, K66})},
    {{168}, Except({K66})},
    {{171, 172}, Only({K70, K77, K9999})},
    {{175}, Except({K70, K77})},
    {{176, 183, 188, 189, 190}, Only({K40, K41})},
    {{181}, Only({K9999})},
    {{187}, Except({K30, K31, K40, K41, K70, K77})},
    {{199}, Only({K90, K9999})},
};

// Tables are built in this order; index 0 never gets one.
const int kTableOrder[] = {K66, K10, K11, K9999, K90, K20, K21, K80, K88, K30, K31, K70, K77, K40, K41};

}  // namespace

CFeatureSwitch::CFeatureSwitch() {
    BuildVersionTables();
    // Index 0 has no table at this point, so all features read as off until a key with a table is
    // selected.
    SetVersionKey(kVersionKeys[0]);
    ResetValueNames();
}

CFeatureSwitch::~CFeatureSwitch() {
    ClearValues();
}

CFeatureSwitch& CFeatureSwitch::Instance() {
    static CFeatureSwitch instance;
    return instance;
}

bool CFeatureSwitch::IsEnabled(uint32_t feature) const {
    const FeatureTable* table = m_pCurrent.load(std::memory_order_acquire);
    if (!table) return false;
    auto it = table->find(feature);
    // Only the value 1 counts as on; any other stored number reads as off.
    return it != table->end() && it->second == 1;
}

void CFeatureSwitch::SetVersionKey(std::string_view key) {
    std::lock_guard lock(m_Lock);
    m_VersionKey.assign(key);
    SelectCurrentTable();
}

std::string CFeatureSwitch::GetVersionKey() const {
    std::lock_guard lock(m_Lock);
    return m_VersionKey;
}

// Call with m_Lock held. The release store pairs with the acquire load in IsEnabled, so a reader
// that sees the pointer also sees the entries written before it was published.
void CFeatureSwitch::SelectCurrentTable() {
    auto it = m_Tables.find(m_VersionKey);
    m_pCurrent.store(it == m_Tables.end() ? nullptr : &it->second, std::memory_order_release);
}

CFeatureSwitch::FeatureTable& CFeatureSwitch::TableFor(const std::string& key) {
    auto [it, inserted] = m_Tables.try_emplace(key);
    // When the selected key had no table until now, the published pointer is still null and has to
    // be refreshed. Call with m_Lock held.
    if (inserted && key == m_VersionKey) SelectCurrentTable();
    return it->second;
}

void CFeatureSwitch::SetFeatureForVersions(uint32_t feature, int32_t value,
                                           std::initializer_list<int> versionIndices) {
    std::lock_guard lock(m_Lock);
    for (int index : versionIndices) {
        // A bad index ends the whole call rather than being skipped: {1, 16, 2} changes the table
        // of index 1 only. Index 0 is accepted and creates its table.
        if (index < 0 || index >= kVersionCount) break;
        TableFor(kVersionKeys[index])[feature] = value;
    }
}

void CFeatureSwitch::AddVersionTable(std::string_view key) {
    std::lock_guard lock(m_Lock);
    TableFor(std::string(key));
}

void CFeatureSwitch::BuildVersionTables() {
    // AddVersionTable takes m_Lock itself, so this loop runs before the lock is taken for filling
    // the tables.
    for (int index : kTableOrder) AddVersionTable(kVersionKeys[index]);
    std::lock_guard lock(m_Lock);
    for (const FeatureRow& row : kRows) {
        for (uint32_t feature : row.features) {
            for (int index = 1; index < kVersionCount; ++index) {
                if (!(row.entered & (1u << index))) continue;
                TableFor(kVersionKeys[index])[feature] = (row.on & (1u << index)) ? 1 : 0;
            }
        }
    }
}

void CFeatureSwitch::RegisterValueName(std::string_view name, uint32_t permission) {
    std::lock_guard lock(m_Lock);
    // The first registration wins: registering a name again does not change its permission.
    // Permission 0 makes SetValue refuse the name.
    m_ValueNames.try_emplace(std::string(name), permission);
}

bool CFeatureSwitch::ResetValueNames() {
    {
        std::lock_guard lock(m_Lock);
        // Names are not reset while a value is stored, so ClearValues has to come first.
        if (!m_Values.empty()) return false;
        m_ValueNames.clear();
    }
    RegisterValueName("TRANSMODE", 1);
    RegisterValueName("TRANSMODEDIR", 1);
    return true;
}

void CFeatureSwitch::SetValue(std::string_view name, const void* bytes, size_t count) {
    if (count == 0 || !bytes) return;
    std::lock_guard lock(m_Lock);
    auto perm = m_ValueNames.find(name);
    if (perm == m_ValueNames.end() || perm->second == 0) return;
    // An existing value is kept and the new one dropped without notice to the caller.
    if (m_Values.find(name) != m_Values.end()) return;
    const char* p = static_cast<const char*>(bytes);
    m_Values.emplace(std::string(name), std::vector<char>(p, p + count));
}

bool CFeatureSwitch::GetValue(std::string_view name, void* out, size_t outSize) const {
    std::lock_guard lock(m_Lock);
    auto it = m_Values.find(name);
    // A larger buffer is accepted and its remaining bytes are left alone; on failure nothing is
    // written to it.
    if (it == m_Values.end() || it->second.empty() || outSize < it->second.size() || !out) return false;
    std::memcpy(out, it->second.data(), it->second.size());
    return true;
}

// Stored low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
void CFeatureSwitch::SetInt(std::string_view name, int32_t value) {
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i));
    SetValue(name, bytes, sizeof bytes);
}

int32_t CFeatureSwitch::GetInt(std::string_view name) const {
    unsigned char bytes[4] = {};
    // A missing value and one longer than four bytes both give 0, the same as a stored 0. A
    // shorter one is filled up with zero bytes: the string "ab", stored as 61 62 00, reads as
    // 0x6261.
    if (!GetValue(name, bytes, sizeof bytes)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

void CFeatureSwitch::SetString(std::string_view name, std::string_view text) {
    std::vector<char> bytes(text.begin(), text.end());
    // The NUL also gives an empty text one byte, so SetValue stores it and GetString can tell it
    // from a missing value.
    bytes.push_back('\0');
    SetValue(name, bytes.data(), bytes.size());
}

const char* CFeatureSwitch::GetString(std::string_view name) const {
    std::lock_guard lock(m_Lock);
    auto it = m_Values.find(name);
    if (it == m_Values.end() || it->second.empty()) return nullptr;
    // Raw bytes stored through SetValue need not end with a NUL.
    if (std::memchr(it->second.data(), 0, it->second.size()) == nullptr) return nullptr;
    // This points into the stored bytes, not to a copy, so it must not be used after ClearValues.
    return it->second.data();
}

void CFeatureSwitch::ClearValues() {
    std::lock_guard lock(m_Lock);
    m_Values.clear();
}
