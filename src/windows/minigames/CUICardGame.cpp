/*
 * Root window of the card games: it owns the manager, the pages and the overlays, and shows one
 * page at a time, chosen by a screen state from 1 to 11. ShowScreen switches pages, drops the
 * one-to-one chats and decides whether the channel music plays. Left clicks go to the topmost
 * layer first (popup, help, banish, chat, page) and Draw paints these layers in the opposite
 * order, so the two orders must be kept in step. LeaveCardGame is the way out and ends by closing
 * the window.
 */
#include "windows/minigames/CUICardGame.h"

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "sound/CZoneBgmPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CCardGameOneToOneChatMgr.h"
#include "windows/minigames/CCardImageSet.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUIBadugiPokerPlay.h"
#include "windows/minigames/CUICardGameChannel.h"
#include "windows/minigames/CUICardGameHelp.h"
#include "windows/minigames/CUICardGameLobbyHighRanking.h"
#include "windows/minigames/CUICardGameLobbyLowerRanking.h"
#include "windows/minigames/CUICardGameMall.h"
#include "windows/minigames/CUICardGameRoomChat.h"
#include "windows/minigames/CUISutdaPlay.h"

namespace {

constexpr const char* kRootChannelMusic = "MiniCardGame\\channel_bgm.mp3";
// The index is the lobby's slot in m_pLobbies: room type 4 is in slot 2. Types 2, 5 and 8 have no
// lobby.
constexpr int32_t kRootLobbyRoomTypes[6] = {1, 3, 4, 6, 7, 9};

}  // namespace

CUICardGame::CUICardGame(CUIWindowMgr* windows)
    : CUIGameWindow(windows, kWindowId, "CUICardGame"), m_pWindowMgr(windows) {
    m_pManager = std::make_unique<CCardGameManager>(this);
    m_pChannel = std::make_unique<CUICardGameChannel>(this);
    // Read once here, so the kind of each lobby is fixed for the life of the window.
    const bool high = CFeatureSwitch::Instance().IsEnabled(181);
    // Creation order: room types 1, 4, 7, then 3, 6, 9 (the high-stakes kind with feature 181).
    for (int i : {0, 2, 4, 1, 3, 5}) {
        const int32_t type = kRootLobbyRoomTypes[i];
        if (high && (type == 3 || type == 6 || type == 9))
            m_pLobbies[i] = std::make_unique<CUICardGameLobbyHighRanking>(this, type);
        else
            m_pLobbies[i] = std::make_unique<CUICardGameLobbyLowerRanking>(this, type);
    }
    m_pMall = std::make_unique<CUICardGameMall>(this);
    m_pSutdaPlay = std::make_unique<CUISutdaPlay>(this);
    m_pBadugiPlay = std::make_unique<CUIBadugiPokerPlay>(this);
    m_p20BadugiPlay = std::make_unique<CUI20BadugiPokerPlay>(this);
    m_pImageSet = std::make_unique<CCardImageSet>();
    m_pHelp = std::make_unique<CUICardGameHelp>(this);
    m_pBanish = std::make_unique<CUICardGameBanish>(this);
    // Without feature 173 the chat manager stays null, so its users have to test it. The same
    // feature gives the badugi tables the layout with the chat button.
    if (CFeatureSwitch::Instance().IsEnabled(173))
        m_pChatMgr = std::make_unique<CCardGameOneToOneChatMgr>(this);
}

CUICardGame::~CUICardGame() {
    SetInCardGame(false);
    if (m_pPopup) m_pPopup->Hide();
}

// Null when there is no window manager, no window with this id, or a window of another type under
// it.
CUICardGame* CUICardGame::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUICardGame*>(windows->FindWindowById(kWindowId)) : nullptr;
}

CCardGameManager* CUICardGame::FindManager() {
    CUICardGame* root = Find();
    return root ? root->GetManager() : nullptr;
}

CUICardGameLobby* CUICardGame::GetLobby(int32_t roomType) const {
    for (int i = 0; i < 6; ++i)
        if (kRootLobbyRoomTypes[i] == roomType) return m_pLobbies[i].get();
    return nullptr;
}

// Kinds 2 and 3 are also the numbers the badugi windows pass to GetRule, so both sides have to
// agree.
CUICardGamePlay* CUICardGame::GetPlayWindow(int32_t kind) const {
    switch (kind) {
        case 1:
            return m_pSutdaPlay.get();
        case 2:
            return m_pBadugiPlay.get();
        case 3:
            return m_p20BadugiPlay.get();
        default:
            return nullptr;
    }
}

// States 2 to 7 are the lobbies in order of room type. States 8 to 10 are the tables: state 9
// gives kind 9 - 7 = 2, the four-card badugi.
CUIBase* CUICardGame::WindowOfScreen(int32_t state) const {
    switch (state) {
        case 1:
            return m_pChannel.get();
        case 2:
            return GetLobby(1);
        case 3:
            return GetLobby(3);
        case 4:
            return GetLobby(4);
        case 5:
            return GetLobby(6);
        case 6:
            return GetLobby(7);
        case 7:
            return GetLobby(9);
        case 8:
        case 9:
        case 10:
            return GetPlayWindow(state - 7);
        case 11:
            return m_pMall.get();
        default:
            return nullptr;
    }
}

