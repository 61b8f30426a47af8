/*
 * Runs the two windows of the money exchange and applies the server's answers to them. Windows and
 * reply handlers share one BankExchangeNumbers record, fetched through CurrentBank on each use and
 * possibly null. The amount window only shifts money locally between shownMoney and setAside; the
 * main window shows the sums, opens a question box for either direction of exchange and sends the
 * query. Successful replies then replace the local numbers with the server's.
 */
#include "windows/hud/CUIMoneyExchange.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/ByteReader.h"
#include "core/ServiceHub.h"
#include "item/HalixItemManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Time.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr int kMoneyLineKind = 12;
constexpr int kMoneyFeedbackKind = 6;
constexpr int32_t kMoneyHelpFirst = 1905000, kMoneyHelpLast = 1905004;
constexpr int32_t kMoneyBackPrompt = 1905007, kMoneyOutSuffix = 1905008, kMoneyTooMuch = 1905009;
constexpr int32_t kMoneyTooLittle = 1905012, kMoneyDeposited = 1905005, kMoneyWithdrawn = 1905006;
constexpr int32_t kMoneyWaitFirst = 1905010, kMoneyMinutes = 5036, kMoneySeconds = 8012,
                  kMoneyWaitLast = 1905011;
constexpr int kMoneyEditFont = 2;

// A missing table or entry becomes an empty string, so results can be joined or passed to %s
// without a check.
std::string MoneyText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void MoneyLine(const std::string& text, int kind) {
    Services().Chat().AddSystemMessage(text.c_str(), kind);
}

std::string Money(int64_t amount) {
    std::string text;
    FontClass::FormatMoney(text, amount);
    return text;
}

// The bank's numbers come from the server: a sum never wraps.
int64_t MoneySum(int64_t a, int64_t b) {
    int64_t sum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which limit applies: the largest value plus 1 stays the largest value.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

// Null while the link is unset or has no bank to give; callers then skip whatever needs the
// numbers.
BankExchangeNumbers* CurrentBank() {
    const auto& bank = GetMoneyExchangeLinks().currentBank;
    return bank ? bank() : nullptr;
}

// Seconds on the timeGetTime clock, not the time of day. nextQuery is set from this same clock,
// and the two may only be compared with each other.
double NowSeconds() {
    return win32::timeGetTime() / 1000.0;
}

bool HoverControls(CUIBase& window) {
    for (int i = 0; i < window.GetControlCount(); ++i)
        if (CUIControlBase* control = window.GetControl(i)) control->OnMouseHover();
    return window.IsMouseOver();
}

void DrawMoneyLists(CUIBase& window) {
    // Back controls are drawn first so that the others lie on top of them.
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

// Returns the index of the pressed control, or -1 when none took the press. Control 0 starts the
// drag, so the handle has to stay first in both layouts.
int PressMoneyControl(CUIBase& window, int32_t& dragX, int32_t& dragY) {
    CUIControlBase* taken = nullptr;
    if (!window.GetLButtonDownControl(&taken) || !taken) return -1;
    const int index = window.GetControlIndex(taken);
    if (index == 0) GrabWindow(window, dragX, dragY);
    return index;
}

// Only puts the question; neither the bank's numbers nor the server is touched here.
void AskMoneyBox(int32_t kind, const std::string& text) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    if (CUIMsgBox* box = boxes->ShowMessageBox(CUIMoneyExchange::kWindowId, kind, HalixID2(), 0, 0, 0, 0,
                                               text.c_str(), true, true, 0.0f))
        box->CenterOnScreen();
}

}  // namespace

MoneyExchangeLinks& GetMoneyExchangeLinks() {
    static MoneyExchangeLinks links;
    return links;
}

// Commas are skipped wherever they stand, and any other character that is not a digit voids the
// whole text: "1,250" gives 1250, while "-5", "12a" and an empty text give 0. Callers can
// therefore treat 0 as no usable amount.
int64_t ParseExchangeAmount(const std::string& text) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    bool digits = false;
    for (char c : text) {
        if (c == ',') continue;
        if (c < '0' || c > '9') return 0;
        digits = true;
        const int digit = c - '0';
        // The limit is tested before multiplying, so the product cannot overflow. Once the value
        // has reached kMax, further digits leave it there.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return digits ? value : 0;
}

