/*
 * Runs one reinforce attempt from item choice to applied outcome, with Update as the driver and
 * Hide as the one normal place where an answer takes effect. TakeBooster and Drop fill three item
 * keys. StartReinforce creates the gauge, whose existence switches Update on, and Update then
 * calls RequestReinforce. The reply comes through Unflat_230F to OnReinforceResult, which stores
 * it until the window closes. m_Waiting spans the time from a sent request to its release, and
 * m_ResultStored tells Hide whether to apply an answer or drop the request.
 */
#include "windows/craft/CUIEquipMentReinforce.h"

#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "core/StateID.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/CEntityMessageRouter.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"

namespace {

// Takes both the codes of Drop's own checks and a non-zero result byte from the server, so both
// kinds of refusal are shown through the same catalogue call.
void ReinforceRefuse(int32_t code) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
        catalogue->ShowSocketResult(code);
}

void ReinforceSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

}  // namespace

// Clears the output first, so a null or short body leaves zeros and not half of an older reply.
// After the three flag bytes each item takes ten bytes, of which only the last two, bag and slot,
// are read: 11 and 12, then 21 and 22, then 31 and 32. The level at 33 is the last of the 34
// bytes.
bool ReadReinforceReply(const uint8_t* body, size_t size, ReinforceReply& out) {
    out = ReinforceReply{};
    if (!body || size < ReinforceReply::kSize) return false;
    out.result = body[0];
    out.success = body[1];
    out.destroyed = body[2];
    out.workInven = body[11];
    out.workSlot = body[12];
    out.boosterInven = body[21];
    out.boosterSlot = body[22];
    out.sideInven = body[31];
    out.sideSlot = body[32];
    out.level = body[33];
    return true;
}

CUIEquipMentReinforce::CUIEquipMentReinforce(CUIWindowMgr* windows)
    : CUIGameWindow(windows, kWindowId, "CUIEquipMentReinforce"), m_pWindows(windows) {
    LoadCountedLayout(*this, kLayoutFile, kControlCount);
}

// Defined here and not in the header because m_pGauge owns a CUIGauge, which the header only
// forward-declares; unique_ptr needs the full type to delete it.
CUIEquipMentReinforce::~CUIEquipMentReinforce() = default;

CUIEquipMentReinforce* CUIEquipMentReinforce::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIEquipMentReinforce*>(windows->FindWindowById(kWindowId)) : nullptr;
}

namespace {
// Looks the item up afresh on each call. The window keeps keys and not pointers, so an item that
// has left the slots comes back as null instead of a dangling pointer.
HalixItem* ReinforceItem(const HalixID2& key) {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !key.IsNull() ? slots->FindItemByID2(key) : nullptr;
}
}  // namespace

HalixItem* CUIEquipMentReinforce::GetWorkItem() const {
    return ReinforceItem(m_Work);
}
HalixItem* CUIEquipMentReinforce::GetBooster() const {
    return ReinforceItem(m_Booster);
}
HalixItem* CUIEquipMentReinforce::GetSideItem() const {
    return ReinforceItem(m_Side);
}

CUIEffect_SF* CUIEquipMentReinforce::ResultPicture() const {
    return m_pWindows ? dynamic_cast<CUIEffect_SF*>(m_pWindows->FindWindowById(CUIEffect_SF::kWindowId))
                      : nullptr;
}

// Refuses a new booster while a gauge exists or a reply is awaited, since the running attempt is
// tied to the current one. A different earlier booster loses its in-use mark, so a replaced one
// does not stay locked.
bool CUIEquipMentReinforce::TakeBooster(HalixItem* booster) {
    if (!booster || m_Waiting || m_pGauge) return false;
    if (HalixItem* old = GetBooster(); old && old != booster) old->SetInUse(false);
    booster->SetInUse(true);
    m_Booster = booster->GetID();
    return true;
}

// Clears the key even when the item can no longer be found, and is harmless on an empty key. Since
// the key is passed by reference, the caller's member is what gets emptied.
void CUIEquipMentReinforce::Release(HalixID2& key) {
    if (HalixItem* item = ReinforceItem(key)) item->SetInUse(false);
    key = HalixID2();
}

// Also forgets a stored answer, so code that still needs to know about one must test
// m_ResultStored before calling this.
void CUIEquipMentReinforce::ClearItems() {
    Release(m_Work);
    Release(m_Booster);
    Release(m_Side);
    m_Tooltip = HalixID2();
    m_ResultStored = false;
}

