/*
 * Runs the fishing window: bait slot, cast request, and a reel gauge in which a cursor sweeps a
 * box while a catch zone drifts. Bait is chosen with TakeBait, SendCast asks for a cast,
 * SetupGauge places the gauge, StartReel sets it moving, and Strike stops it and sends the
 * cursor's offset. Update moves the gauge and drains the time bar, and Draw alternates between two
 * image sets. Bait and rod are held as item ids and looked up on use, while an in-use flag on the
 * item itself marks it as taken.
 */
#include "windows/minigames/CUIFishing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "tables/CFishingItemTable.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIIMECommon.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CraftWindowKit.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/minigames/CFishManager.h"
#include "windows/minigames/FishingRoulette.h"
#include "world/EnviornmentSystemClass.h"

namespace {

constexpr int kFishingChatKind = 6;
constexpr int32_t kTimeLimitAttr = 78;
constexpr uint32_t kTimeLimitFeature = 150;
constexpr int kBaitCountFont = 2;
constexpr int kBaitCountAlign = 1;
constexpr int kBaitCountLayer = 2;

// Doubles as the test for whether an item is bait: callers treat null as "not bait". Null also
// results when the item, the item manager or the table is missing.
const FishingBait* BaitRecord(const HalixItem* item) {
    const HalixItemManager* items = HalixItemManager::GetInstance();
    const CFishingItemTable* table = items ? items->GetFishingTables() : nullptr;
    return item && table ? table->GetBait(static_cast<int32_t>(item->GetID().m_Type)) : nullptr;
}

// Writes the low byte first whatever the machine's byte order: 0x01020304 is stored as 04 03 02
// 01. Byte writes also allow unaligned offsets, which the cast record has.
void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// SendProtocol reports success as 0, which is turned into true here. A missing disposer counts as
// a failed send.
bool Send(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body) == 0;
}

void ReleaseBusy() {
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
}

// Zone and cursor each have two images that Draw swaps, so both are moved together; otherwise the
// picture would jump at each swap.
void MoveControls(CUIBase& window, int a, int b, int x, int y) {
    if (CUIControlBase* c = window.GetControl(a)) c->SetPosition(x, y);
    if (CUIControlBase* c = window.GetControl(b)) c->SetPosition(x, y);
}

bool MouseIn(const CUIControlBase* c) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return c && input &&
           IsPointInRect(input->GetMouseX(), input->GetMouseY(), c->m_X, c->m_Y, c->m_Width, c->m_Height);
}

}  // namespace

CUIFishing::CUIFishing(CUIWindowMgr* windows) : CUIBase(kWindowId), m_winmgr(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    HideGaugeImages(true);
    // The layout sizes are kept as the reference for the gauge. The bar's full rectangle is needed
    // because draining changes the control itself, and its offset from the window lets a drag
    // place it again.
    if (const CUIControlBase* cursor = GetControl(kCursor)) m_cursorheight = cursor->m_Height;
    if (const CUIControlBase* box = GetControl(kBox)) m_boxheight = box->m_Height;
    if (const CUIControlBase* bar = GetControl(kTimeBar)) {
        m_timebarrect[0] = bar->m_X;
        m_timebarrect[1] = bar->m_Y;
        m_timebarrect[2] = bar->m_Width;
        m_timebarrect[3] = bar->m_Height;
        m_timebaroffset[0] = bar->m_X - m_X;
        m_timebaroffset[1] = bar->m_Y - m_Y;
    }
}

CUIFishing::~CUIFishing() = default;

CUIFishing* CUIFishing::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CUIFishing*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIFishing::Chat(int32_t textId) {
    Services().Chat().AddSystemMessage(GameText(textId), kFishingChatKind);
}

HalixItem* CUIFishing::GetBaitItem() const {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !m_bait.IsNull() ? slots->FindItemByID2(m_bait) : nullptr;
}