void CUICardGame::StopWorldMusic() {
    // The card games' own music is never the world's.
    StopZoneMusic({kRootChannelMusic, "MiniCardGame\\card_bgm01.mp3"});
}

// The old page is hidden first and the new state stored before the new page's Show runs. A state
// without a page leaves no current page and the music as it was.
void CUICardGame::ShowScreen(int32_t state) {
    SetInCardGame(true);
    if (m_pCurrent) {
        m_pCurrent->Hide();
        m_pCurrent = nullptr;
    }
    m_ScreenState = state;
    m_pCurrent = WindowOfScreen(state);
    if (m_pChatMgr) {
        m_pChatMgr->HideAll();
        m_pChatMgr->DropAll();
    }
    SoundServices& sound = Services().Sound();
    if ((state >= 1 && state <= 7) || state == 11) {
        // The flag keeps the track running while the player moves between channel, lobbies and
        // mall: going from state 2 to 3 does not restart it. The tables stop it and clear the
        // flag, so coming back starts it again.
        if (!m_ChannelMusicOn) {
            sound.SetEntitySoundsEnabled(false);
            StopWorldMusic();
            sound.PlayMusic(kRootChannelMusic, true, 0.0f);
            m_ChannelMusicOn = 1;
        }
    } else if (state >= 8 && state <= 10) {
        sound.StopMusic(kRootChannelMusic, 0.0f);
        m_ChannelMusicOn = 0;
    }
    if (m_pCurrent) m_pCurrent->Show();
}

