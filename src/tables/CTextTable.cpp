/*
 * Loads the game's texts and window captions into vectors sorted by id and hands out
 * zero-terminated strings from them. The characters live in chunks filled by Keep, and the entries
 * and voice keys are only views into those chunks. The constructor appends whole files in bulk
 * mode and FinishBulk then sorts and indexes them; binary searches work only after that, and later
 * records are put in place one at a time. GetText also notes the last voiced id, so the functions
 * built on it, such as FormatText and GetRaceText, can change that field too.
 */
#include "tables/CTextTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>

#include "core/ByteReader.h"
#include "tables/CBinTableReader.h"

CTextTable* g_pTextTable = nullptr;

float TextEntry::RepeatDelay() const {
    float f;
    // Copies the bits without converting the number: 0x3F800000 becomes 1.0.
    std::memcpy(&f, &reserved, sizeof f);
    return f;
}

namespace {

// The two overloads let the templates below serve both vectors. They have to be declared before
// those templates, as argument-dependent lookup for the pair would search only std.
int32_t TextKeyOf(const TextEntry& e) {
    return e.id;
}
int32_t TextKeyOf(const std::pair<int32_t, std::string_view>& e) {
    return e.first;
}

// Moves the last element to its place by id, or drops it when its id is already held (the first stays).
template <typename T>
void PlaceLastText(std::vector<T>& v) {
    // Ids that arrive in ascending order end here, without a search.
    if (v.size() < 2 || TextKeyOf(v[v.size() - 2]) < TextKeyOf(v.back())) return;
    const int32_t id = TextKeyOf(v.back());
    // The previous element is not below the new id, so the search finds an element before the
    // last. With 10, 20, 30 held, a new 20 is dropped, while a new 15 is rotated in between 10 and
    // 20.
    auto at = std::lower_bound(v.begin(), v.end() - 1, id,
                               [](const T& e, int32_t key) { return TextKeyOf(e) < key; });
    if (TextKeyOf(*at) == id)
        v.pop_back();
    else
        std::rotate(at, v.end() - 1, v.end());
}

// Sorts by id; of equal ids the first appended stays.
template <typename T>
void SortTextsKeepFirst(std::vector<T>& v) {
    // Equal neighbours count as out of order, so a file with repeated ids does not skip the
    // removal below.
    auto notAscending = [](const T& a, const T& b) { return TextKeyOf(a) >= TextKeyOf(b); };
    if (std::adjacent_find(v.begin(), v.end(), notAscending) == v.end()) return;
    // Stability matters: equal ids keep their file order, and unique then keeps the first of each
    // run.
    std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) { return TextKeyOf(a) < TextKeyOf(b); });
    v.erase(
        std::unique(v.begin(), v.end(), [](const T& a, const T& b) { return TextKeyOf(a) == TextKeyOf(b); }),
        v.end());
}

template <typename T>
const T* FindText(const std::vector<T>& v, int32_t id) {
    // Needs a vector sorted by id. The result points into the vector, so adding a record can
    // invalidate it.
    auto it =
        std::lower_bound(v.begin(), v.end(), id, [](const T& e, int32_t key) { return TextKeyOf(e) < key; });
    return it != v.end() && TextKeyOf(*it) == id ? &*it : nullptr;
}

}  // namespace

CTextTable::CTextTable(const char* dataFolder) {
    const std::string folder = dataFolder ? dataFolder : "";
    // Whole files are appended and sorted once: out-of-order ids cost no insert each.
    m_Bulk = true;
    {
        // Records are taken as the file is read, while they are still in the caches.
        CBinTableReader reader(kTextRecordSize);
        const bool loaded = reader.LoadInBlocks(
            (folder + "\\Text.bin").c_str(), [this](const uint8_t* records, size_t count) {
                for (size_t i = 0; i < count; ++i)
                    AddTextRecord(records + i * kTextRecordSize, kTextRecordSize);
            });
        // A load that fails adds nothing, not even the records read before the failure.
        if (!loaded) {
            // The entries and keys are views into the storage and have to go with it. Resetting
            // the write position makes the next Keep, for the captions, allocate a new chunk and
            // not write into freed memory.
            m_Texts.clear();
            m_VoiceKeys.clear();
            m_Storage.clear();
            m_StorageNext = nullptr;
            m_StorageLeft = 0;
        }
    }
    {
        CBinTableReader reader(kUITextRecordSize);
        if (reader.Load((folder + "\\UIText.bin").c_str())) {
            m_UITexts.reserve(reader.RecordCount());
            for (const auto& rec : reader.Records()) AddUITextRecord(rec.data(), rec.size());
        }
    }
    FinishBulk();
}

