/*
 * Carries the client through the gate conversation by packing requests and acting on answers. The
 * key text in 0x2001 sets the message cipher and triggers the login 0xE001; its answer leads to
 * the list request 0xE002, either directly or by way of 0xE003. The list fills the shared
 * character slots, which the select sheet is then told to show, and later answers edit those slots
 * or notify a sheet. Readers copy the body into a zeroed fixed block before decoding it, and look
 * their sheet up anew for each message because it may be absent.
 */
#include "frontend/GateMessages.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/InitialRequestChain.h"
#include "core/LoginState.h"
#include "core/ServiceHub.h"
#include "frontend/SheetClass.h"
#include "net/CDisposer.h"
#include "net/CPendingProtocolList.h"
#include "net/CServerPacketManager.h"
#include "net/LoginValues.h"
#include "net/NetMessageBoxes.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/crypto/LibCrypto.h"
#include "platform/net/AdapterInfo.h"

namespace {

constexpr const char* kGateSource = "Network/login_func";
constexpr int kGateErrorReport = 601;
constexpr uint32_t kGateFeatureAdapterAddress = 152;
constexpr uint32_t kGateFeatureNoLoginBox = 157;
constexpr uint32_t kGateFeatureLoginNumber = 169;

using GateSizes = GateMessageSizes;

// Reads a fixed block: zeroed first, so a short body leaves the tail at zero; a longer body is not
// read past the block.
template <size_t N>
ByteReader ReadGateBlock(CPacketReader* reader, uint8_t (&block)[N]) {
    std::memset(block, 0, N);
    // With a null reader the block stays all zero, so every number decoded from it is 0.
    if (reader) reader->ReadBytes(static_cast<int>(N), block);
    return ByteReader(block, N);
}

bool InGateFrame() {
    return Services().Screens().CurrentFrameId() == kGateFrameId;
}

// The sheets by their interfaces: a sheet of another kind under the id counts as absent.
GateSelectSheetLink* GateSelectSheet() {
    return dynamic_cast<GateSelectSheetLink*>(Services().Screens().FindSheet(kSelectSheetId));
}

GateCreateSheetLink* GateCreateSheet() {
    return dynamic_cast<GateCreateSheetLink*>(Services().Screens().FindSheet(kCreateSheetId));
}

void SendGateMessage(uint16_t id, const void* payload) {
    // Without a disposer the message is dropped, and the caller is not told.
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(id, payload);
}

bool GateFeature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// Copies up to `width` bytes of text into a field; terminated only when it is shorter than the field
// and `terminate` leaves room for it.
void PutGateText(uint8_t* field, size_t width, const std::string& text, bool terminate) {
    // No terminator is written here: it is the zero already in the buffer, so the caller must
    // clear the buffer first. With width 37 and terminate set, a 40-byte text is cut to 36 bytes
    // and the last byte stays zero.
    size_t n = std::min(text.size(), terminate ? width - 1 : width);
    std::memcpy(field, text.data(), n);
}

void CopyGateName(char (&out)[GateCharacterSlot::kNameSize], const uint8_t* field) {
    // The whole field is copied and its last byte overwritten, so a name keeps at most 20 bytes
    // and is terminated even when the sender filled all 21.
    std::memcpy(out, field, GateCharacterSlot::kNameSize);
    out[GateCharacterSlot::kNameSize - 1] = '\0';
}

// Decodes one 335-byte list entry by fixed offsets: the id at 0, the name at 4, the type word at
// 25, single bytes from 29 to 40, the level at 42, three values from 44, a further number at 67,
// the equipment count at 71 and the equipment from 75. Every field of the slot is set or reset, so
// nothing of the character shown there before remains.
void FillGateCharacterSlot(GateCharacterSlot& slot, const uint8_t* entry, int index) {
    ByteReader r(entry, GateSizes::kCharacterEntry);
    slot.present = 1;
    slot.id = r.U32();
    CopyGateName(slot.name, entry + 4);
    r.Seek(25);
    slot.typeWord = r.U32();
    slot.appearance1 = entry[29];
    slot.appearance2 = entry[33];
    slot.furtherNumber2 = entry[37];
    slot.state = entry[38];
    // A part of 0 in the message means none, which the slot stores as 255 in both fields; the
    // variant byte is then ignored.
    if (entry[39] == 0) {
        slot.thirdPart = 255;
        slot.thirdVariant = 255;
    } else {
        slot.thirdPart = entry[39];
        slot.thirdVariant = entry[40];
    }
    r.Seek(42);
    slot.level = r.U16();
    for (uint32_t& v : slot.values) v = r.U32();
    r.Seek(67);
    slot.furtherNumber1 = r.U32();
    int32_t count = r.I32();
    // The equipment is emptied first because the entries below fill only the slots they name.
    for (auto& e : slot.equipment) e = GateCharacterSlot::Equipment();
    // The count comes from the message and drives the reads below. 26 entries of 10 bytes after
    // offset 75 end exactly at 335, so a count of 30 becomes 26 and -1 becomes 0.
    if (count < 0 || count > GateSizes::kMaxEquipmentEntries) {
        ClientLogOnce("gate.equipment-count", "character %d: equipment count %d outside 0..%d; clamped",
                      index, static_cast<int>(count), GateSizes::kMaxEquipmentEntries);
        count = std::clamp(count, 0, GateSizes::kMaxEquipmentEntries);
    }
    for (int i = 0; i < count; ++i) {
        // Entry 2, for example, starts at 75 + 2 * 10 = 95. It holds the type, the id, one skipped
        // byte and the slot number.
        ByteReader e(entry + 75 + i * GateSizes::kEquipmentEntry, GateSizes::kEquipmentEntry);
        uint32_t type = e.U32();
        uint32_t id = e.U32();
        e.Skip(1);
        uint8_t equipSlot = e.U8();
        // The slot number indexes a 29-element array, so 29 and above are reported and the entry
        // is dropped; the remaining entries are still read.
        if (equipSlot >= GateCharacterSlot::kEquipmentSlots) {
            char text[64];
            std::snprintf(text, sizeof(text), "ItemSlot Overflow... [nItemSlot:%d]", equipSlot);
            SendBugReport(kGateErrorReport, "Gate Error", text);
            continue;
        }
        // A zero type is reported and not stored, but the id below is stored in either case.
        if (type == 0)
            SendBugReport(kGateErrorReport, "Gate Error", "Character item type is zero");
        else
            slot.equipment[equipSlot].type = type;
        slot.equipment[equipSlot].id = id;
    }
}

void ClearGateCharacterSlot(GateCharacterSlot& slot) {
    // A zero here is what Unflat_A001 takes as a free slot. Fields not listed keep their old
    // contents until the slot is filled again or replaced as a whole.
    slot.present = 0;
    slot.id = 0;
    slot.typeWord = 0;
    slot.name[0] = '\0';
    slot.level = 0;
}

}  // namespace

