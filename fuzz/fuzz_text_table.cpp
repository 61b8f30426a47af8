// Text.bin and UIText.bin ("text@@@@uitext"), then every look-up a window makes of them.
#include <map>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "tables/CTextTable.h"

// Each run writes both halves of the input to the scratch folder before the table is built from
// that folder, then adds one record of each kind by hand, so the look-ups below run over both
// sources.
ZERAV_FUZZ_TARGET(fuzz_text_table, fuzzsupport::NoSeeds) {
    std::string_view text, ui;
    fuzzsupport::Split(data, size, text, ui);
    fuzzsupport::WriteFile("Text.bin", text.data(), text.size());
    fuzzsupport::WriteFile("UIText.bin", ui.data(), ui.size());
    CTextTable table(fuzzsupport::ScratchDir().c_str());
    // Short inputs would never fill a record: also feed the bytes as one padded record.
    std::string padded(text);
    // resize fills a short text with zero bytes and cuts a long one, so the record handed over is
    // exactly kTextRecordSize bytes.
    padded.resize(CTextTable::kTextRecordSize);
    table.AddTextRecord(reinterpret_cast<const uint8_t*>(padded.data()), padded.size());
    std::string uiPadded(ui);
    uiPadded.resize(CTextTable::kUITextRecordSize);
    table.AddUITextRecord(reinterpret_cast<const uint8_t*>(uiPadded.data()), uiPadded.size());

    char out[64];
    char big[CTextTable::kArgumentBufferSize * 2];
    std::vector<int32_t> ids;
    for (int32_t id = -1; id < 4; ++id) ids.push_back(id);
    // The first four bytes, low byte first, give one more id: 05 01 00 00 is 261. The top byte is
    // widened to uint32_t because shifting 0x80 or more by 24 would not fit an int.
    if (size >= 4)
        ids.push_back(static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24));
    for (int32_t id : ids) {
        const TextEntry* e = table.FindEntry(id);
        table.GetText(id);
        table.GetUIText(id);
        for (int kind = -1; kind < 3; ++kind) table.GetVoiceFile(id, kind);
        // An id without an entry gives null, so only a found entry's own text is looked up.
        if (e) {
            table.GetVoiceFileByText(e->text, 0);
            e->RepeatDelay();
        }
        table.FormatText(id, out, sizeof out, "%s,%d,%s", "a", 12, "bcdefghijklmnopqrstuvwxyz");
        table.FormatText(id, big, sizeof big, "%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s", "0", "1", "2", "3", "4",
                         "5", "6", "7", "8", "9", "10");
        // A capacity of 1 has room for the terminator alone.
        table.FormatText(id, out, 1, "%d", 5);
        table.FormatText(id, out, sizeof out, nullptr);
    }
    for (uint32_t code : {0u, 1u, 5u, 0xFFFFFFFFu}) {
        table.GetRaceText(code);
        table.GetClassText(code);
        table.GetCraftTypeText(code);
        table.GetCraftGradeText(code);
        table.GetItemStepText(code);
    }
    return 0;
}