void CUIFishing::HideGaugeImages(bool hidden) {
    // Relies on the gauge images having consecutive control ids from kZone to kCursor2.
    for (int i = kZone; i <= kCursor2; ++i)
        if (CUIControlBase* c = GetControl(i)) c->SetVisible(!hidden);
}

// Time and travelled distance must be cleared together, because Update moves the cursor by the
// difference between the new and the stored distance.
void CUIFishing::ResetReel() {
    m_reeltime = 0.0f;
    m_cursortravel = 0;
    m_reeling = 0;
    HideGaugeImages(true);
}

void CUIFishing::Show() {
    ResetReel();
    CUIBase::Show();
}

void CUIFishing::Hide() {
    ResetReel();
    // The flag is cleared while m_bait still names the item; once the id is emptied, GetBaitItem
    // finds nothing. ClearBait keeps the same order.
    if (HalixItem* bait = GetBaitItem()) bait->SetInUse(false);
    m_bait = HalixID2();
    ReleaseBusy();
    if (CFishManager* manager = CFishManager::OfLocalPlayer(); manager && !manager->GetRod().IsNull()) {
        HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
        HalixItem* rod = slots ? slots->FindItemByID2(manager->GetRod()) : nullptr;
        // The manager's rod id is dropped only when the rod is found and marked in use.
        if (rod && rod->IsInUse()) {
            rod->SetInUse(false);
            manager->SetRod(HalixID2());
        }
    }
    CUIBase::Hide();
}

void CUIFishing::ClearBait() {
    if (HalixItem* bait = GetBaitItem()) bait->SetInUse(false);
    m_bait = HalixID2();
    ReleaseBusy();
}

// Returns false for an item that is not bait. An item already in use returns true with nothing
// changed, so true alone does not mean that this item became the bait.
bool CUIFishing::TakeBait(HalixItem* item) {
    if (!item || !BaitRecord(item)) return false;
    if (item->IsInUse()) return true;
    // The former bait is freed before its id is overwritten, or it would stay marked in use.
    if (HalixItem* old = GetBaitItem()) old->SetInUse(false);
    m_bait = item->GetID();
    item->SetInUse(true);
    Services().Sound().PlayInterfaceSound("FishingGame\\bait.wav");
    return true;
}

// Prepares a gauge at rest; StartReel sets it moving. On failure it prints an error, clears
// m_gaugeactive and returns false, but values stored before the failing check stay changed. Update
// and the strike button both test m_gaugeactive.
bool CUIFishing::SetupGauge(int32_t cursorStart, int32_t zoneStart, int32_t timeLimit) {
    auto bad = [this] {
        PrintFishingError(25);
        m_gaugeactive = 0;
        return false;
    };
    if (cursorStart < 0 || zoneStart < 0) return bad();
    HideGaugeImages(true);
    m_cursorstart = cursorStart;
    m_zonestart = zoneStart;
    m_timelimit = timeLimit;
    m_reeling = 0;
    CUIControlBase* box = GetControl(kBox);
    CUIControlBase* cursor = GetControl(kCursor);
    CUIControlBase* zone = GetControl(kZone);
    CUIControlBase* zone2 = GetControl(kZone2);
    if (!box || !cursor || !GetControl(kCursor2) || !zone || !zone2) return bad();
    // A start past the box's bottom edge is placed on it, where the reel turns: one far below would keep
    // the cursor or the zone out of the box for the whole reel.
    const int32_t bottom = std::max(m_boxheight, 0);
    MoveControls(*this, kCursor, kCursor2, cursor->m_X, box->m_Y + std::min(cursorStart, bottom));
    // The zone is placed before its height is worked out, because the height limit below depends
    // on its top edge.
    MoveControls(*this, kZone, kZone2, zone2->m_X, box->m_Y + std::min(zoneStart, bottom));
    if (const FishingBait* record = BaitRecord(GetBaitItem())) {
        m_period = record->m_Value2;
        int32_t h = record->m_CatchZoneHeight;
        // Trims the zone to the part inside the box. With the box at 100 and 200 high, a zone
        // starting at 280 with height 40 would end at 320, so its height becomes 20. The sum is
        // 64-bit so that a large table value cannot overflow it.
        if (int64_t{zone->m_Y} + h > int64_t{box->m_Y} + m_boxheight) h = box->m_Y + m_boxheight - zone->m_Y;
        h = std::max(h, 0);
        zone->m_Width = zone2->m_Width;
        zone->m_Height = h;
        zone2->m_Height = h;
    } else {
        m_period = 0;
    }
    // The gauge divides by the period and the bar by the time limit: zero or less is a bad set-up.
    if (m_period <= 0 || m_timelimit <= 0) return bad();
    // An earlier reel may have drained the bar, so its full position and size are put back.
    if (CUIControlBase* bar = GetControl(kTimeBar)) {
        bar->SetPosition(m_timebarrect[0], m_timebarrect[1]);
        bar->m_Width = m_timebarrect[2];
        bar->m_Height = m_timebarrect[3];
    }
    m_zonedown = RandomInRange(0, 1);
    // Drift counts the zone's steps from this starting place, down as plus and up as minus; Strike
    // subtracts it.
    m_zonedrift = 0;
    m_gaugeactive = 1;
    return true;
}