void PrintMoneyExchangeWait(int32_t seconds) {
    char line[512];
    // Splits the wait into minutes and seconds, so 125 is shown as 2 and 5.
    std::snprintf(line, sizeof line, "%s %d %s %d %s %s", MoneyText(kMoneyWaitFirst).c_str(), seconds / 60,
                  MoneyText(kMoneyMinutes).c_str(), seconds % 60, MoneyText(kMoneySeconds).c_str(),
                  MoneyText(kMoneyWaitLast).c_str());
    MoneyLine(line, kMoneyLineKind);
}

// ---- the main window ----

CUIMoneyExchange::CUIMoneyExchange(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadWindowLayout(*this, "Money_Exchange_1.ui");
    ArrangeControls();
    // Centring uses the window's size, so the layout has to be loaded before this.
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
    FillHelpText();
}

void CUIMoneyExchange::FillHelpText() {
    auto* help = dynamic_cast<CUIControlListBox*>(GetControl(kHelp));
    if (!help) return;
    // Clearing first lets the method run again without doubling the lines.
    help->Clear();
    help->SetFont(7);
    help->SetRowGap(10);
    for (int32_t id = kMoneyHelpFirst; id <= kMoneyHelpLast; ++id)
        help->AddText(MoneyText(id).c_str(), 13, 0);
}

bool CUIMoneyExchange::OnLButtonDown() {
    return PressMoneyControl(*this, m_DragX, m_DragY) >= 0;
}

bool CUIMoneyExchange::OnLButtonUp() {
    CUIControlBase* taken = nullptr;
    if (!GetLButtonUpControl(&taken) || !taken) return false;
    BankExchangeNumbers* bank = CurrentBank();
    switch (GetControlIndex(taken)) {
        case kClose:
        case kCloseToo:
            if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
            break;
        case kToAmount:
            if (m_pWindows) m_pWindows->ToggleWindowById(CUIMoneyExchangeWeb::kWindowId);
            break;
        case kExchangeBack:
            // With nothing exchangeable the click is passed over without a message.
            if (bank && bank->exchangeable > 0) AskMoneyBox(kBackBoxKind, MoneyText(kMoneyBackPrompt));
            break;
        case kQuery: {
            if (!bank) break;
            // 0: no query answered yet. Otherwise a wait that truncates to 0 seconds still waits.
            const double wait = bank->nextQuery - NowSeconds();
            // With nextQuery at 100.0 and the clock at 100.4, wait is -0.4 and a wait of 0 seconds
            // is printed; the query goes out from 101.0 on. nextQuery itself moves only when a
            // successful answer arrives, not on sending.
            if (bank->nextQuery > 0.0 && wait > -1.0) {
                PrintMoneyExchangeWait(static_cast<int32_t>(wait));
            } else {
                uint8_t body[8] = {};
                // Writes both halves of the banker's id lowest byte first, m_Type in bytes 0-3 and
                // m_ID in bytes 4-7; 0x01020304 becomes 04 03 02 01.
                for (int i = 0; i < 4; ++i) {
                    body[i] = static_cast<uint8_t>(bank->banker.m_Type >> (8 * i));
                    body[4 + i] = static_cast<uint8_t>(bank->banker.m_ID >> (8 * i));
                }
                SendItemMessage(kQueryMessage, body, sizeof body);
            }
            break;
        }
        case kExchangeOut:
            if (!bank || bank->setAside <= 0) break;
            // A sum of 0 was already passed over in silence; one above 0 but under the minimum
            // gets a message instead of the question box.
            if (bank->setAside < kLeastOut)
                MoneyLine(MoneyText(kMoneyTooLittle), kMoneyFeedbackKind);
            else
                AskMoneyBox(kOutBoxKind, Money(bank->setAside) + MoneyText(kMoneyOutSuffix));
            break;
        default:
            break;
    }
    return false;
}

