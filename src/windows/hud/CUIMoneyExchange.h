#pragma once
// The money exchange windows: the main window (276) shows the current bank window's money, the amount set
// aside for the exchange and the exchangeable amount, and asks the server (0x1823 query; 0x1821 out and
// 0x1822 back through message boxes 44 and 45); the amount window (277) moves an amount between the money
// and the set-aside amount. The numbers are the bank window's (MoneyExchangeLinks); without one the
// buttons do nothing. The bank results 0x1821-0x1823 are read here.
#include <cstdint>
#include <functional>
#include <string>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;

// What a bank window keeps for the money exchange.
struct BankExchangeNumbers {
    HalixID2 banker;
    int64_t bankMoney = 0;
    int64_t shownMoney = 0;
    int64_t exchangeable = 0;
    int64_t setAside = 0;
    double nextQuery = 0.0;  // seconds
};

struct MoneyExchangeLinks {
    // The current bank window's numbers (291 with feature 135, else 30); null without one.
    Hook<std::function<BankExchangeNumbers*()>> currentBank{"MoneyExchangeLinks.currentBank"};
};
MoneyExchangeLinks& GetMoneyExchangeLinks();

// A typed amount: decimal digits only (thousands commas skipped), saturating at the largest 64-bit
// value; 0 for anything else, which the callers refuse.
int64_t ParseExchangeAmount(const std::string& text);

class CUIMoneyExchange : public CUIBase {
public:
    static constexpr int32_t kWindowId = 276;
    static constexpr int kTitle = 0, kClose = 1, kToAmount = 2, kExchangeBack = 3, kCloseToo = 4, kQuery = 5,
                         kShownText = 6, kSetAsideText = 7, kExchangeableText = 8, kExchangeOut = 9,
                         kHelp = 10;
    static constexpr int32_t kOutBoxKind = 44, kBackBoxKind = 45;
    static constexpr int64_t kLeastOut = 10000;
    static constexpr double kQueryInterval = 180.0;
    static constexpr uint16_t kQueryMessage = 0x1823;

    explicit CUIMoneyExchange(CUIWindowMgr* windows);
    void FillHelpText();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void SetPosition(int x, int y) override;

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};

class CUIMoneyExchangeWeb : public CUIBase {
public:
    static constexpr int32_t kWindowId = 277;
    static constexpr int kTitle = 0, kCancel = 1, kOk = 2, kCancelToo = 3, kOutBox = 4, kBackBox = 5,
                         kEdit = 6;
    static constexpr int kEditLimit = 16;

    explicit CUIMoneyExchangeWeb(CUIWindowMgr* windows);

    bool IsOutward() const { return m_bOutward; }
    void SetAmountText(const char* text);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void SetPosition(int x, int y) override;

private:
    void SetDirection(bool outward);
    void ClearAmount();
    void Close();

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    bool m_bOutward = true;
};

// The wait line of a refused or too early query: "%s %d %s %d %s %s" (kind 12).
void PrintMoneyExchangeWait(int32_t seconds);

int Unflat_1821(CPacketReader* reader);
int Unflat_1822(CPacketReader* reader);
int Unflat_1823(CPacketReader* reader);
int RegisterMoneyExchangeMessages();