int Flat_E001(CPacketWriter* writer, const void*) {
    // Starting from zeros matters: PutGateText adds no terminators, and bytes 67 to 70 are not
    // written at all. The fields follow each other without gaps: the ticket at 4 + 37 ends at 41,
    // two number bytes follow, the account name at 43 + 21 ends at 64, and the nation code takes
    // 64 to 66. The payload argument is unused because the values come from g_LoginState.
    uint8_t body[GateSizes::kLogin] = {};
    const LoginState& login = g_LoginState;
    // The account number goes out lowest byte first, whatever the machine's order: 0x01020304
    // becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        body[i] = static_cast<uint8_t>(static_cast<uint32_t>(login.accountNumber) >> (8 * i));
    PutGateText(body + 4, GateSizes::kLoginTicket, login.sessionKey, true);
    body[41] = static_cast<uint8_t>(login.groupNumber);
    body[42] = static_cast<uint8_t>(login.serverNumber);
    PutGateText(body + 43, GateSizes::kAccountName, login.accountId, false);
    PutGateText(body + 64, GateSizes::kNationCode, login.nationCode, false);
    if (!writer) return 1;
    return writer->WriteBytes(GateSizes::kLogin, body);
}

int Flat_A001(CPacketWriter* writer, const void* payload) {
    if (!writer || !payload) return 1;
    // The payload must already be the packed 31-byte body; it is passed on unchanged.
    return writer->WriteBytes(GateSizes::kCreate, payload);
}

int Unflat_2001(CPacketReader* reader) {
    uint8_t key[GateSizes::kKeyText];
    ReadGateBlock(reader, key);
    MapLoginChain::Build();
    // The key text ends at its first NUL, and at the end of its field when it has none.
    const void* end = std::memchr(key, 0, sizeof(key));
    size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - key) : sizeof(key);
    // The digest covers only the bytes before the NUL, so padding in the field does not change the
    // key.
    uint8_t digest[16];
    if (!crypto::Md5(key, length, digest) ||
        !CServerPacketManager::SetMessageCipherKey(digest, sizeof(digest)))
        ClientLogOnce("gate.cipher", "the message key could not be set (libcrypto missing?)");
    // The login is sent after the key has been set, and also when setting it failed, since that is
    // only logged.
    SendGateMessage(0xE001, nullptr);
    return 0;
}