void CUIEquipMentReinforce::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// Does not look at the slots itself; RequestReinforce checks them when the gauge nears its end.
// m_Sent and the wait counter are reset here because the same window object can run several
// attempts.
void CUIEquipMentReinforce::StartReinforce() {
    m_pGauge = std::make_unique<CUIGauge>(this);
    m_pGauge->m_Total = kGaugeLength;
    m_pGauge->m_Elapsed = 0.0f;
    m_pGauge->Show();
    m_Sent = false;
    m_WaitAfterGauge = 0.0f;
    ReinforceSound("ing.wav");
    if (CUIEffect_SF* picture = ResultPicture()) {
        picture->Show();
        picture->Start(false);
    }
}

// Sends three ten-byte item entries and one closing byte, 31 bytes in all. Without a work item or
// booster nothing is sent and m_Waiting stays false, so Update closes the window without waiting
// for a reply.
void CUIEquipMentReinforce::RequestReinforce() {
    // Set before the checks, so an attempt that fails them is not tried again on the next Update.
    m_Sent = true;
    HalixItem* work = GetWorkItem();
    HalixItem* booster = GetBooster();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (m_Waiting || !work || !booster || !slots) return;
    HalixItem* side = GetSideItem();
    ByteWriter w;
    // An absent item is written as ten zero bytes, which keeps the later fields at fixed offsets
    // when no side item is used.
    auto put = [&](const HalixItem* item) {
        w.U32(item ? item->GetID().m_Type : 0).U32(item ? item->GetID().m_ID : 0);
        w.U8(static_cast<uint8_t>(item ? item->GetInven() : 0))
            .U8(static_cast<uint8_t>(item ? item->GetSlot() : 0));
    };
    put(work);
    put(booster);
    put(side);
    // The sum is cut to eight bits: a booster value of 2 and a level option of 5 send 7.
    w.U8(static_cast<uint8_t>(booster->GetAttribute(126) + work->GetOption(kLevelOption)));
    // A failed send frees the items at once and leaves m_Waiting false; the gauge still runs out
    // and then closes the window.
    if (!slots->SendPlainRequest(ReinforceReply::kMessage, w.Bytes().data(), w.Bytes().size())) {
        ClearItems();
        return;
    }
    slots->SetBusyState(kBusyCode);
    m_Waiting = true;
}

// Only stores the answer for a visible window. m_Waiting stays set until ApplyResult, which keeps
// IsBusy true while the picture plays.
void CUIEquipMentReinforce::OnReinforceResult(const ReinforceReply& reply) {
    // Hide clears m_Waiting after a time-out, so an answer that arrives later ends here and
    // changes no items.
    if (!m_Waiting) {
        ClientLogOnce("reinforce.unasked", "reinforce: a result nobody waits for; ignored");
        return;
    }
    m_ResultStored = true;
    m_AfterResult = 0.0f;
    m_Result = reply;
    if (CUIEffect_SF* picture = ResultPicture(); picture && IsVisible()) {
        picture->Show();
        picture->Start(reply.success == 1);
    }
    // Nobody runs the picture of a hidden window: the answer is applied now.
    if (!IsVisible()) ApplyResult();
}

// Does nothing until StartReinforce has made a gauge. It never applies the answer itself: it asks
// the window manager to close the window, and Hide does the rest.
void CUIEquipMentReinforce::Update(float elapsedSeconds) {
    if (!m_pGauge) return;
    m_pGauge->Update(elapsedSeconds);
    // The request leaves at 2.7 s of a 3 s gauge, so closing the window earlier sends nothing.
    // m_Sent keeps the remaining frames from sending it again.
    if (m_pGauge->m_Elapsed >= kSendAt && !m_Sent) RequestReinforce();
    CUIEffect_SF* picture = ResultPicture();
    const bool pictureRunning = picture && picture->IsVisible() && !picture->IsDone();
    if (pictureRunning) picture->Update(elapsedSeconds);
    if (m_ResultStored) m_AfterResult += elapsedSeconds;
    // The picture rolls as it is drawn; an answer is applied even when it never comes to rest.
    if ((pictureRunning && (!m_ResultStored || m_AfterResult < kPictureLimit)) || !m_pGauge->IsFull()) return;
    // The ten seconds are counted only in frames that pass the test above, that is with the gauge
    // full and the picture not holding the window open.
    if (m_Waiting && !m_ResultStored) {
        m_WaitAfterGauge += elapsedSeconds;
        if (m_WaitAfterGauge < kReplyTimeout) return;
        ClientLog("reinforce: no answer in %.0f s after the gauge; the items are let go", kReplyTimeout);
    }
    if (picture) picture->Hide();
    m_pGauge->Hide();
    if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

// Ends the attempt in one of two ways: a stored answer is applied, or a request still unanswered
// is released along with the busy state. The gauge goes first, which stops Update and lets
// TakeBooster accept a booster again.
void CUIEquipMentReinforce::Hide() {
    CUIBase::Hide();
    if (CUIEffect_SF* picture = ResultPicture()) picture->Hide();
    if (m_pGauge) m_pGauge->Hide();
    m_pGauge.reset();
    if (m_ResultStored) {
        ApplyResult();
    } else if (m_Waiting) {
        m_Waiting = false;
        if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) {
            slots->ReleaseRequest();
            slots->SetBusyState(0);
        }
    }
    // Repeats what ApplyResult does on its main path, but is needed when no answer was stored, as
    // the items would otherwise keep their in-use marks.
    ClearItems();
    m_ResultStored = false;
}

