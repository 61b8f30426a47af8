#pragma once
// The automated-play report manager (window 348, feature 192): a statement page that reports the current
// target (0x182A) and shows the ten-minute cooldown after a report and the player's own penalty time, and a
// help page. Two pages of id 253 that the manager owns; the reply is read below.
#include <cstdint>
#include <memory>
#include <string>

#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"
#include "windows/hud/CUIPagedWindow.h"

class CUIWindowMgr;
class CUIAutoCheckSystemMgr;

class CUIAutoCheckPage : public CUIBase {
public:
    static constexpr int32_t kPageId = 253;
    static constexpr int kControlCount = 6;
    enum Control : int { kDragBar = 0, kClose = 1, kOtherPage = 2, kReport = 3, kCloseToo = 4, kList = 5 };

    CUIAutoCheckPage(CUIAutoCheckSystemMgr* manager, const char* layout);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetPosition(int x, int y) override;

protected:
    // Before the controls are drawn.
    virtual void BuildText() {}

    CUIAutoCheckSystemMgr* m_pManager;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};

class CUIAutoCheckSystemStatement : public CUIAutoCheckPage {
public:
    static constexpr int32_t kReportCooldownMs = 600000;

    explicit CUIAutoCheckSystemStatement(CUIAutoCheckSystemMgr* manager);

    void SetCooldown(int32_t milliseconds);
    // Milliseconds left, never below 0.
    int64_t RemainingMs() const;
    bool IsCooldownOver() const { return RemainingMs() <= 0; }
    void BuildText() override;

private:
    int32_t m_CooldownMs = 0;
    double m_CooldownStart = 0.0;
};

class CUIAutoCheckSystemHelp : public CUIAutoCheckPage {
public:
    explicit CUIAutoCheckSystemHelp(CUIAutoCheckSystemMgr* manager);
};

class CUIAutoCheckSystemMgr : public CUIPagedWindow {
public:
    static constexpr int32_t kWindowId = 348;
    static constexpr uint16_t kReportRequest = 0x182A;
    enum Page : int { kStatementPage = 0, kHelpPage = 1 };

    explicit CUIAutoCheckSystemMgr(CUIWindowMgr* windows);
    ~CUIAutoCheckSystemMgr() override;

    static CUIAutoCheckSystemMgr* Find();

    void SelectPage(int page);
    CUIAutoCheckSystemStatement* GetStatement() const { return m_pStatement.get(); }
    CUIAutoCheckSystemHelp* GetHelp() const { return m_pHelp.get(); }
    void ShowIfInPrison();
    void ReportTarget();
    void ShowReportResult(int32_t result);
    void Close();

    void SetPosition(int x, int y) override;

private:
    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CUIAutoCheckSystemStatement> m_pStatement;
    std::unique_ptr<CUIAutoCheckSystemHelp> m_pHelp;
};

// The report's reply: result byte and a 32-bit granted value.
int Unflat_182A(CPacketReader* reader);
// The accusation window's reply (0x141E) and the report's (0x182A).
int RegisterAutoCheckMessages();