int Unflat_E001(CPacketReader* reader) {
    uint8_t block[GateSizes::kLoginAnswer];
    ByteReader r = ReadGateBlock(reader, block);
    int32_t result = r.I32();
    uint8_t serverId = r.U8();
    // An answer that arrives after the gate frame has been left is dropped, whether it reports
    // success or failure.
    if (!InGateFrame()) return 0;
    if (result != 0) {
        char text[48];
        std::snprintf(text, sizeof(text), "Gate Login Fail (%d)", static_cast<int>(result));
        HalixException(10, text, "no function info", kGateSource, 138);
        // The feature suppresses only the message box; the failure is still passed to
        // HalixException and the reader still returns 1.
        if (!GateFeature(kGateFeatureNoLoginBox))
            NetMessageBoxes::Instance().ShowNetworkError(
                HalixID2(CServerPacketManager::kErrorType, static_cast<uint32_t>(result | 3000)), -1);
        return 1;
    }
    g_GateServerId = serverId;
    // With the feature off, the character list is requested at once. With it on, the adapter
    // address goes first and Unflat_E003 requests the list when that answer is 0.
    if (!GateFeature(kGateFeatureAdapterAddress)) {
        SendGateMessage(0xE002, nullptr);
        return 0;
    }
    std::array<uint8_t, 6> address = platformnet::FirstAdapterAddress();
    SendGateMessage(0xE003, address.data());
    return 0;
}

int Unflat_E003(CPacketReader* reader) {
    uint8_t block[4];
    if (ReadGateBlock(reader, block).I32() == 0) SendGateMessage(0xE002, nullptr);
    return 0;
}

int Unflat_E002(CPacketReader* reader) {
    if (!InGateFrame()) {
        SendBugReport(kGateErrorReport, "Gate Error", "It's not gate frame in ALLCHARACTER_1");
        return 1;
    }
    GateSelectSheetLink* sheet = GateSelectSheet();
    // Lowered before the result is known, so a failed list leaves it lowered too. Unflat_E006 is
    // where it is raised again.
    if (sheet) sheet->SetListFlag(false);
    uint8_t block[GateSizes::kCharacterList];
    ByteReader r = ReadGateBlock(reader, block);
    int32_t result = r.I32();
    int32_t count = r.I32();
    // Only a negative result is a failure; zero and positive values go on to the entries.
    if (result < 0) {
        char text[48];
        std::snprintf(text, sizeof(text), "Gate ALLCHARACTER_1 err (%d)", static_cast<int>(result));
        SendBugReport(kGateErrorReport, "Gate Error", text);
        return 1;
    }
    // The count is limited to the four slots, which is also what the block holds: 12 + 4 * 335 =
    // 1352. The last entry starts at 1017 and ends with the block.
    if (count < 0 || count > kGateCharacterSlots) {
        ClientLogOnce("gate.character-count", "character list count %d outside 0..%d; clamped",
                      static_cast<int>(count), kGateCharacterSlots);
        count = std::clamp(count, 0, kGateCharacterSlots);
    }
    GateCharacterSlot* slots = GetGateCharacterSlots();
    for (int i = 0; i < count; ++i)
        FillGateCharacterSlot(slots[i],
                              block + GateSizes::kCharacterListHeader + i * GateSizes::kCharacterEntry, i);
    // Slots past the count are cleared, so a list of two characters does not leave older ones in
    // slots 2 and 3.
    for (int i = count; i < kGateCharacterSlots; ++i) ClearGateCharacterSlot(slots[i]);
    if (GateFeature(kGateFeatureLoginNumber)) SendGateMessage(0xE004, &g_LoginState.accountNumber);
    // The slots are filled even without a select sheet. When there is one, it is refreshed only
    // now, after all four slots have their new contents.
    if (sheet) {
        sheet->UpdateCharacterSlots();
        sheet->SetSelectionStage(0);
    }
    MapLoginChain::Reset();
    return 0;
}

int Unflat_E004(CPacketReader* reader) {
    uint8_t block[8];
    ByteReader r = ReadGateBlock(reader, block);
    int32_t result = r.I32();
    uint32_t value = r.U32();
    if (result == 0)
        if (GateSelectSheetLink* sheet = GateSelectSheet()) sheet->StoreLoginValue(value);
    return 0;
}

