#pragma once
// Window 306: the one window of the card games. It owns the manager, the channel, the lobbies, the table
// windows and the card images, shows one screen at a time, switches between the channel music and the
// world's, and while the game is active takes the mouse from every other window.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/CUIGameWindow.h"

class CCardGameManager;
class CCardGameOneToOneChatMgr;
class CUICardGameMall;
class CCardImageSet;
class CUICardGameChannel;
class CUICardGameLobby;
class CUICardGamePlay;
class CUIChildDlg;
class CUISutdaPlay;
class CUIBadugiPokerPlay;
class CUI20BadugiPokerPlay;
class CUICardGameHelp;
class CUICardGameBanish;

class CUICardGame : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 306;
    static constexpr int kScreens = 11;

    explicit CUICardGame(CUIWindowMgr* windows);
    ~CUICardGame() override;

    // Window 306 while the window manager holds it.
    static CUICardGame* Find();
    // The manager of window 306; null without the window.
    static CCardGameManager* FindManager();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

    void ShowScreen(int32_t state);
    CUICardGameLobby* GetLobby(int32_t roomType) const;
    CUICardGamePlay* GetPlayWindow(int32_t kind) const;
    CUICardGameChannel* GetChannel() const { return m_pChannel.get(); }
    CCardGameManager* GetManager() const { return m_pManager.get(); }
    CCardImageSet* GetImageSet() const { return m_pImageSet.get(); }
    CUIBase* GetCurrent() const { return m_pCurrent; }
    int32_t GetScreenState() const { return m_ScreenState; }
    bool IsChannelMusicOn() const { return m_ChannelMusicOn != 0; }
    CUIChildDlg* GetPopup() const { return m_pPopup.get(); }
    CUICardGameMall* GetMall() const { return m_pMall.get(); }
    // Null while feature 173 is off.
    CCardGameOneToOneChatMgr* GetChatManager() const { return m_pChatMgr.get(); }

    bool DrawCardFace(int x, int y, int32_t card);
    bool DrawChip(int x, int y, int32_t stack);
    bool DrawEffect(int x, int y, int32_t key);

    // False when the current screen has no room chat to take the line.
    bool AddChatLine(const std::string& text, int32_t colour);
    void CloseBanish();
    void OpenHelp();
    void CloseHelp();
    bool IsHelpOpen() const { return m_HelpOpen != 0; }
    CUICardGameHelp* GetHelp() const { return m_pHelp.get(); }
    CUICardGameBanish* GetBanish() const { return m_pBanish.get(); }
    void ClosePopup();
    void ShowBanishNotice();
    void LeaveCardGame();
    void SwitchToBaccarat();

private:
    CUIBase* WindowOfScreen(int32_t state) const;
    void StopWorldMusic();
    void SetInCardGame(bool on) { m_GameRunning = on ? 1 : 0; }

    CUIWindowMgr* m_pWindowMgr;
    std::unique_ptr<CCardGameManager> m_pManager;
    std::unique_ptr<CUICardGameChannel> m_pChannel;
    // Lobbies of room types 1, 3, 4, 6, 7, 9.
    std::unique_ptr<CUICardGameLobby> m_pLobbies[6];
    std::unique_ptr<CUISutdaPlay> m_pSutdaPlay;
    int32_t m_ScreenState = 0;
    CUIBase* m_pCurrent = nullptr;
    std::unique_ptr<CCardImageSet> m_pImageSet;
    uint8_t m_HelpOpen = 0;
    uint8_t m_BanishOpen = 0;
    uint8_t m_ChannelMusicOn = 0;
    std::unique_ptr<CUIChildDlg> m_pPopup;
    std::unique_ptr<CUICardGameMall> m_pMall;
    std::unique_ptr<CCardGameOneToOneChatMgr> m_pChatMgr;
    std::unique_ptr<CUIBadugiPokerPlay> m_pBadugiPlay;
    std::unique_ptr<CUI20BadugiPokerPlay> m_p20BadugiPlay;
    std::unique_ptr<CUICardGameHelp> m_pHelp;
    std::unique_ptr<CUICardGameBanish> m_pBanish;
};
