#pragma once
// The jukebox (230, feature 26): one of eight tracks is picked; playing it makes the character dance towards
// its target (social motion 528, told to the server with 0x1A0E) and plays the track as background music.
#include <array>
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIJukeBox : public CUIBase {
public:
    static constexpr int32_t kWindowId = 230;
    static constexpr int kControlCount = 5;
    static constexpr int kTrackCount = 8;
    static constexpr int32_t kDanceMotion = 528;
    static constexpr uint16_t kDanceRequest = 0x1A0E;
    enum Control : int { kDragBar = 0, kClose = 1, kPlay = 2, kCloseToo = 3, kList = 4 };
    static const std::array<const char*, kTrackCount> kTrackFiles;

    explicit CUIJukeBox(CUIWindowMgr* windows);

    static CUIJukeBox* Find();

    int GetSelectedTrack() const { return m_Selected; }
    bool IsPlaying() const { return m_Playing != 0; }
    // False when nothing was sent (no player, target or router, no track, the motion refused, the send
    // failed).
    bool PlaySelectedTrack();
    // The playing track's music stops (the selected one's while none plays).
    void StopCurrentTrack();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void FillTrackList();
    void Close();
    int SelectedRow() const;

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    int m_Selected = -1;
    uint8_t m_Playing = 0;
    int m_PlayingTrack = -1;
};