// Items are found by the bag and slot in the reply, not by the window's keys, which ClearItems has
// emptied by then. A non-zero result code only shows a refusal and leaves the items as they were.
void CUIEquipMentReinforce::ApplyResult() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local || !slots) return;
    const ReinforceReply result = m_Result;
    ClearItems();
    HalixItem* work = slots->GetItem(result.workInven, result.workSlot);
    HalixItem* booster = slots->GetItem(result.boosterInven, result.boosterSlot);
    HalixItem* side = slots->GetItem(result.sideInven, result.sideSlot);
    CUIEffectMgr* effects = CUIEffectMgr::GetInstance();
    if (result.result != 0) {
        ReinforceRefuse(result.result);
    } else if (result.success) {
        ReinforceSound("suces.wav");
        Services().Chat().AddSystemMessage(GameText(6553), 12);
        if (effects) {
            effects->AddEffect(CUIEffect::kSuccess);
            effects->SetEffectsLifetime(2.0f);
        }
        // Only success writes a level, and it is the server's value, not one worked out here.
        if (work) work->SetOption(kLevelOption, result.level);
        // The pointer comparisons keep one item from being deleted twice when the reply names the
        // same slot for two roles. Side item and booster are used up on success and on failure
        // alike.
        if (side && side != work) slots->DeleteSlotItem(side, __LINE__, kSourceName, "Booster SideItem");
        if (booster && booster != work && booster != side)
            slots->DeleteSlotItem(booster, __LINE__, kSourceName, "Booster Item");
    } else {
        ReinforceSound("fail.wav");
        Services().Chat().AddSystemMessage(GameText(6554), 12);
        if (effects) {
            effects->AddEffect(CUIEffect::kFailure);
            effects->SetEffectsLifetime(2.0f);
        }
        // A failed attempt costs the work item only when the destroyed byte is set; otherwise it
        // stays with its level untouched.
        if (work && result.destroyed) slots->DeleteSlotItem(work, __LINE__, kSourceName, "Booster WorkItem");
        if (side && side != work) slots->DeleteSlotItem(side, __LINE__, kSourceName, "Booster SideItem");
        if (booster && booster != work && booster != side)
            slots->DeleteSlotItem(booster, __LINE__, kSourceName, "Booster Item");
    }
    // Undoes what RequestReinforce set up, for refusals too, so the slot manager can take the next
    // request.
    m_Waiting = false;
    slots->ReleaseRequest();
    slots->SetBusyState(0);
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendEntityMessage(513, local->GetID(), local->GetID(), StateID(0x60006));
}

bool CUIEquipMentReinforce::OnLButtonDown() {
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    return PressFirstControl(kTitle, m_DragX, m_DragY) >= 0;
}

// Goes through the controls in index order and stops at the first that reacts. OnLButtonUp leads
// to button actions, OnLButtonUpInside to a drop of the held item. While the gauge shows, both are
// shut off, so the items cannot change under a running attempt.
bool CUIEquipMentReinforce::OnLButtonUp() {
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            if (index == kReinforce && m_Waiting) return false;
            ReinforceSound("click.wav");
            if (index == kClose || index == kCloseLower) {
                ClearItems();
                if (m_pWindows) m_pWindows->ToggleWindowById(kWindowId);
            } else if (index == kWorkSlot) {
                // Clicking a filled slot takes the item out again. The booster slot has no such
                // branch, so a click there only makes the sound.
                Release(m_Work);
            } else if (index == kSideSlot) {
                Release(m_Side);
            } else if (index == kReinforce) {
                StartReinforce();
            }
            return true;
        }
        if (control->OnLButtonUpInside()) {
            CMouseHandler* mouse = CMouseHandler::GetInstance();
            HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
            // An item already marked in use is ignored, which also keeps the booster from being
            // placed a second time as work or side item.
            if (held && !held->IsInUse()) Drop(index, held);
            return true;
        }
    }
    return false;
}