int Unflat_E005(CPacketReader* reader) {
    uint8_t block[8];
    if (ReadGateBlock(reader, block).I32() == 0) g_LoginState.lastServerNumber = 0;
    return 0;
}

int Unflat_E006(CPacketReader*) {
    GateSelectSheetLink* sheet = GateSelectSheet();
    // The flag is raised only while no game frame exists; otherwise the message has no effect.
    if (sheet && !Services().Screens().GameFrameExists()) sheet->SetListFlag(true);
    return 0;
}

int Unflat_E007(CPacketReader* reader) {
    uint8_t block[4];
    int32_t result = ReadGateBlock(reader, block).I32();
    GateSelectSheetLink* sheet = GateSelectSheet();
    if (!sheet) return 0;
    // Cleared before the result is examined, so a refused name change ends the request as well.
    sheet->ClearRequestFlag();
    if (result != 0) {
        if (InGateFrame()) Services().Screens().ShowLoginErrorBox(result);
        return 0;
    }
    // The answer carries only a result, so the slot and the new name come from what the sheet kept
    // when asking. An index outside 0 to 3 is logged and changes no slot, but the dialog still
    // closes.
    int32_t index = sheet->GetPendingNameSlot();
    if (index < 0 || index >= kGateCharacterSlots) {
        ClientLogOnce("gate.rename-slot", "name change for slot %d outside 0..%d; ignored",
                      static_cast<int>(index), kGateCharacterSlots - 1);
    } else {
        GateCharacterSlot& slot = GetGateCharacterSlots()[index];
        std::string name = sheet->GetPendingName();
        // Zeroing first and copying at most 20 of the 21 bytes keeps the name terminated and
        // removes the tail of a longer old name.
        std::memset(slot.name, 0, sizeof(slot.name));
        std::memcpy(slot.name, name.data(), std::min(name.size(), sizeof(slot.name) - 1));
    }
    sheet->CloseNameChangeDialog();
    return 0;
}

int Unflat_A001(CPacketReader* reader) {
    // Done before any of the early returns, so each answer ends the pending request, whatever
    // follows.
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance()) pending->RemovePending(0xA001);
    uint8_t block[8];
    ByteReader r = ReadGateBlock(reader, block);
    int32_t result = r.I32();
    uint32_t id = r.U32();
    GateCreateSheetLink* create = GateCreateSheet();
    // The create sheet must be the current one as well as present, because the new character's
    // details are read from it below.
    if (Services().Screens().CurrentSheetId() != kCreateSheetId || !create) {
        HalixException(10, "current sheet is wrong", "no function info", kGateSource, 239);
        return 1;
    }
    // A refusal is shown on the create sheet, which stays open; no slot is touched.
    if (result != 0) {
        create->ShowCreateError(result);
        return 0;
    }
    if (!InGateFrame()) return 0;
    GateCharacterSlot* slots = GetGateCharacterSlots();
    GateCharacterSlot* free = nullptr;
    // The lowest free slot is used: with slots 0 and 2 taken, the character goes into slot 1.
    for (int i = 0; i < kGateCharacterSlots && !free; ++i)
        if (!slots[i].present) free = &slots[i];
    if (!free) {
        ClientLogOnce("gate.create-full", "new character %u has no free slot; not shown", id);
    } else {
        *free = GateCharacterSlot();
        // The slot was just reset to defaults, so no equipment of an earlier character shows and
        // the name's last byte stays zero. The answer supplies only the id; type, name and
        // appearance come from the create sheet, and the level starts at 1.
        free->present = 1;
        free->id = id;
        free->typeWord = create->GetChosenType();
        std::string name = create->GetNameText();
        std::memcpy(free->name, name.data(), std::min(name.size(), sizeof(free->name) - 1));
        free->level = 1;
        free->appearance1 = create->GetAppearance1();
        free->appearance2 = create->GetAppearance2();
    }
    GateSelectSheetLink* select = GateSelectSheet();
    // This and the return to the select sheet also happen when no slot was free; the new character
    // is then just not listed.
    if (select) select->UpdateCharacterSlots();
    create->ReturnToSelect();
    if (select && GateFeature(kGateFeatureLoginNumber)) select->RememberNewCharacter(id);
    return 0;
}

