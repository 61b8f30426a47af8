/*
 * Lets the player pick a track from a fixed list, then makes the character dance and changes the
 * background music. A click on a row only moves m_Selected; the play button or a double click
 * stops the current track, runs PlaySelectedTrack and closes the window. PlaySelectedTrack asks
 * for the dance motion, sends the request and starts the music only if the sending succeeded. The
 * playing track is remembered apart from the selection, so that StopCurrentTrack can name the
 * right file later.
 */
#include "windows/hud/CUIJukeBox.h"

#include "core/ServiceHub.h"
#include "core/StateID.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "net/CEntityMessageRouter.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr int kTrackListFont = 1;
constexpr int kTrackRowColour = 13;
constexpr int kDanceMessage = 513;
constexpr uint32_t kDanceState = 0x70001;

// Row text and kTrackFiles are matched by index alone, so a track added, removed or moved here
// needs the same change there.
const char* const kTrackRows[CUIJukeBox::kTrackCount] = {
    " 01 - Let we go",    " 02 - drive with me",   " 03 - dive to your eyes", " 04 - groove love",
    " 05 - Strange mind", " 06 - shake your soul", " 07 - Traffic",           " 08 - inside of me"};

// Guards every index into kTrackFiles; -1, which stands for no row or no track, fails it.
bool IsTrack(int index) {
    return index >= 0 && index < CUIJukeBox::kTrackCount;
}

}  // namespace

// These strings go to the sound service as they stand, both to start and to stop a track, so
// changing a path asks for another file.
const std::array<const char*, CUIJukeBox::kTrackCount> CUIJukeBox::kTrackFiles = {
    "JukeBox\\01_Let_we_go.mp3",   "JukeBox\\02_Drvie_with_me.mp3", "JukeBox\\03_Dive_to_your_eyes.mp3",
    "JukeBox\\04_Groove_love.mp3", "JukeBox\\05_Strange_mind.mp3",  "JukeBox\\06_Shake_your_soul.mp3",
    "JukeBox\\07_Traffic.mp3",     "JukeBox\\08_Indise_of_me.mp3"};

CUIJukeBox::CUIJukeBox(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadCountedLayout(*this, "Juke_Box.ui", kControlCount);
    FillTrackList();
}

CUIJukeBox* CUIJukeBox::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIJukeBox*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Runs once, from the constructor, after the layout has been loaded, since the list box comes from
// that layout.
void CUIJukeBox::FillTrackList() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    list->Clear();
    list->SetFont(kTrackListFont);
    for (const char* row : kTrackRows) list->AddText(row, kTrackRowColour, 1);
}

int CUIJukeBox::SelectedRow() const {
    const auto* list = dynamic_cast<const CUIControlListBox*>(GetControl(kList));
    const int row = list ? list->GetSelectedIndex() : -1;
    return IsTrack(row) ? row : -1;
}

void CUIJukeBox::Close() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

// True only when the request went out and the music was changed. The early refusals leave
// m_Playing and m_PlayingTrack as they were.
bool CUIJukeBox::PlaySelectedTrack() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CEntityMessageRouter* router = CEntityMessageRouter::GetInstance();
    CDisposer* disposer = CDisposer::GetInstance();
    if (!player || !router || !disposer || !IsTrack(m_Selected)) return false;
    const HalixID2 target = player->GetSceneTarget();
    // The target is tested first, so without one no motion is requested. A refused motion ends the
    // attempt before anything is sent.
    if (target.IsNull() || !player->RequestSocialMotion(kDanceMotion)) return false;
    router->SendEntityMessage(kDanceMessage, player->GetID(), player->GetID(), StateID(kDanceState));
    uint8_t body[12];
    // Three 32-bit values, lowest byte first: target type at 0, target id at 4, motion at 8. A
    // target id of 0x01020304 fills bytes 4 to 7 with 04 03 02 01.
    for (int i = 0; i < 4; ++i) {
        body[i] = static_cast<uint8_t>(target.m_Type >> (8 * i));
        body[4 + i] = static_cast<uint8_t>(target.m_ID >> (8 * i));
        body[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(kDanceMotion) >> (8 * i));
    }
    // Zero means success here. On failure the music stays unchanged, though the motion and the
    // entity message have already gone out.
    if (disposer->SendProtocol(kDanceRequest, body) != 0) return false;
    Services().Sound().ChangeBackgroundMusic(kTrackFiles[static_cast<size_t>(m_Selected)]);
    m_Playing = 1;
    m_PlayingTrack = m_Selected;
    return true;
}

void CUIJukeBox::StopCurrentTrack() {
    // A click on another row moves the selection before a double click plays it: the track that plays is
    // the one to stop.
    const int track = m_Playing && IsTrack(m_PlayingTrack) ? m_PlayingTrack : m_Selected;
    // With nothing playing and no valid selection there is no file to name, so the call does
    // nothing.
    if (!IsTrack(track)) return;
    Services().Sound().StopMusic(kTrackFiles[static_cast<size_t>(track)], 0.0f);
    m_Playing = 0;
    m_PlayingTrack = -1;
}

bool CUIJukeBox::OnLButtonDown() {
    return PressFirstControl(kDragBar, m_DragX, m_DragY) >= 0;
}

bool CUIJukeBox::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    // Returns before the click sound, so letting go of the drag bar stays silent.
    if (index == kDragBar) return true;
    Services().Sound().PlayInterfaceSound("click.wav");
    if (index == kPlay) {
        if (IsTrack(m_Selected)) StopCurrentTrack();
        PlaySelectedTrack();
        // The window closes whether or not the track could be started.
        Close();
    } else if (index == kList) {
        // A click in the list that hits no row keeps the earlier selection.
        if (const int row = SelectedRow(); row >= 0) m_Selected = row;
    } else if (index == kClose || index == kCloseToo) {
        Close();
    }
    return true;
}

bool CUIJukeBox::OnLButtonDblClk() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDblClk);
    if (index < 0) return false;
    if (index == kList) {
        Services().Sound().PlayInterfaceSound("click.wav");
        if (const int row = SelectedRow(); row >= 0) {
            // Stopping comes before the selection changes, because StopCurrentTrack falls back on
            // m_Selected when no playing track is recorded; afterwards it would name the new row.
            StopCurrentTrack();
            m_Selected = row;
            PlaySelectedTrack();
        }
        Close();
    }
    return true;
}

bool CUIJukeBox::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kDragBar), m_DragX, m_DragY);
    // Hover results are ignored, so each control gets the call on each move and can update its own
    // state.
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIJukeBox::OnMouseWheel(int delta) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    return list && list->OnMouseWheel(delta);
}

void CUIJukeBox::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIJukeBox::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    // Moving the window alone would leave its controls behind; they are placed again from the new
    // m_X and m_Y.
    ArrangeControls();
}
