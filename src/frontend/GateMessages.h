#pragma once
// The login and gate messages: the message-key exchange (0x2001), the gate login with the web login's
// ticket (0xE001), the adapter address (0xE003), the character list (0xE002) and the character
// select, create, remove and rename requests and answers (0xA001-0xA004, 0xE004-0xE007), and the
// loading sheet's map-login step (0xD110's writer). They change the gate frame's sheets, so they live
// with them and register with the message catalogue at start-up (RegisterGateMessages). The sheets are
// found through the screens service (core/ServiceHub.h).
#include <cstdint>
#include <string>

#include "net/CPacketWriter.h"
#include "net/messages/MapLoginChain.h"

inline constexpr int32_t kGateFrameId = 5;
inline constexpr int32_t kGameFrameId = 3;
inline constexpr int32_t kSelectSheetId = 6;
inline constexpr int32_t kCreateSheetId = 9;

// One character of the gate's character list, as the select sheet shows it.
struct GateCharacterSlot {
    static constexpr int kNameSize = 21;
    static constexpr int kEquipmentSlots = 29;
    struct Equipment {
        uint32_t type = 0;
        uint32_t id = 0;
    };

    uint8_t present = 0;
    uint32_t id = 0;
    uint32_t typeWord = 0;
    char name[kNameSize] = {};  // always terminated
    uint16_t level = 0;
    uint8_t appearance1 = 0;
    uint8_t appearance2 = 0;
    uint8_t thirdPart = 255;  // 255, 255: none
    uint8_t thirdVariant = 255;
    uint32_t state = 0;  // 1 and 101 are the states the sheet reports with texts
    uint32_t furtherNumber1 = 0;
    uint32_t furtherNumber2 = 0;
    uint32_t values[3] = {};
    Equipment equipment[kEquipmentSlots];
};

inline constexpr int kGateCharacterSlots = 4;
// The four slots of the character list; the select sheet shows them.
GateCharacterSlot* GetGateCharacterSlots();
void ClearGateCharacterSlots();

// The character-select sheet as the gate messages reach it (SelectPlayerSheetClass3).
class GateSelectSheetLink {
public:
    virtual ~GateSelectSheetLink() = default;
    virtual void SetListFlag(bool set) = 0;
    virtual void UpdateCharacterSlots() = 0;
    virtual void SetSelectionStage(int32_t stage) = 0;
    virtual void StoreLoginValue(uint32_t value) = 0;
    virtual void ClearRequestFlag() = 0;
    // The slot the pending name change is for, and the name the player typed.
    virtual int32_t GetPendingNameSlot() const = 0;
    virtual std::string GetPendingName() const = 0;
    virtual void CloseNameChangeDialog() = 0;
    virtual void ShowNotice(int32_t textId) = 0;
    virtual void RemoveSelectedCharacter() = 0;
    virtual void OnCharacterResult(int32_t result, uint32_t characterId) = 0;
    virtual void OnCharacterCheck(int32_t result, uint32_t a, uint32_t b, uint32_t c) = 0;
    virtual void RememberNewCharacter(uint32_t characterId) = 0;
};

// The character-create sheet as the gate messages reach it (PlayerCreateSheet).
class GateCreateSheetLink {
public:
    virtual ~GateCreateSheetLink() = default;
    virtual void ShowCreateError(int32_t result) = 0;
    virtual uint32_t GetChosenType() const = 0;
    virtual std::string GetNameText() const = 0;
    virtual uint8_t GetAppearance1() const = 0;
    virtual uint8_t GetAppearance2() const = 0;
    virtual void ReturnToSelect() = 0;
};

struct GateMessageSizes {
    static constexpr int kKeyText = 172;
    static constexpr int kLogin = 71;
    static constexpr int kLoginTicket = 37;
    static constexpr int kAccountName = 21;
    static constexpr int kNationCode = 3;
    static constexpr int kLoginAnswer = 5;
    static constexpr int kCharacterList = 1352;
    static constexpr int kCharacterEntry = 335;
    static constexpr int kCharacterListHeader = 12;
    static constexpr int kEquipmentEntry = 10;
    static constexpr int kMaxEquipmentEntries = 26;
    static constexpr int kCreate = 31;
    static constexpr int kAdapterAddress = 6;
};

int Flat_E001(CPacketWriter* writer, const void* payload);
int Flat_A001(CPacketWriter* writer, const void* payload);
// The loading sheet, when it is the current sheet, waits for the map login (0xD110); nothing is written.
int Flat_D110(CPacketWriter* writer, const void* payload);

int Unflat_2001(CPacketReader* reader);
int Unflat_E001(CPacketReader* reader);
int Unflat_E002(CPacketReader* reader);
int Unflat_E003(CPacketReader* reader);
int Unflat_E004(CPacketReader* reader);
int Unflat_E005(CPacketReader* reader);
int Unflat_E006(CPacketReader* reader);
int Unflat_E007(CPacketReader* reader);
int Unflat_A001(CPacketReader* reader);
int Unflat_A002(CPacketReader* reader);
int Unflat_A003(CPacketReader* reader);
int Unflat_A004(CPacketReader* reader);

// Puts the gate family's functions into the message catalogue (the composition root calls it).
int RegisterGateMessages();