// A popup, the open help or the open banish window takes the whole click, even when it answers
// false, so nothing reaches the page beneath. What the chat manager does not take goes on to the
// page.
bool CUICardGame::OnLButtonDown() {
    if (m_pPopup) return m_pPopup->OnLButtonDown();
    if (m_HelpOpen && m_pHelp) return m_pHelp->OnLButtonDown();
    if (m_BanishOpen && m_pBanish) return m_pBanish->OnLButtonDown();
    if (m_pChatMgr && m_pChatMgr->OnLButtonDown()) return true;
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUICardGame::OnLButtonUp() {
    if (m_pPopup) {
        // Ok in the popup ends the card game. The result has to be read before ClosePopup, which
        // destroys the popup. Other releases are swallowed while it is open.
        if (m_pPopup->OnLButtonUp() && m_pPopup->GetResult() == CUIChildDlg::kOk) {
            ClosePopup();
            if (m_ScreenState == 11 && m_pMall) m_pMall->ClearGoods();
            LeaveCardGame();
        }
        return true;
    }
    if (m_HelpOpen && m_pHelp) return m_pHelp->OnLButtonUp();
    if (m_BanishOpen && m_pBanish) return m_pBanish->OnLButtonUp();
    if (m_pChatMgr && m_pChatMgr->OnLButtonUp()) return true;
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUICardGame::OnMouseMove() {
    if (m_pPopup) return m_pPopup->OnMouseMove();
    if (m_pChatMgr && m_pChatMgr->OnMouseMove()) return true;
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

bool CUICardGame::OnRButtonDown() {
    return m_pCurrent && m_pCurrent->OnRButtonDown();
}

bool CUICardGame::OnRButtonUp() {
    return m_pCurrent && m_pCurrent->OnRButtonUp();
}

bool CUICardGame::OnMouseWheel(int delta) {
    if (m_HelpOpen && m_pHelp) return m_pHelp->OnMouseWheel(delta);
    if (m_pChatMgr && m_pChatMgr->OnMouseWheel(delta)) return true;
    // The channel page (1) and the mall (11) are outside this range and get no wheel from here.
    if (m_ScreenState >= 2 && m_ScreenState <= 10 && m_pCurrent) return m_pCurrent->OnMouseWheel(delta);
    return false;
}

void CUICardGame::Update(float seconds) {
    // Repeated on every update, so zone music that starts while the window is open is handled too,
    // not just music playing when a page was shown.
    StopWorldMusic();
    if (m_pCurrent) m_pCurrent->Update(seconds);
    m_pManager->Update(seconds);
    if (m_pChatMgr) m_pChatMgr->Update(seconds);
    if (m_pPopup) m_pPopup->Update(seconds);
}

void CUICardGame::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
    if (m_pChatMgr) m_pChatMgr->Draw();
    if (m_BanishOpen && m_pBanish) m_pBanish->Draw();
    if (m_HelpOpen && m_pHelp) m_pHelp->Draw();
    if (m_pPopup) m_pPopup->Draw();
}

// Hands the window's position to the pages again, which also centres the tables anew.
void CUICardGame::Show() {
    CUIGameWindow::Show();
    SetPosition(m_X, m_Y);
}

void CUICardGame::Hide() {
    CloseHelp();
    CloseBanish();
    if (m_pCurrent) m_pCurrent->Hide();
    // With no current page, updates, drawing and clicks reach no page until ShowScreen sets one.
    m_pCurrent = nullptr;
    // Closed by any road, the window gives the mouse back.
    SetInCardGame(false);
    CUIGameWindow::Hide();
}

// Channel, lobbies and mall follow the given corner; the three tables ignore it and centre
// themselves.
void CUICardGame::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    if (m_pChannel) m_pChannel->SetPosition(x, y);
    for (auto& lobby : m_pLobbies)
        if (lobby) lobby->SetPosition(x, y);
    if (m_pSutdaPlay) m_pSutdaPlay->CenterOnScreen();
    if (m_pMall) m_pMall->SetPosition(x, y);
    if (m_pChatMgr) m_pChatMgr->RelayoutAll();
    if (m_pBadugiPlay) m_pBadugiPlay->CenterOnScreen();
    if (m_p20BadugiPlay) m_p20BadugiPlay->CenterOnScreen();
}

// Centres the help window: at a screen width of 1024, a help window 400 wide starts at 512 - 200 =
// 312. The position fields are written directly, so ArrangeControls has to follow them.
void CUICardGame::OpenHelp() {
    if (!m_pHelp) return;
    m_HelpOpen = 1;
    m_pHelp->m_X = g_UIScreenWidth / 2 - m_pHelp->m_Width / 2;
    m_pHelp->m_Y = g_UIScreenHeight / 2 - m_pHelp->m_Height / 2;
    m_pHelp->ArrangeControls();
    m_pHelp->Show();
    m_pHelp->FillForScreen(m_ScreenState);
}

void CUICardGame::CloseHelp() {
    m_HelpOpen = 0;
    if (m_pHelp) m_pHelp->Hide();
}

void CUICardGame::CloseBanish() {
    m_BanishOpen = 0;
    if (m_pBanish) m_pBanish->Hide();
}

bool CUICardGame::IsMouseOver() {
    if (m_pPopup && m_pPopup->IsMouseOver()) return true;
    if (m_pChatMgr && m_pChatMgr->IsMouseOver()) return true;
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

bool CUICardGame::DrawCardFace(int x, int y, int32_t card) {
    return m_pImageSet && m_pImageSet->DrawCardFace(x, y, card);
}

// Chip pictures share the effect numbers, starting at 24: stack 3 draws effect 27.
bool CUICardGame::DrawChip(int x, int y, int32_t stack) {
    return m_pImageSet && m_pImageSet->DrawEffect(x, y, stack + 24);
}

bool CUICardGame::DrawEffect(int x, int y, int32_t key) {
    return m_pImageSet && m_pImageSet->DrawEffect(x, y, key);
}

// Passes a line to the room chat of the current lobby or table. True means a chat with a list was
// there to take it; the channel page and the mall have no branch here and give false.
bool CUICardGame::AddChatLine(const std::string& text, int32_t colour) {
    if (m_ScreenState >= 2 && m_ScreenState <= 7) {
        auto* lobby = dynamic_cast<CUICardGameLobby*>(WindowOfScreen(m_ScreenState));
        CUICardGameRoomChat* chat = lobby ? lobby->GetRoomChat() : nullptr;
        if (!chat || !chat->GetChatList()) return false;
        chat->AddChatLine(text, colour);
        return true;
    }
    if (m_ScreenState < 8 || m_ScreenState > 10) return false;
    CUICardGamePlay* play = GetPlayWindow(m_ScreenState - 7);
    if (!play || !play->GetRoomChat() || !play->GetRoomChat()->GetChatList()) return false;
    play->AddRoomLog(text, colour);
    return true;
}

// Can be called with no popup open, as ShowBanishNotice does before it makes a new one.
void CUICardGame::ClosePopup() {
    if (m_pPopup) m_pPopup->Hide();
    m_pPopup.reset();
}

// Replaces any open popup. Its Ok is handled in OnLButtonUp, which closes the notice and leaves
// the card game.
void CUICardGame::ShowBanishNotice() {
    ClosePopup();
    m_pPopup = std::make_unique<CUIChildDlg>(131, 0, 0, 0, 0, GameText(19022), 0, true, false, false);
    m_pPopup->SetMessage(GameText(19023), 13);
    m_pPopup->CenterOnScreen();
    m_pPopup->Show();
}

// The flag limits the sound part to times when the channel music is on, so a second call skips it.
// Chats are dropped before the window is closed.
void CUICardGame::LeaveCardGame() {
    if (m_ChannelMusicOn) {
        Services().Sound().StopMusic(kRootChannelMusic, 0.0f);
        Services().Sound().SetEntitySoundsEnabled(true);
        m_ChannelMusicOn = 0;
    }
    if (m_pChatMgr) {
        m_pChatMgr->HideAll();
        m_pChatMgr->DropAll();
    }
    SetInCardGame(false);
    if (m_pWindowMgr) m_pWindowMgr->CloseWindowById(kWindowId);
}

// The card game is closed before entry to baccarat is requested. Without a baccarat data instance,
// the call ends with the card game closed and nothing opened.
void CUICardGame::SwitchToBaccarat() {
    LeaveCardGame();
    if (CUIBaccaratData* baccarat = CUIBaccaratData::GetInstance()) baccarat->RequestEnter();
}