bool CUIMoneyExchange::OnMouseMove() {
    if (const CUIControlBase* handle = GetControl(kTitle)) FollowDragHandle(*this, handle, m_DragX, m_DragY);
    return HoverControls(*this);
}

void CUIMoneyExchange::Draw() {
    // The texts are refreshed on every draw, so code that changes the numbers need not tell the
    // window. Without a bank the last texts stay.
    if (const BankExchangeNumbers* bank = CurrentBank()) {
        SetControlText(*this, kShownText, Money(bank->shownMoney));
        SetControlText(*this, kSetAsideText, Money(bank->setAside));
        SetControlText(*this, kExchangeableText, Money(bank->exchangeable));
    }
    DrawMoneyLists(*this);
}

// Opening the window undoes local moves: all of the bank's money is shown again and nothing is set
// aside. From then on the amount window only moves money between these two fields.
void CUIMoneyExchange::Show() {
    if (BankExchangeNumbers* bank = CurrentBank()) {
        bank->shownMoney = bank->bankMoney;
        bank->setAside = 0;
    }
    CUIBase::Show();
}

void CUIMoneyExchange::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// ---- the amount window ----

CUIMoneyExchangeWeb::CUIMoneyExchangeWeb(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadWindowLayout(*this, "Money_Exchange_2.ui");
    ArrangeControls();
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit))) {
        edit->m_EditStyle = 2;
        // The input field is created from the control's coordinates, so this comes after the
        // window has been placed.
        edit->CreateEditControl(kMoneyEditFont, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height,
                                kEditLimit);
    }
    SetDirection(true);
}

// Keeps the two boxes opposite, like radio buttons. Clicking the box that is already checked sets
// the same direction again, so neither both nor none end up checked.
void CUIMoneyExchangeWeb::SetDirection(bool outward) {
    m_bOutward = outward;
    if (auto* out = dynamic_cast<CUIControlCheckBox*>(GetControl(kOutBox))) out->SetChecked(outward);
    if (auto* back = dynamic_cast<CUIControlCheckBox*>(GetControl(kBackBox))) back->SetChecked(!outward);
}

// Does nothing when the layout has no edit box or its input field was not created.
void CUIMoneyExchangeWeb::SetAmountText(const char* text) {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit));
    if (EditControlClass* input = edit ? edit->GetEditControl() : nullptr) input->SetText(text);
}

void CUIMoneyExchangeWeb::ClearAmount() {
    SetAmountText("");
}

void CUIMoneyExchangeWeb::Close() {
    if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

bool CUIMoneyExchangeWeb::OnLButtonDown() {
    return PressMoneyControl(*this, m_DragX, m_DragY) >= 0;
}

bool CUIMoneyExchangeWeb::OnLButtonUp() {
    CUIControlBase* taken = nullptr;
    if (!GetLButtonUpControl(&taken) || !taken) return false;
    switch (GetControlIndex(taken)) {
        case kOk: {
            BankExchangeNumbers* bank = CurrentBank();
            auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit));
            // Zeroed so that a missing edit box reads as empty text, which parses to 0 and ends in
            // the refusal below.
            char text[1024] = {};
            if (edit) edit->GetText(text);
            const int64_t amount = ParseExchangeAmount(text);
            // Nothing typed, a sign or a letter: no amount moves (a negative one would move money the
            // other way past every check).
            if (!bank || amount <= 0) {
                ClearAmount();
                break;
            }
            if (m_bOutward) {
                if (amount > bank->shownMoney) {
                    MoneyLine(MoneyText(kMoneyTooMuch), kMoneyLineKind);
                    // Leaves before the ClearAmount at the end of the case, so the window stays
                    // open with the typed amount still in it.
                    break;
                }
                // With 1000 shown, 200 set aside and 300 typed, this leaves 500 set aside and 700
                // shown. The subtraction cannot go below zero, because the amount was checked
                // against shownMoney above.
                bank->setAside = MoneySum(bank->setAside, amount);
                bank->shownMoney -= amount;
                Close();
            } else if (bank->setAside >= amount) {
                // The reverse move: from 500 set aside and 700 shown, typing 300 gives 200 and
                // 1000.
                bank->setAside -= amount;
                bank->shownMoney = MoneySum(bank->shownMoney, amount);
                Close();
            } else {
                MoneyLine(MoneyText(kMoneyTooMuch), kMoneyLineKind);
            }
            ClearAmount();
            break;
        }
        case kOutBox:
            SetDirection(true);
            break;
        case kBackBox:
            SetDirection(false);
            break;
        case kCancel:
        case kCancelToo:
            Close();
            ClearAmount();
            break;
        default:
            break;
    }
    return false;
}