CTextTable::~CTextTable() = default;

void CTextTable::FinishBulk() {
    SortTextsKeepFirst(m_Texts);
    SortTextsKeepFirst(m_UITexts);
    // Bulk loading left the slots empty, so this builds the whole index.
    IndexVoiceKeys(0);
    m_Bulk = false;
}

std::string_view CTextTable::Keep(const char* s, size_t n) {
    // Empty strings share a literal: their data is still non-null and zero-terminated, and no
    // storage is used.
    if (n == 0) return std::string_view("", 0);
    if (n + 1 > m_StorageLeft) {
        // Chunks grow from 4 KiB to 1 MiB, so small tables stay small and big ones allocate rarely.
        const size_t grown = size_t{4096} << std::min<size_t>(m_Storage.size(), 8);
        // The first chunk has 4 KiB, the third 16 KiB, and from the ninth on 1 MiB, unless one
        // string needs more. The unused end of the previous chunk is left behind, because strings
        // already handed out must not move.
        const size_t chunk = std::max(grown, n + 1);
        m_Storage.emplace_back(new char[chunk]);
        m_StorageNext = m_Storage.back().get();
        m_StorageLeft = chunk;
    }
    char* out = m_StorageNext;
    std::memcpy(out, s, n);
    out[n] = '\0';
    m_StorageNext += n + 1;
    m_StorageLeft -= n + 1;
    return {out, n};
}

std::string_view CTextTable::KeepColumn(const uint8_t* column) {
    const char* p = reinterpret_cast<const char*>(column);
    // A column that fills its 256 bytes has no zero of its own; the length is bounded here and
    // Keep adds the terminator.
    return Keep(p, strnlen(p, kTextFieldSize));
}

void CTextTable::AddTextRecord(const uint8_t* record, size_t size) {
    if (size < kTextRecordSize) return;
    ByteReader r(record, size);
    TextEntry entry;
    entry.id = r.I32();
    // Skips the text and the two voice columns, which are read through pointers below, to reach
    // the word at byte 772.
    r.Skip(3 * kTextFieldSize);
    entry.reserved = r.U32();
    const uint8_t* columns = record + 4;
    entry.text = KeepColumn(columns);
    // A voice column starting with "//" names no file.
    auto voice = [&](size_t column) {
        const uint8_t* v = columns + column * kTextFieldSize;
        return v[0] == '/' && v[1] == '/' ? std::string_view("", 0) : KeepColumn(v);
    };
    entry.voiceA = voice(1);
    entry.voiceB = voice(2);
    // A repeated id keeps its first entry, but a voiced repeat still names the id for its own text.
    if (!entry.voiceA.empty() || !entry.voiceB.empty()) {
        // The key's text view stays valid even if its entry is dropped as a repeat, since the
        // stored characters remain.
        m_VoiceKeys.push_back({std::hash<std::string_view>()(entry.text), entry.text, entry.id});
        if (!m_Bulk) IndexVoiceKeys(m_VoiceKeys.size() - 1);
    }
    m_Texts.push_back(entry);
    if (!m_Bulk) PlaceLastText(m_Texts);
}

void CTextTable::AddUITextRecord(const uint8_t* record, size_t size) {
    if (size < 4 + kTextFieldSize) return;
    ByteReader r(record, size);
    m_UITexts.emplace_back(r.I32(), KeepColumn(record + 4));
    if (!m_Bulk) PlaceLastText(m_UITexts);
}

const CTextTable::VoiceKey* CTextTable::FindVoiceKey(std::string_view text, uint64_t hash) const {
    if (m_VoiceSlots.empty()) return nullptr;
    const size_t mask = m_VoiceSlots.size() - 1;
    // The slot count is a power of two, so the mask wraps the probe. The loop ends because the
    // index always keeps empty slots.
    for (size_t i = hash & mask; m_VoiceSlots[i] != 0; i = (i + 1) & mask) {
        const VoiceKey& key = m_VoiceKeys[m_VoiceSlots[i] - 1];
        if (key.hash == hash && key.text == text) return &key;
    }
    return nullptr;
}

