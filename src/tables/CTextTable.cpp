#include "tables/CTextTable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/ByteReader.h"
#include "tables/CBinTableReader.h"

CTextTable* g_pTextTable = nullptr;

float TextEntry::RepeatDelay() const {
    float f;
    std::memcpy(&f, &reserved, sizeof f);
    return f;
}

namespace {

std::string VoiceColumn(ByteReader& r) {
    std::string v = r.FixedString(CTextTable::kTextFieldSize);
    if (v.size() >= 2 && v[0] == '/' && v[1] == '/') v.clear();
    return v;
}

}  // namespace

CTextTable::CTextTable(const char* dataFolder) {
    const std::string folder = dataFolder ? dataFolder : "";
    {
        CBinTableReader reader(kTextRecordSize);
        if (reader.Load((folder + "\\Text.bin").c_str()))
            for (const auto& rec : reader.Records()) AddTextRecord(rec.data(), rec.size());
    }
    {
        CBinTableReader reader(kUITextRecordSize);
        if (reader.Load((folder + "\\UIText.bin").c_str()))
            for (const auto& rec : reader.Records()) AddUITextRecord(rec.data(), rec.size());
    }
}

CTextTable::~CTextTable() = default;

void CTextTable::AddTextRecord(const uint8_t* record, size_t size) {
    ByteReader r(record, size);
    const int32_t id = r.I32();
    if (size < kTextRecordSize) return;
    // Files list their ids in order, so the usual insert goes at the end without a search.
    auto at = m_Texts.end();
    bool known = false;
    if (!m_Texts.empty() && m_Texts.rbegin()->first >= id) {
        at = m_Texts.lower_bound(id);
        known = at != m_Texts.end() && at->first == id;
    }
    auto entry = std::make_unique<TextEntry>();
    entry->id = id;
    entry->text = r.FixedString(kTextFieldSize);
    entry->voiceA = VoiceColumn(r);
    entry->voiceB = VoiceColumn(r);
    entry->reserved = r.U32();
    // A repeated id keeps its first entry, but a voiced repeat still names the id for its own text.
    if (!entry->voiceA.empty() || !entry->voiceB.empty()) m_VoiceIndex.emplace(entry->text, id);
    if (!known) m_Texts.emplace_hint(at, id, std::move(entry));
}

void CTextTable::AddUITextRecord(const uint8_t* record, size_t size) {
    ByteReader r(record, size);
    int32_t id = r.I32();
    std::string text = r.FixedString(kTextFieldSize);
    if (!r.Ok()) return;
    m_UITexts.emplace(id, std::move(text));
}

const TextEntry* CTextTable::FindEntry(int32_t id) const {
    auto it = m_Texts.find(id);
    return it == m_Texts.end() ? nullptr : it->second.get();
}

const char* CTextTable::GetText(int32_t id) {
    if (id < 0) return m_EmptyText.c_str();
    auto it = m_Texts.find(id);
    if (it == m_Texts.end()) return m_EmptyText.c_str();
    const TextEntry& e = *it->second;
    if (id < kFirstUnvoicedId) {
        if ((m_VoiceSet == 0 && !e.voiceA.empty()) || (m_VoiceSet == 1 && !e.voiceB.empty()))
            m_LastVoiceTextId = id;
    }
    return e.text.c_str();
}

const char* CTextTable::GetUIText(int32_t id) const {
    auto it = m_UITexts.find(id);
    return it == m_UITexts.end() ? m_EmptyText.c_str() : it->second.c_str();
}

std::string CTextTable::GetVoiceFile(int32_t id, int kind) const {
    if (id == -1 || id >= kFirstUnvoicedId) return {};
    const TextEntry* e = FindEntry(id);
    if (!e) return {};
    if (kind == 0) return e->voiceA;
    if (kind == 1) return e->voiceB;
    return {};
}

std::string CTextTable::GetVoiceFileByText(std::string_view text, int kind) const {
    auto it = m_VoiceIndex.find(text);
    if (it == m_VoiceIndex.end()) return {};
    const TextEntry* e = FindEntry(it->second);
    if (!e) return {};
    if (kind == 0) return e->voiceA;
    if (kind == 1) return e->voiceB;
    return {};
}

char* CTextTable::FormatText(int32_t id, char* out, size_t outSize, const char* argFormat, ...) {
    if (!out || outSize == 0) return nullptr;
    out[0] = '\0';
    const char* text = GetText(id);
    if (!text[0] || !argFormat) return nullptr;

    char format[kFormatBufferSize];
    size_t n = strnlen(argFormat, kFormatBufferSize);
    // A format that does not fit would be cut mid-conversion: refuse it.
    if (n >= kFormatBufferSize) return nullptr;
    for (size_t i = 0; i < n; ++i) format[i] = argFormat[i] == ',' ? '\x12' : argFormat[i];
    format[n] = '\0';

    char args[kArgumentBufferSize] = {};
    va_list ap;
    va_start(ap, argFormat);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    int written = std::vsnprintf(args, sizeof args, format, ap);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    va_end(ap);
    if (written <= 0 || !args[0]) return nullptr;

    std::string_view tokens[kMaxFormatTokens];
    size_t count = 0;
    const char* p = args;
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
        size_t room = outSize - 1 - used;
        if (len > room) len = room;
        std::memcpy(out + used, s, len);
        used += len;
    };
    const size_t textLen = std::strlen(text);
    for (size_t i = 0; i < textLen;) {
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
    if ((typeWord >> 16) != 3) return m_EmptyText.c_str();
    const uint32_t low = typeWord & 0xFFFF;
    for (const Race& race : kRaces) {
        if ((low & 0xFF00) != race.raceBits) continue;
        const uint32_t code = low & 0xFF;
        const uint32_t b = race.base;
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
            return GetText(1903010);
    }
}

const char* CTextTable::GetCraftGradeText(uint32_t code) {
    if (code >= 1 && code <= 6) return GetText(static_cast<int32_t>(6438 + code));
    return GetText(1903010);
}

const char* CTextTable::GetItemStepText(uint32_t code) {
    if (code >= 1 && code <= 4) return GetText(static_cast<int32_t>(70427 + code));
    return GetText(70432);
}