bool CUIMoneyExchangeWeb::OnMouseMove() {
    if (const CUIControlBase* handle = GetControl(kTitle)) FollowDragHandle(*this, handle, m_DragX, m_DragY);
    return HoverControls(*this);
}

void CUIMoneyExchangeWeb::Draw() {
    DrawMoneyLists(*this);
}

void CUIMoneyExchangeWeb::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// ---- bank results ----

namespace {

// Reads at an offset counted from the start of the body. Byte 0 holds the result, so the 8-byte
// fields begin at 1, 9 and 17.
int64_t MoneyI64(ByteReader& r, size_t at) {
    r.Seek(at);
    return r.I64();
}

}  // namespace

// The body is a result byte, the amount and the new balance, 17 bytes in all. A result other than
// 0 changes nothing and prints nothing. On success both balances take the server's figure, and
// setAside is emptied because its money is accounted for in that figure.
int Unflat_1821(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 17, "money deposit");
    BankExchangeNumbers* bank = CurrentBank();
    if (body.empty() || !bank || body[0] != 0) return 0;
    ByteReader r(body.data(), body.size());
    const int64_t amount = MoneyI64(r, 1);
    bank->bankMoney = bank->shownMoney = MoneyI64(r, 9);
    bank->setAside = 0;
    MoneyLine(Money(amount) + MoneyText(kMoneyDeposited), kMoneyLineKind);
    return 0;
}

// Like 0x1821 but with the remaining exchangeable sum as a third field, hence 25 bytes. setAside
// is left as it is.
int Unflat_1822(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 25, "money withdrawal");
    BankExchangeNumbers* bank = CurrentBank();
    if (body.empty() || !bank || body[0] != 0) return 0;
    ByteReader r(body.data(), body.size());
    const int64_t amount = MoneyI64(r, 1);
    bank->bankMoney = bank->shownMoney = MoneyI64(r, 9);
    bank->exchangeable = MoneyI64(r, 17);
    MoneyLine(Money(amount) + MoneyText(kMoneyWithdrawn), kMoneyLineKind);
    return 0;
}

// The one value has two meanings: with result 0 it is the exchangeable sum and the waiting time
// starts anew; otherwise it is the number of seconds still to wait, and the bank's numbers stay
// unchanged.
int Unflat_1823(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 9, "money exchange query");
    BankExchangeNumbers* bank = CurrentBank();
    if (body.empty() || !bank) return 0;
    ByteReader r(body.data(), body.size());
    const int64_t value = MoneyI64(r, 1);
    if (body[0] == 0) {
        bank->exchangeable = value;
        bank->nextQuery = NowSeconds() + CUIMoneyExchange::kQueryInterval;
    } else {
        // Only the low 32 bits are used as seconds.
        PrintMoneyExchangeWait(static_cast<int32_t>(static_cast<uint32_t>(value)));
    }
    return 0;
}

int RegisterMoneyExchangeMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1821, nullptr, nullptr, "Unflat_1821", Unflat_1821},
        {0x1822, nullptr, nullptr, "Unflat_1822", Unflat_1822},
        {0x1823, nullptr, nullptr, "Unflat_1823", Unflat_1823},
    };
    return RegisterMessageFunctions(kFunctions);
}