void CUIFishing::StartReel(int32_t timeLimit) {
    m_reeltime = 0.0f;
    m_cursortravel = 0;
    m_reeling = 1;
    HideGaugeImages(false);
    // Zero or a negative limit keeps the one given to SetupGauge.
    if (timeLimit > 0) m_timelimit = timeLimit;
    if (CUIControlBase* bar = GetControl(kTimeBar)) {
        bar->SetPosition(m_timebarrect[0], m_timebarrect[1]);
        bar->m_Width = m_timebarrect[2];
        bar->m_Height = m_timebarrect[3];
    }
}

// Returns false when no reel is running or a strike was already sent. True means the strike was
// accepted, not that the message went out.
bool CUIFishing::Strike() {
    if (!m_reeling) return false;
    int32_t offset = 0;
    const CUIControlBase* cursor = GetControl(kCursor);
    const CUIControlBase* box = GetControl(kBox);
    if (cursor && box) {
        // The cursor's place in the box with the zone's drift taken out: cursor 180, drift 15 and
        // box 100 give 65. It can be negative, as the cursor may rise above the box.
        offset = cursor->m_Y - m_zonedrift - box->m_Y;
        if (m_strikesent) return false;
        m_strikesent = 1;
        m_reeling = 0;
    }
    if (const CUIControlBase* zone = GetControl(kZone); zone && cursor) {
        auto within = [zone](int64_t y) {
            return y >= zone->m_Y && y <= int64_t{zone->m_Y} + zone->m_Height;
        };
        // Tests the cursor's top edge and a point 4 above its bottom edge. For a zone from 200 to
        // 240, a cursor at 190 with height 20 counts through 206. This decides the sound alone;
        // the offset is sent either way.
        if (within(cursor->m_Y) || within(int64_t{cursor->m_Y} + cursor->m_Height - 4))
            Services().Sound().PlayInterfaceSound("FishingGame\\point_in.wav");
    }
    uint8_t body[4];
    // The unsigned cast keeps a negative offset's bit pattern, so -10 travels as its 32-bit two's
    // complement.
    PutU32(body, static_cast<uint32_t>(offset));
    Send(kStrikeMessage, body);
    return true;
}

