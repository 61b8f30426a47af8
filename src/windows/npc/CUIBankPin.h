#pragma once
// The bank PIN windows (feature 140): the PIN entry window (297) asks for the PIN before a locked bank or
// guild warehouse opens and before the PIN is changed; the change window (296) switches the lock on or off
// and sets a new PIN. The PIN goes out only as the MD5 digest of the typed bytes, 32 upper-case hexadecimal
// digits in a zero-filled 41-byte field. The entry window keeps the lock state the server reports (0x1D18),
// which the NPC menu consults. The PIN read functions (0x1D18, 0x8005, 0x8006) live here.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIChildDlg;
class CUIWindowMgr;

class CUIBank_SecretNum : public CUIBase {
public:
    static constexpr int32_t kWindowId = 297;
    static constexpr int kControlCount = 3;
    static constexpr int kClose = 0, kEdit = 1, kOk = 2;
    static constexpr int kEditLimit = 30;
    static constexpr size_t kDigestField = 41;
    static constexpr uint16_t kPinMessage = 0x8005;
    static constexpr int32_t kActionBank = 1, kActionChangeBank = 2, kActionGuildWarehouse = 3,
                             kActionChangeGuild = 4;
    static constexpr int32_t kWrongPinCode = 36;

    explicit CUIBank_SecretNum(CUIWindowMgr* windows);
    ~CUIBank_SecretNum() override;
    static CUIBank_SecretNum* Find();

    // The digest field of the text's bytes; false (field all zero) when MD5 is not to be had.
    static bool HashPin(const std::string& text, std::array<char, kDigestField>& field);
    static void ShowPinError(int32_t code);

    // Stores the NPC key; an NPC whose script kind is 7 picks lock 0 (guild warehouse), kind 1 lock 1 (bank).
    void SetNpc(uint32_t type, uint32_t id);
    void SetPinState(bool bank, bool guildWarehouse);
    bool IsBankLocked() const { return m_BankPin != 0; }
    bool IsGuildWarehouseLocked() const { return m_GuildPin != 0; }
    bool IsLocked(int32_t lockKind) const {
        return lockKind == 0 ? IsGuildWarehouseLocked() : IsBankLocked();
    }
    void SetLocked(int32_t lockKind, bool on);
    bool IsStateReceived() const { return m_StateReceived != 0; }
    void SetStateReceived(bool received) { m_StateReceived = received ? 1 : 0; }
    void SetAction(int32_t action) { m_Action = action; }
    int32_t GetAction() const { return m_Action; }
    int32_t GetLockKind() const { return m_LockKind; }
    const HalixID2& GetNpc() const { return m_Npc; }
    int32_t GetWrongCount() const { return m_WrongCount; }
    bool IsNpcInRange() const;
    // A remote bank item asks for the bank PIN: no NPC, the bank's lock, and no distance rule; a correct PIN
    // sends the item's remote open request. The item (held by id) is released when the window closes first.
    void SetRemoteItem(const HalixID2& item);
    const HalixID2& GetRemoteItem() const { return m_RemoteItem; }

    // The typed PIN sent as 0x8005 (the window stays open until the reply).
    bool SendPin();
    // The 0x8005 reply.
    void OnPinReply(int32_t result);
    void SetEditText(const char* text);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pWindows;
    uint8_t m_BankPin = 0;
    uint8_t m_GuildPin = 0;
    HalixID2 m_Npc;
    int32_t m_Action = 0;
    int32_t m_LockKind = -1;
    int32_t m_WrongCount = 0;
    uint8_t m_StateReceived = 0;
    HalixID2 m_RemoteItem;
};

class CUIBank_SecretNumAdjustment : public CUIBase {
public:
    static constexpr int32_t kWindowId = 296;
    static constexpr int kControlCount = 8;
    static constexpr int kTitle = 0, kClose = 1, kOk = 2, kCancel = 3, kPinOn = 4, kPinOff = 5, kNewPin = 6,
                         kConfirmPin = 7;
    static constexpr uint16_t kChangeMessage = 0x8006;

    explicit CUIBank_SecretNumAdjustment(CUIWindowMgr* windows);
    ~CUIBank_SecretNumAdjustment() override;

    // A new PIN is 4 to 8 ASCII letters and digits; otherwise its text is printed and false returned.
    static bool CheckNewPin(const std::string& pin);

    void SetPinOn(bool on);
    bool IsPinOn() const;
    void SetTexts(const char* newPin, const char* confirmPin);
    CUIChildDlg* GetConfirmDialog() const { return m_pConfirm.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    std::string EditText(int control) const;
    void ClearEdits();
    void EnableEdits(bool enabled);
    void OpenConfirm();
    void Close();

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    std::unique_ptr<CUIChildDlg> m_pConfirm;
};

int Unflat_1D18(CPacketReader* reader);
int Unflat_8005(CPacketReader* reader);
int Unflat_8006(CPacketReader* reader);
int RegisterBankPinMessages();