void CTextTable::IndexVoiceKeys(size_t from) {
    // At most half full, so probes stay short.
    size_t want = 64;
    while (want < m_VoiceKeys.size() * 2) want *= 2;
    // A new size changes the home slot of the keys, so growing empties the slots and indexes
    // everything again. With 100 keys the size is 256, the first power of two from 64 up that
    // reaches 200.
    if (want > m_VoiceSlots.size()) {
        m_VoiceSlots.assign(want, 0);
        from = 0;
    }
    const size_t mask = m_VoiceSlots.size() - 1;
    // Kept keys are moved down over dropped ones; the write position never passes the read
    // position. Without a rebuild, from has to be the first key not yet indexed, as an indexed one
    // would match itself and be dropped.
    size_t kept = from;
    for (size_t k = from; k < m_VoiceKeys.size(); ++k) {
        const VoiceKey key = m_VoiceKeys[k];
        size_t i = key.hash & mask;
        bool seen = false;
        for (; m_VoiceSlots[i] != 0 && !seen; i = (i + 1) & mask) {
            const VoiceKey& other = m_VoiceKeys[m_VoiceSlots[i] - 1];
            seen = other.hash == key.hash && other.text == key.text;
        }
        if (seen) continue;
        m_VoiceKeys[kept++] = key;
        // After the increment, kept is already the key's index + 1, the form a slot holds.
        m_VoiceSlots[i] = static_cast<uint32_t>(kept);
    }
    m_VoiceKeys.resize(kept);
}

const TextEntry* CTextTable::FindEntry(int32_t id) const {
    return FindText(m_Texts, id);
}

const char* CTextTable::GetText(int32_t id) {
    // Missing and negative ids share this member's string, so callers always get a valid pointer.
    if (id < 0) return m_EmptyText.c_str();
    const TextEntry* found = FindEntry(id);
    if (!found) return m_EmptyText.c_str();
    const TextEntry& e = *found;
    if (id < kFirstUnvoicedId) {
        // Only a file in the selected voice set counts. Texts without one leave the previously
        // noted id in place.
        if ((m_VoiceSet == 0 && !e.voiceA.empty()) || (m_VoiceSet == 1 && !e.voiceB.empty()))
            m_LastVoiceTextId = id;
    }
    return e.text.data();
}

const char* CTextTable::GetUIText(int32_t id) const {
    const auto* found = FindText(m_UITexts, id);
    return found ? found->second.data() : m_EmptyText.c_str();
}

std::string CTextTable::GetVoiceFile(int32_t id, int kind) const {
    // A pure lookup: unlike GetText it does not touch the last voiced id.
    if (id == -1 || id >= kFirstUnvoicedId) return {};
    const TextEntry* e = FindEntry(id);
    if (!e) return {};
    if (kind == 0) return std::string(e->voiceA);
    if (kind == 1) return std::string(e->voiceB);
    return {};
}

std::string CTextTable::GetVoiceFileByText(std::string_view text, int kind) const {
    // The whole text has to match exactly. The files come from the entry held for the key's id,
    // which can be an earlier record with another text.
    const VoiceKey* key = FindVoiceKey(text, std::hash<std::string_view>()(text));
    if (!key) return {};
    const TextEntry* e = FindEntry(key->id);
    if (!e) return {};
    if (kind == 0) return std::string(e->voiceA);
    if (kind == 1) return std::string(e->voiceB);
    return {};
}

char* CTextTable::FormatText(int32_t id, char* out, size_t outSize, const char* argFormat, ...) {
    if (!out || outSize == 0) return nullptr;
    // Set first, so that every later failure leaves an empty string.
    out[0] = '\0';
    const char* text = GetText(id);
    if (!text[0] || !argFormat) return nullptr;

    char format[kFormatBufferSize];
    size_t n = strnlen(argFormat, kFormatBufferSize);
    // A format that does not fit would be cut mid-conversion: refuse it.
    if (n >= kFormatBufferSize) return nullptr;
    // Separators are swapped in the format, before the arguments are printed, so commas inside an
    // argument do not split it: "%d,%s" with 5 and "a,b" gives the tokens "5" and "a,b".
    for (size_t i = 0; i < n; ++i) format[i] = argFormat[i] == ',' ? '\x12' : argFormat[i];
    format[n] = '\0';

    char args[kArgumentBufferSize] = {};
    va_list ap;
    va_start(ap, argFormat);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    // Output beyond 1023 characters is cut, and the tokens are taken from what fits.
    int written = std::vsnprintf(args, sizeof args, format, ap);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    va_end(ap);
    if (written <= 0 || !args[0]) return nullptr;

    std::string_view tokens[kMaxFormatTokens];
    size_t count = 0;
    const char* p = args;
    // Runs of separators are skipped, so an empty argument takes no number: "%s,%d" with "" and 7
    // makes "7" token 0.
    while (*p) {
        while (*p == '\x12') ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != '\x12') ++p;
        if (count == kMaxFormatTokens) return nullptr;
        tokens[count++] = std::string_view(start, static_cast<size_t>(p - start));
    }

    size_t used = 0;
    auto append = [&](const char* s, size_t len) {
        // One byte stays reserved for the terminator. Since outSize is at least 1 and used never
        // exceeds outSize - 1, this cannot wrap below zero.
        size_t room = outSize - 1 - used;
        if (len > room) len = room;
        std::memcpy(out + used, s, len);
        used += len;
    };
    const size_t textLen = std::strlen(text);
    for (size_t i = 0; i < textLen;) {
        // With tokens "3" and "10", "{0} of {1}" becomes "3 of 10". A number without a token stays
        // as written, and inserted text is not searched for further placeholders.
        if (text[i] == '{' && textLen - i >= 3 && text[i + 2] == '}' && text[i + 1] >= '0' &&
            text[i + 1] <= '9' && static_cast<size_t>(text[i + 1] - '0') < count) {
            const std::string_view& t = tokens[text[i + 1] - '0'];
            append(t.data(), t.size());
            i += 3;
        } else {
            append(text + i, 1);
            ++i;
        }
    }
    out[used] = '\0';
    return out;
}