bool CUIFishing::SendCast() {
    CFishManager* manager = CFishManager::OfLocalPlayer();
    const HalixItem* bait = GetBaitItem();
    if (!manager || !bait) return false;
    // Record layout: bait id in bytes 0 to 7, rod id in 8 to 15, the bait's inventory and slot in
    // one byte each at 16 and 17, then cursor height at 18 and box height at 22. Bytes not written
    // stay zero.
    uint8_t body[kCastRecordSize] = {};
    PutU32(body, bait->GetID().m_Type);
    PutU32(body + 4, bait->GetID().m_ID);
    PutU32(body + 8, manager->GetRod().m_Type);
    PutU32(body + 12, manager->GetRod().m_ID);
    body[16] = static_cast<uint8_t>(bait->GetInven());
    body[17] = static_cast<uint8_t>(bait->GetSlot());
    PutU32(body + 18, static_cast<uint32_t>(m_cursorheight));
    PutU32(body + 22, static_cast<uint32_t>(m_boxheight));
    // The item slots set their busy flag only when the request really went out.
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots ? slots->SendPlainRequest(kCastMessage, body, sizeof body) : Send(kCastMessage, body);
}

bool CUIFishing::OnLButtonDown() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnLButtonDown()) continue;
        // Stores the grab point that OnMouseMove uses to drag the window.
        if (i == kTitleBar) GrabWindow(*this, m_dragX, m_dragY);
        return true;
    }
    return false;
}

bool CUIFishing::OnLButtonUp() {
    CFishManager* manager = CFishManager::OfLocalPlayer();
    // Read once, so every check in this click sees the same casting state.
    const bool casting = manager && manager->IsCasting();
    const bool hasPlayer = CPlayer::GetLocalPlayer() != nullptr;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c) continue;
        // Controls that did not take the release still matter in two cases: a held item dropped on
        // the bait slot, and a click inside the gauge box, which strikes.
        if (!c->OnLButtonUp()) {
            if (i == kBaitSlot && c->m_Type == kUIControlButton) {
                CMouseHandler* mouse = CMouseHandler::GetInstance();
                HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
                HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
                // Bait is not changed while an item request is pending, and the drop is then
                // ignored without a message.
                if (held && !(slots && slots->IsRequestPending())) {
                    if (casting) {
                        Chat(1900208);
                    } else if (MouseIn(c) && held->GetInven() != 0) {
                        // With the feature switched on, an item whose attribute is above zero is
                        // refused with the same text as an item that is not bait.
                        const bool timed = CFeatureSwitch::Instance().IsEnabled(kTimeLimitFeature) &&
                                           held->GetAttribute(kTimeLimitAttr) > 0;
                        if (timed || !BaitRecord(held)) {
                            Chat(1900202);
                        } else if (!held->IsInUse()) {
                            TakeBait(held);
                            return true;
                        }
                    }
                }
            } else if (i == kBox && MouseIn(c)) {
                Strike();
            }
            continue;
        }
        Services().Sound().PlayInterfaceSound("click.wav");
        switch (i) {
            case kClose:
                if (casting)
                    Chat(1900208);
                else if (m_winmgr)
                    m_winmgr->CloseWindowById(kWindowId);
                break;
            case kCast: {
                if (hasPlayer) {
                    if (casting) {
                        Chat(1900208);
                        break;
                    }
                    // An active roulette blocks a new cast.
                    const CUIFishingRoulette* roulette = CUIFishingRoulette::Find(m_winmgr);
                    if (HalixItemSlotManager::GetLocal() && roulette && roulette->IsActive()) {
                        Chat(1900205);
                        break;
                    }
                }
                if (!GetBaitItem()) {
                    Chat(1900212);
                    break;
                }
                if (!manager) {
                    Chat(1900205);
                    break;
                }
                if (!manager->CanCast()) {
                    Chat(1900211);
                    break;
                }
                if (manager->GetRod().IsNull()) {
                    Chat(1900211);
                    return false;
                }
                SendCast();
                break;
            }
            case kStrike:
                // The button has three uses: strike during a running reel, take the bait out when
                // the player is not casting, and otherwise send the reel-in message with a single
                // zero byte.
                if (m_gaugeactive && m_reeling) {
                    if (!Strike()) Chat(1900206);
                } else if (hasPlayer && !casting) {
                    if (GetBaitItem())
                        ClearBait();
                    else
                        Chat(1900222);
                } else {
                    const uint8_t body = 0;
                    Send(kReelInMessage, &body);
                }
                break;
            case kHelp:
                if (m_winmgr) m_winmgr->OpenWindowById(kHelpWindowId, 0);
                break;
            default:
                break;
        }
        return true;
    }
    return false;
}

