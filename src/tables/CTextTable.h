#pragma once
// The numbered texts the player sees (Text.bin), the window layout captions (UIText.bin), the voice
// files of voiced texts, and the small code-to-text tables.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ClientLog.h"

// The columns are views of the table's text storage, each followed by a zero; they stay valid for the
// table's life.
struct TextEntry {
    int32_t id = 0;
    std::string_view text;
    std::string_view voiceA;
    std::string_view voiceB;
    // The record's last word; the message-voice table reads it as a float repeat delay.
    uint32_t reserved = 0;

    float RepeatDelay() const;
};

class CTextTable {
public:
    static constexpr size_t kTextRecordSize = 776;
    static constexpr size_t kUITextRecordSize = 260;
    static constexpr size_t kTextFieldSize = 256;
    // Ids from here on are system texts that never leave a voice behind.
    static constexpr int32_t kFirstUnvoicedId = 7000033;
    static constexpr size_t kMaxFormatTokens = 10;
    static constexpr size_t kFormatBufferSize = 256;
    static constexpr size_t kArgumentBufferSize = 1024;

    // dataFolder: the data folder (the executable's folder followed by "\data").
    explicit CTextTable(const char* dataFolder);
    ~CTextTable();
    CTextTable(const CTextTable&) = delete;
    CTextTable& operator=(const CTextTable&) = delete;

    // Never null; valid for the table's life. Remembers a voiced id in m_LastVoiceTextId.
    const char* GetText(int32_t id);
    const char* GetUIText(int32_t id) const;
    std::string GetVoiceFile(int32_t id, int kind) const;
    std::string GetVoiceFileByText(std::string_view text, int kind) const;
    // Valid until the next AddTextRecord.
    const TextEntry* FindEntry(int32_t id) const;

    // The text of id with "{0}".."{9}" replaced by the comma-separated results of argFormat.
    // Writes at most outSize bytes including the terminator; null on failure (out then holds "").
    char* FormatText(int32_t id, char* out, size_t outSize, const char* argFormat, ...) ZERAV_PRINTF(5, 6);

    const char* GetRaceText(uint32_t typeWord);
    const char* GetClassText(uint32_t typeWord);
    const char* GetCraftTypeText(uint32_t code);
    const char* GetCraftGradeText(uint32_t code);
    const char* GetItemStepText(uint32_t code);

    // One record of each file, as its bytes; used by the constructor.
    void AddTextRecord(const uint8_t* record, size_t size);
    void AddUITextRecord(const uint8_t* record, size_t size);

    size_t TextCount() const { return m_Texts.size(); }
    // Every text entry, sorted by id.
    const std::vector<TextEntry>& GetTexts() const { return m_Texts; }
    size_t UITextCount() const { return m_UITexts.size(); }

    // 0 = voice file A, 1 = voice file B, anything else = none. Written by the options store.
    int32_t m_VoiceSet = 0;
    std::string m_EmptyText;
    // The last voiced text handed out; the frame update plays it and writes -1 back.
    int32_t m_LastVoiceTextId = -1;

private:
    // A copy of n bytes followed by a zero, in storage that never moves.
    std::string_view Keep(const char* s, size_t n);
    std::string_view KeepColumn(const uint8_t* column);
    // Sorts and drops repeated ids and voiced texts (the first in file order stays) after whole files were
    // appended.
    void FinishBulk();

    // Sorted by id, one entry per id. While a file loads, records are appended and sorted once at its end.
    std::vector<TextEntry> m_Texts;
    std::vector<std::pair<int32_t, std::string_view>> m_UITexts;
    // Voiced texts, each once (the first voiced entry owns it), found through open addressing: a slot
    // holds a key's index + 1, 0 is an empty slot. While a file loads, keys are appended and indexed at its
    // end.
    struct VoiceKey {
        uint64_t hash;
        std::string_view text;
        int32_t id;
    };
    const VoiceKey* FindVoiceKey(std::string_view text, uint64_t hash) const;
    // Indexes the keys from `from` on, dropping those whose text is already indexed.
    void IndexVoiceKeys(size_t from);
    std::vector<VoiceKey> m_VoiceKeys;
    std::vector<uint32_t> m_VoiceSlots;
    std::vector<std::unique_ptr<char[]>> m_Storage;
    char* m_StorageNext = nullptr;
    size_t m_StorageLeft = 0;
    bool m_Bulk = false;
};

// The process's text table; start-up creates and publishes it.
extern CTextTable* g_pTextTable;

// A message-table text of the process's table; "" before the table exists.
const char* GameText(int32_t id);
