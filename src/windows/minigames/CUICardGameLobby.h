#pragma once
// The base of the card-game lobbies: one page of a room type's rooms, the selected room's information
// and members, paging, joining and the way back to the channel. The derived lobbies bind the controls.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"
#include "windows/minigames/CardGameRecords.h"

class CUICardGame;
class CUICardGameMakeRoom;
class CUICardGameRoomChat;
class CUICardGamePass;
class CUIControlButton;
class CUIControlImage;
class CUIControlItemListBox;
class CUIControlListBox;
class CUIControlTextBox;
class CUIListBoxItem2;

struct CardGameRoomEntry {
    int32_t roomNumber = 0;
    bool locked = false;
    int32_t players = 0;
    int32_t maxPlayers = 0;
    std::string title;
    int32_t stakeKind = 0;
};

class CUICardGameLobby : public CUIBase {
public:
    static constexpr int kMaxRooms = 9;
    // Drawn per locked row by DrawLockImages, never with the other controls.
    static constexpr int kLockImage = 19;

    explicit CUICardGameLobby(CUICardGame* root);
    ~CUICardGameLobby() override;

    // The open password window, else the open make-room window, takes the event; then the derived
    // lobby's action controls.
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;

    void OnRoomList(int32_t page, int32_t pageCount, int32_t count, const CardGameRoomRecord* records);
    void OnRoomInfo(const CardGameRoomInfo& info);
    void ResetRoomList();
    void ClearRoomInfo();

    void BackToChannel();
    void RefreshPage();
    void JoinSelectedRoom();
    void QuickJoin();
    void OpenMakeRoom();
    void CloseMakeRoom();
    void JoinWithPassword();
    void ClosePassword();
    void SelectRoom();
    void OpenHelp();
    void FirstPage();
    void PrevPage();
    void NextPage();
    void LastPage();
    void ShowMember(int32_t slot);
    void ShowListedMember();
    void ShowTypeLabel();
    void OpenMemberChat(int32_t slot);
    // The lobby's room chat (lobby layouts with a chat frame only), of the card-game room kind.
    void CreateRoomChat();
    void DestroyRoomChat();
    CUICardGameRoomChat* GetRoomChat() const { return m_pRoomChat.get(); }
    // The tier label ("first / second") and colour of a high-stakes kind 4-7; false for other kinds.
    static bool StakeTier(int32_t stakeKind, std::string* label, uint32_t* colour);
    // The stake kind (4-7) of an exact tier stake, 0 otherwise.
    static int32_t StakeKindOfStake(int64_t stake);
    // The action of a clicked control.
    virtual void Click(int index) = 0;

    const std::vector<CardGameRoomEntry>& GetRooms() const { return m_Rooms; }
    CUICardGamePass* GetPassword() const { return m_pPassword.get(); }
    CUICardGameMakeRoom* GetMakeRoom() const { return m_pMakeRoom.get(); }
    bool IsPasswordOpen() const { return m_PasswordOpen != 0; }
    bool IsMakeRoomOpen() const { return m_MakeRoomOpen != 0; }
    int32_t GetSelected() const { return m_Selected; }

    CUICardGame* m_pRoot;
    std::vector<CardGameRoomEntry> m_Rooms;
    CUIControlItemListBox* m_pRoomList = nullptr;
    CardGameRoomInfo m_RoomInfo;
    int32_t m_Selected = -1;
    int32_t m_PageCount = 1;
    int32_t m_Page = 1;
    int32_t m_StakeFilter = 0;
    CUIControlTextBox* m_pTypeLabels[3] = {};
    CUIControlTextBox* m_pTitleText = nullptr;
    CUIControlTextBox* m_pStateText = nullptr;
    CUIControlTextBox* m_pStakeText = nullptr;
    CUIControlTextBox* m_pSeatsText = nullptr;
    CUIControlTextBox* m_pMemberNameText = nullptr;
    CUIControlTextBox* m_pMemberMoneyText = nullptr;
    CUIControlImage* m_pLockImage = nullptr;
    CUIControlListBox* m_pMemberList = nullptr;
    CUIControlTextBox* m_pPageText = nullptr;
    CUIControlBase* m_pChatFrame = nullptr;
    CUIControlButton* m_pMemberButtons[5] = {};
    CUIControlButton* m_pMemberChatButtons[5] = {};
    float m_ClickDelay = 0.49999899f;
    float m_ClickTimer = 0.0f;
    uint8_t m_ClickReady = 1;
    uint8_t m_ListValid = 0;
    uint8_t m_MakeRoomOpen = 0;
    uint8_t m_PasswordOpen = 0;
    std::unique_ptr<CUICardGamePass> m_pPassword;
    // Made by the derived lobby for its room type.
    std::unique_ptr<CUICardGameMakeRoom> m_pMakeRoom;
    std::unique_ptr<CUICardGameRoomChat> m_pRoomChat;

protected:
    // The controls that take a button press while a click is ready.
    virtual bool IsActionControl(int index) const = 0;
    CUIControlTextBox* BindTextBox(int index, bool clear);
    CUIControlImage* BindImage(int index);
    CUIControlButton* BindButton(int index);
    CUIControlBase* BindBox(int index);
    // The room list pages through the server's rooms: no header sorting, no scroll bar.
    void BindRoomList();
    void FillRoomList();
    bool ShowsStakeTiers() const;
    void AddTierCell(CUIListBoxItem2* row, int32_t stakeKind);
    void DrawLockImages();
    bool ValidSelection() const {
        return m_Selected >= 0 && m_Selected < static_cast<int32_t>(m_Rooms.size());
    }
};