bool CUIFishing::OnMouseMove() {
    if (const CUIControlBase* title = GetControl(kTitleBar)) {
        if (CUIControlBase* bar = GetControl(kTimeBar); bar && title->m_Pressed) {
            // The bar's current height is saved and put back after ArrangeControls, so a partly
            // drained bar stays drained during a drag.
            const int32_t height = bar->m_Height;
            FollowDragHandle(*this, title, m_dragX, m_dragY);
            ArrangeControls();
            bar->m_Height = height;
            // The full rectangle follows the window: with an offset of 30, a window moved to 300
            // puts the bar at 330.
            m_timebarrect[0] = m_X + m_timebaroffset[0];
            m_timebarrect[1] = m_Y + m_timebaroffset[1];
            // The bar shrinks from the top: its bottom edge stays where the full bar's is.
            bar->SetPosition(m_timebarrect[0], m_timebarrect[1] + (m_timebarrect[3] - bar->m_Height));
        }
    }
    for (CUIControlBase* c : m_Controls)
        if (c) c->OnMouseHover();
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInside(input->GetMouseX(), input->GetMouseY());
}

// Moves the zone one unit per call and turns it at the box edges. In a box from 100 to 300, a zone
// 40 high that reaches 261 is set back to 260 and goes up next.
void CUIFishing::MoveZone() {
    CUIControlBase* zone = GetControl(kZone);
    const CUIControlBase* box = GetControl(kBox);
    if (!zone || !GetControl(kZone2) || !box) return;
    int32_t y = zone->m_Y;
    if (m_zonedown) {
        ++y;
        ++m_zonedrift;
    } else {
        --y;
        --m_zonedrift;
    }
    if (y < box->m_Y) {
        y = box->m_Y;
        m_zonedown = 1;
    } else if (int64_t{y} + zone->m_Height > int64_t{box->m_Y} + m_boxheight) {
        y = box->m_Y + m_boxheight - zone->m_Height;
        m_zonedown = 0;
    }
    MoveControls(*this, kZone, kZone2, zone->m_X, y);
}

// Update calls this before it moves m_laststep on, because the cut is the difference between the
// two times.
void CUIFishing::ShrinkTimeBar() {
    CUIControlBase* bar = GetControl(kTimeBar);
    if (!bar || m_timelimit <= 0) return;
    m_barstep = static_cast<float>(m_timebarrect[3]) / static_cast<float>(m_timelimit);
    // Whole seconds are used: a bar 100 high with a limit of 20 loses 5 per second, so going from
    // 2.01 to 3.02 cuts 15 - 10 = 5.
    const float cut = std::trunc(std::trunc(m_elapsed) * m_barstep - std::trunc(m_laststep) * m_barstep);
    if (!std::isfinite(cut) || cut <= 0.0f) return;
    const int32_t height =
        cut >= static_cast<float>(bar->m_Height) ? 0 : bar->m_Height - static_cast<int32_t>(cut);
    const int32_t removed = bar->m_Height - height;
    bar->m_Height = height;
    // Moving the top down by the removed height holds the bottom still: top 90 and height 60
    // become 95 and 55, both ending at 150.
    bar->SetPosition(bar->m_X, bar->m_Y + removed);
}