const char* CTextTable::GetRaceText(uint32_t typeWord) {
    // The whole second byte has to match, so a word with two race bits set gives the empty text.
    switch (typeWord & 0xFF00) {
        case 0x0100:
            return GetText(6001);
        case 0x0200:
            return GetText(6002);
        case 0x0400:
            return GetText(6003);
        case 0x0800:
            return GetText(6004);
        case 0x1000:
            return GetText(6007);
        case 0x2000:
            return GetText(6006);
        case 0x8000:
            return GetText(6005);
        default:
            return m_EmptyText.c_str();
    }
}

const char* CTextTable::GetClassText(uint32_t typeWord) {
    struct Race {
        uint32_t raceBits;
        uint32_t base;
        int32_t texts[3];
    };
    static constexpr Race kRaces[] = {
        {0x0100, 0x04, {6102, 6103, 6104}}, {0x0200, 0x0C, {6108, 6109, 6110}},
        {0x0400, 0x14, {6114, 6115, 6116}}, {0x0800, 0x1C, {6119, 6122, 6123}},
        {0x1000, 0x24, {6133, 6134, 6135}}, {0x2000, 0x2C, {6130, 6131, 6132}},
        {0x8000, 0x3C, {6127, 6128, 6129}},
    };
    // The upper half of the word has to be 3; other words have no class text.
    if ((typeWord >> 16) != 3) return m_EmptyText.c_str();
    const uint32_t low = typeWord & 0xFFFF;
    for (const Race& race : kRaces) {
        if ((low & 0xFF00) != race.raceBits) continue;
        const uint32_t code = low & 0xFF;
        const uint32_t b = race.base;
        // Each race has two groups of four codes, 0x7C apart, and the first two of a group share a
        // text. For 0x0003020E the base is 0x0C, so the code 0x0E is base + 2 and gives text 6109,
        // as does 0x8A.
        if (code == b || code == b + 1 || code == b + 0x7C || code == b + 0x7D) return GetText(race.texts[0]);
        if (code == b + 2 || code == b + 0x7E) return GetText(race.texts[1]);
        if (code == b + 3 || code == b + 0x7F) return GetText(race.texts[2]);
        break;
    }
    return m_EmptyText.c_str();
}

const char* CTextTable::GetCraftTypeText(uint32_t code) {
    switch (code) {
        case 1:
            return GetText(6405);
        case 2:
            return GetText(6406);
        case 3:
            return GetText(6407);
        case 5:
            return GetText(6408);
        case 6:
            return GetText(6409);
        case 7:
            return GetText(6410);
        case 8:
            return GetText(6411);
        case 9:
            return GetText(6412);
        case 10:
            return GetText(6558);
        default:
            // Code 4 has no text of its own and ends here with the unknown ones.
            return GetText(1903010);
    }
}

const char* CTextTable::GetCraftGradeText(uint32_t code) {
    // Grades 1 to 6 map to texts 6439 to 6444.
    if (code >= 1 && code <= 6) return GetText(static_cast<int32_t>(6438 + code));
    return GetText(1903010);
}

const char* CTextTable::GetItemStepText(uint32_t code) {
    // Steps 1 to 4 map to texts 70428 to 70431; any other code takes the next id, 70432.
    if (code >= 1 && code <= 4) return GetText(static_cast<int32_t>(70427 + code));
    return GetText(70432);
}

const char* GameText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}
