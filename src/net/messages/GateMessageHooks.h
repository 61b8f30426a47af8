#pragma once
// What the login and gate messages need of the layers above the network: the current frame and sheet
// (shell), the character-select and character-create sheets (front end) and the login error box. The
// layers install these when they start; a hook that is not installed counts as "absent".
#include <cstdint>
#include <functional>
#include <string>

#include "core/Hook.h"

inline constexpr int32_t kGateFrameId = 5;
inline constexpr int32_t kGameFrameId = 3;
inline constexpr int32_t kSelectSheetId = 6;
inline constexpr int32_t kCreateSheetId = 9;
inline constexpr int32_t kLoadingSheetId = 11;
inline constexpr int32_t kMapLoginStep = 53520;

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

// The character-select sheet's side of the gate messages.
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

// The character-create sheet's side.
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

struct GateMessageHooks {
    Hook<std::function<int32_t()>> currentFrameId{"GateMessageHooks.currentFrameId"};
    Hook<std::function<int32_t()>> currentSheetId{
        "GateMessageHooks.currentSheetId"};  // the current frame's current sheet; 0 for none
    Hook<std::function<bool()>> gameFrameExists{"GateMessageHooks.gameFrameExists"};
    Hook<std::function<GateSelectSheetLink*()>> selectSheet{"GateMessageHooks.selectSheet"};
    Hook<std::function<GateCreateSheetLink*()>> createSheet{"GateMessageHooks.createSheet"};
    Hook<std::function<void(int32_t code)>> showLoginErrorBox{"GateMessageHooks.showLoginErrorBox"};
    Hook<std::function<void(int32_t step)>> setLoginStep{"GateMessageHooks.setLoginStep"};
    // The loading sheet's login failure: protocol 100 is the step time-out.
    Hook<std::function<void(int32_t protocol, int32_t result, uint32_t itemPart)>> loginFail{
        "GateMessageHooks.loginFail"};
};

GateMessageHooks& GetGateMessageHooks();