void CUIFishing::Update(float dt) {
    // A negative or non-finite step would corrupt the running timers, so such a frame is skipped.
    if (CUIIMECommon::IsDeviceLost() || !std::isfinite(dt) || dt < 0.0f) return;
    CFishManager* manager = CFishManager::OfLocalPlayer();
    const float pause = manager ? manager->GetZonePause() : CFishManager::kZonePause;
    if (m_gaugeactive && m_reeling && m_period > 0) {
        m_reeltime += dt;
        // The period is in milliseconds and covers a sweep down and back. With a box 200 high and
        // a period of 2000, half a second gives 100 and a full second the whole 200.
        const double travel =
            std::trunc(static_cast<double>(m_reeltime) * m_boxheight / (m_period * 0.5) * 1000.0);
        // The clamp keeps the conversion to int32_t in range.
        const int32_t traveled = static_cast<int32_t>(std::clamp(travel, -1e9, 1e9));
        // Stepping by the difference of truncated totals keeps rounding losses from adding up over
        // many frames.
        const int32_t step = traveled - m_cursortravel;
        CUIControlBase* cursor = GetControl(kCursor);
        const CUIControlBase* box = GetControl(kBox);
        if (cursor && box) {
            int32_t y;
            if (m_cursorup) {
                y = cursor->m_Y - step;
                // The cursor turns half its height above the box's top, but at the bottom it turns
                // with its top edge on the box's edge. Movement past either limit is dropped.
                const int32_t top = box->m_Y - m_cursorheight / 2;
                if (y <= top) {
                    y = top;
                    m_cursorup = 0;
                }
            } else {
                y = cursor->m_Y + step;
                const int32_t bottom = box->m_Y + m_boxheight;
                if (y >= bottom) {
                    y = bottom;
                    m_cursorup = 1;
                }
            }
            m_cursortravel = traveled;
            MoveControls(*this, kCursor, kCursor2, cursor->m_X, y);
            // m_laststep advances about once a second, so the zone rests at the start of each such
            // interval: with a pause of 0.2 it would move for roughly the last 0.8 seconds.
            if (m_elapsed - m_laststep > pause) MoveZone();
        }
    }
    if (manager && manager->IsCasting()) {
        // This clock runs during the whole cast, also when the gauge is not moving.
        m_elapsed += dt;
        if (m_elapsed - m_laststep > 1.0f) {
            ShrinkTimeBar();
            m_laststep = m_elapsed;
        }
    }
    if (CQuestItemDisplayer* notice = manager ? manager->GetNotice() : nullptr) notice->Update(dt);
}

void CUIFishing::Draw() {
    if (CUIIMECommon::IsDeviceLost()) return;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // Image sets change each second of reel time: 0.4 draws kZone and kCursor, 1.3 draws kZone2
    // and kCursor2.
    const bool odd = static_cast<int64_t>(std::trunc(m_reeltime)) % 2 != 0;
    for (int i = 0; i < GetControlCount(); ++i) {
        if (!odd && (i == kZone2 || i == kCursor2)) continue;
        if (odd && (i == kZone || i == kCursor)) continue;
        DrawControl(GetControl(i));
    }
    const CUIControlBase* slot = GetControl(kBaitSlot);
    HalixItem* bait = GetBaitItem();
    HalixItemManager* items = HalixItemManager::GetInstance();
    if (bait && items && slot) {
        CraftDrawIcon(items->GetItemIconHandle(bait), slot);
        FontClass* fonts = FontClass::GetInstance();
        // The count is printed in the slot's lower part, and a single item shows none.
        if (const int32_t stack = bait->GetCurStack(); stack > 1 && fonts) {
            const RECT rect{slot->m_X + 2, slot->m_Y + 22, slot->m_X + 32, slot->m_Y + 32};
            fonts->PutWholeStringToRect(kBaitCountFont, rect, kBaitCountAlign, kBaitCountLayer, "%d",
                                        static_cast<int>(stack));
        }
        // The tooltip also needs this window to be the one under the mouse, so a window covering
        // the slot suppresses it.
        if (m_winmgr && m_winmgr->GetWindowUnderMouse() == this && MouseIn(slot))
            items->ShowItemToolTip(bait, 0, 1, 0, 0, -1);
    }
    if (CFishManager* manager = CFishManager::OfLocalPlayer())
        if (CQuestItemDisplayer* notice = manager->GetNotice()) notice->Draw();
}