int Unflat_A002(CPacketReader* reader) {
    uint8_t block[4];
    int32_t result = ReadGateBlock(reader, block).I32();
    // The request leaves the pending list whatever the answer, so another one can be made.
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance()) pending->RemovePending(0xA002);
    GateSelectSheetLink* sheet = GateSelectSheet();
    if (!InGateFrame() || !sheet) return 1;
    if (result != 0) {
        // Picks the notice text: -1113 and -4 give 2028, -3 gives 2027, and any other failure,
        // such as -7, gives 2029.
        int text = (result == -1113 || result == -4) ? 2028 : result == -3 ? 2027 : 2029;
        sheet->ShowNotice(text);
        sheet->ClearRequestFlag();
    } else {
        sheet->RemoveSelectedCharacter();
    }
    return 0;
}

int Unflat_A003(CPacketReader* reader) {
    GateSelectSheetLink* sheet = GateSelectSheet();
    if (!InGateFrame() || !sheet) return 1;
    sheet->ClearRequestFlag();
    uint8_t block[8];
    ByteReader r = ReadGateBlock(reader, block);
    int32_t result = r.I32();
    // The result is read into a variable first because the order in which call arguments are
    // evaluated is not fixed.
    sheet->OnCharacterResult(result, r.U32());
    return 0;
}

int Unflat_A004(CPacketReader* reader) {
    GateSelectSheetLink* sheet = GateSelectSheet();
    if (!InGateFrame() || !sheet) return 1;
    sheet->ClearRequestFlag();
    uint8_t block[16];
    ByteReader r = ReadGateBlock(reader, block);
    int32_t result = r.I32();
    // Each value is read in its own statement to keep the message order; only the last read may
    // stand inside the call, since several reads there could run in any order.
    uint32_t a = r.U32();
    uint32_t b = r.U32();
    sheet->OnCharacterCheck(result, a, b, r.U32());
    return 0;
}

int Flat_D110(CPacketWriter*, const void*) {
    ScreenServices& screens = Services().Screens();
    if (screens.CurrentSheetId() == kLoadingSheetId) screens.SetLoginStep(kMapLoginStep);
    return 0;
}

GateCharacterSlot* GetGateCharacterSlots() {
    // Built on first use and kept until the program ends, so all callers share this one array and
    // may hold the pointer.
    static GateCharacterSlot s_Slots[kGateCharacterSlots];
    return s_Slots;
}

void ClearGateCharacterSlots() {
    GateCharacterSlot* slots = GetGateCharacterSlots();
    // Resets every field to its default, including equipment and the 255 markers, unlike the
    // partial clearing done for a short list.
    for (int i = 0; i < kGateCharacterSlots; ++i) slots[i] = GateCharacterSlot();
}

int RegisterGateMessages() {
// The macros turn each function's identifier into its registered name, so the name and the pointer
// cannot disagree.
#define ZERAV_GATE(id, write, read)    \
    MessageFunctions {                 \
        id, #write, write, #read, read \
    }
#define ZERAV_GATE_READ(id, read)         \
    MessageFunctions {                    \
        id, nullptr, nullptr, #read, read \
    }
    static const MessageFunctions kFunctions[] = {
        ZERAV_GATE_READ(0x2001, Unflat_2001),
        ZERAV_GATE(0xE001, Flat_E001, Unflat_E001),
        ZERAV_GATE_READ(0xE002, Unflat_E002),
        ZERAV_GATE_READ(0xE003, Unflat_E003),
        ZERAV_GATE_READ(0xE004, Unflat_E004),
        ZERAV_GATE_READ(0xE005, Unflat_E005),
        ZERAV_GATE_READ(0xE006, Unflat_E006),
        ZERAV_GATE_READ(0xE007, Unflat_E007),
        ZERAV_GATE(0xA001, Flat_A001, Unflat_A001),
        ZERAV_GATE_READ(0xA002, Unflat_A002),
        ZERAV_GATE_READ(0xA003, Unflat_A003),
        ZERAV_GATE_READ(0xA004, Unflat_A004),
        // The map login's reader is the shell's; its writer only tells the loading sheet.
        MessageFunctions{0xD110, "Flat_D110", Flat_D110, nullptr, nullptr},
    };
#undef ZERAV_GATE
#undef ZERAV_GATE_READ
    // Being sent is separate from having a writer in the table above: 0xE002 is listed although
    // its entry has none, while 0xE005 and 0xE006 have only readers and are not listed.
    static const uint16_t kSent[] = {0xA001, 0xA002, 0xA003, 0xA004, 0xE001,
                                     0xE002, 0xE003, 0xE004, 0xE007, 0x2001};
    MarkSentMessages("gate and character selection", kSent);
    return RegisterMessageFunctions(kFunctions);
}
