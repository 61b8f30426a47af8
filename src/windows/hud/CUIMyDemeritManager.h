#pragma once
// The local player's own demerit state (window 248, feature 61 without 192): the points, whether a
// penalty runs and how long it still lasts, and a help page with the rules. Three pages of id 253 that the
// manager owns: demerit (0), accusation information (1, no control leads to it) and help (2). The state
// comes from 0x1A11, 0x1A13 and 0x1A14, read below, and is kept whether or not the window exists.
#include <cstdint>
#include <memory>
#include <string>

#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"
#include "windows/hud/CUIPagedWindow.h"
class CUIWindowMgr;

// The demerit fields of the local player (reset when another character becomes the local player).
struct MyDemeritRecord {
    uint32_t owner = 0;
    int32_t points = 0;
    uint8_t penaltyFlag = 0;
    int32_t penaltySeconds = 0;
    // Seconds on the performance clock.
    double penaltyEnd = 0.0;
    uint8_t level = 0;
};
// Null without a local player.
MyDemeritRecord* LocalDemeritRecord();
// The state the character reply brings: points, penalty seconds (with their end time when positive) and
// flag.
void StoreLoginDemeritState(int32_t points, int32_t seconds, uint8_t flag);

// "%d %s : %d %s : %d %s : %d %s" of days, hours, minutes and seconds with their unit texts.
std::string DemeritUnitsText(int64_t seconds);
// The same, but "0" at or below 0 (the demerit page's time left).
std::string DemeritTimeText(int64_t seconds);

class CUIMyDemeritManager;

class CUIMyDemeritPage : public CUIBase {
public:
    static constexpr int32_t kPageId = 253;
    static constexpr int kDragBar = 0;
    static constexpr int kClose = 1;

    CUIMyDemeritPage(CUIMyDemeritManager* manager, const char* layout, int controlCount, int x, int y,
                     int width, int height);

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void SetRect(int x, int y, int width, int height) override;
    void Draw() override;

protected:
    CUIMyDemeritManager* m_pManager;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};

class CUIMyDemerit : public CUIMyDemeritPage {
public:
    static constexpr int kControlCount = 7;
    static constexpr int kPoints = 3;
    static constexpr int kRemaining = 4;
    static constexpr int kHelp = 5;
    static constexpr int kPenaltyState = 6;

    CUIMyDemerit(CUIMyDemeritManager* manager, int x, int y, int width, int height);
    bool OnLButtonUp() override;
    void Draw() override;
    void BuildText();
};

class CUIMyDemeritAccuseInfo : public CUIMyDemeritPage {
public:
    static constexpr int kControlCount = 6;
    static constexpr int kDemeritPage = 2;
    static constexpr int kHelp = 5;

    CUIMyDemeritAccuseInfo(CUIMyDemeritManager* manager, int x, int y, int width, int height);
    bool OnLButtonUp() override;
};

class CUIMyDemeritHelp : public CUIMyDemeritPage {
public:
    static constexpr int kControlCount = 5;
    static constexpr int kDemeritPage = 2;
    static constexpr int kHelpList = 3;

    CUIMyDemeritHelp(CUIMyDemeritManager* manager, int x, int y, int width, int height);
    bool OnLButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void BuildText();
};

class CUIMyDemeritManager : public CUIPagedWindow {
public:
    static constexpr int32_t kWindowId = 248;
    enum Page : int16_t { kDemeritPage = 0, kAccuseInfoPage = 1, kHelpPage = 2 };

    CUIMyDemeritManager(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIMyDemeritManager() override;

    static CUIMyDemeritManager* Find();

    void SelectPage(int index);
    int GetPageIndex() const { return m_PageIndex; }
    CUIBase* GetPage(int index) const;
    void Close();

    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int, int) override {}

private:
    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CUIMyDemerit> m_pDemerit;
    std::unique_ptr<CUIMyDemeritHelp> m_pHelp;
    std::unique_ptr<CUIMyDemeritAccuseInfo> m_pAccuseInfo;
    int16_t m_PageIndex = kDemeritPage;
};

// The demerit messages (bodies of 14, 6 and 5 bytes).
int Unflat_1A11(CPacketReader* reader);
int Unflat_1A13(CPacketReader* reader);
int Unflat_1A14(CPacketReader* reader);
int RegisterDemeritMessages();