// Checks the held item for the slot it is dropped on and changes nothing until all tests pass. The
// work item is judged against the booster, and the side item against the work item, so the slots
// must be filled in that order.
void CUIEquipMentReinforce::Drop(int control, HalixItem* held) {
    if (control == kWorkSlot) {
        const HalixItem* booster = GetBooster();
        if (!booster) return ReinforceRefuse(3);
        const int32_t kind = held->GetAttribute(0);
        const int32_t grade = booster->GetAttribute(120);
        if (held->GetAttribute(1) != 17) return ReinforceRefuse(33);
        const bool weapon = kind >= 1 && kind <= 12;
        const bool armour = (kind >= 13 && kind <= 18) || kind == 95;
        if (!weapon && !armour) return ReinforceRefuse(33);
        // Kinds 1 to 12 need a booster grade of 1; kinds 13 to 18 and 95 need grade 2. A kind 14
        // item with a grade 1 booster is refused with code 35.
        if ((weapon && grade != 1) || (armour && grade != 2)) return ReinforceRefuse(35);
        Release(m_Work);
        held->SetInUse(true);
        m_Work = held->GetID();
    } else if (control == kSideSlot) {
        const HalixItem* work = GetWorkItem();
        if (!work) return;
        if (held->GetAttribute(0) != 161) return ReinforceRefuse(34);
        // An equal value is enough: with 5 on the work item, a side item with 5 is taken and one
        // with 4 is refused with code 36.
        if (held->GetAttribute(121) < work->GetAttribute(121)) return ReinforceRefuse(36);
        Release(m_Side);
        held->SetInUse(true);
        m_Side = held->GetID();
    }
}

bool CUIEquipMentReinforce::OnMouseMove() {
    if (m_pGauge) m_pGauge->OnMouseMove();
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    m_Tooltip = HalixID2();
    // Must stay in the order of the slot controls 2, 3 and 4, because the loop picks the key by
    // index minus kWorkSlot. Draw relies on the same pairing.
    const HalixID2* keys[] = {&m_Work, &m_Booster, &m_Side};
    for (int index = kWorkSlot; index <= kSideSlot; ++index) {
        const CUIControlBase* control = GetControl(index);
        if (control && IsMouseInRect(control->m_X, control->m_Y, control->m_Width, control->m_Height) &&
            ReinforceItem(*keys[index - kWorkSlot]))
            m_Tooltip = *keys[index - kWorkSlot];
    }
    for (int index = 0; index < GetControlCount(); ++index)
        if (CUIControlBase* control = GetControl(index)) control->OnMouseHover();
    return IsMouseOver();
}

void CUIEquipMentReinforce::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int index = 0; index < GetControlCount(); ++index) DrawControl(GetControl(index));
    if (HalixItemManager* catalogue = HalixItemManager::GetInstance()) {
        UI2DBatcher& batcher = GetUI2DBatcher();
        const HalixID2* keys[] = {&m_Work, &m_Booster, &m_Side};
        for (int index = kWorkSlot; index <= kSideSlot; ++index) {
            // Resolved on each draw, so an item that has gone from the slots stops being drawn
            // without any notice to this window.
            HalixItem* item = ReinforceItem(*keys[index - kWorkSlot]);
            const CUIControlBase* at = GetControl(index);
            HalixTexture* texture =
                item && at ? batcher.GetTexture(catalogue->GetItemIconHandle(item)) : nullptr;
            if (texture) batcher.DrawTexture(texture, at->m_X, at->m_Y, 2);
        }
        if (HalixItem* tip = ReinforceItem(m_Tooltip)) catalogue->ShowItemToolTip(tip, 1, 1, 0, 0, -1);
    }
    if (m_pGauge) m_pGauge->Draw();
    if (CUIEffect_SF* picture = ResultPicture(); picture && picture->IsVisible()) picture->Draw();
}

int Unflat_230F(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, ReinforceReply::kSize, "reinforce");
    ReinforceReply reply;
    CUIEquipMentReinforce* window = CUIEquipMentReinforce::Find();
    // An unreadable body is dropped without telling the window, which then leaves through the
    // time-out in Update.
    if (!ReadReinforceReply(body.data(), body.size(), reply)) return 0;
    if (window) window->OnReinforceResult(reply);
    return 0;
}
