/*
 * Runs one booster application as a small state machine kept in m_Waiting, m_Started and
 * m_Finished. Drop records the booster and the socket and opens the confirm dialog, Update turns
 * the answer into RequestBoost or ResetBooster, and Unflat_2310 hands an accepted reply to
 * OnBoostResult. From then on Update advances the clock and Draw plays the dice until ApplyResult
 * writes the entry, deletes the booster and resets the state. Items are looked up by id at each
 * use, so GetSocketedItem and GetBooster can return null at any step.
 */
#include "windows/craft/CUISlotBooster.h"

#include <algorithm>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/market/CItemSocketExplain.h"

namespace {

constexpr int kBoosterIconLayer = 2;
// Both ends count as boosters in Drop: 171 and 174 pass, 170 and 175 are refused.
constexpr int32_t kFirstBoosterKind = 171;
constexpr int32_t kLastBoosterKind = 174;
constexpr int32_t kRefusedNotBooster = 33;
constexpr int32_t kRefusedEmptySocket = 46;
constexpr int32_t kRefusedSameKind = 39;

void BoosterSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

void BoosterRefuse(int32_t code) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
        catalogue->ShowSocketResult(code);
}

// A null texture or control draws nothing, so Draw can pass lookup results straight in.
void BoosterDraw(HalixTexture* texture, const CUIControlBase* at) {
    if (texture && at) GetUI2DBatcher().DrawTexture(texture, at->m_X, at->m_Y, kBoosterIconLayer);
}

// The frame period by whole second of the elapsed time.
float DicePeriod(float elapsed) {
    // Truncation picks the band: 1.9 becomes 1 and gives 0.02, 3.9 becomes 3 and gives 0.01, 4.5
    // gives 0.05, and from 5 on it is 0.1. The roll speeds up, then slows before the result.
    const int second = static_cast<int>(elapsed);
    if (second <= 1) return 0.02f;
    if (second <= 3) return 0.01f;
    if (second == 4) return 0.05f;
    return 0.1f;
}

}  // namespace

bool ReadSlotBoostReply(const uint8_t* body, size_t size, SlotBoostReply& out) {
    if (!body || size < SlotBoostReply::kSize) return false;
    ByteReader r(body, size);
    out.result = r.U8();
    // The seeks are offsets from the start of the body: the id fills bytes 5 to 8, the type 11 to
    // 14, then outcome at 21, socket at 22 and value at 23 to 26, which ends exactly at 27.
    r.Seek(5);
    out.itemId = r.U32();
    r.Seek(11);
    out.itemType = r.I32();
    r.Seek(21);
    out.outcome = r.U8();
    out.socketIndex = r.U8();
    out.value = r.I32();
    // The raw bytes are kept beside the parsed fields because ApplyResult hands the whole block to
    // SetSocketEntry.
    std::copy(body, body + SlotBoostReply::kSize, out.bytes.begin());
    return r.Ok();
}

CUISlotBooster::CUISlotBooster(CUIWindowMgr* windows)
    : CUIGameWindow(windows, kWindowId, "CUISlotBooster"), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    // Controls 7 to 14 stay hidden and Draw skips them; number 7 still lends its texture to empty
    // sockets.
    for (int index = kEmptySocketImage; index <= kLastHiddenImage; ++index)
        if (CUIControlBase* image = GetControl(index)) {
            image->SetVisible(false);
            image->SetEnable(false);
        }
    ShowSocketControls(kSockets, false);
}

CUISlotBooster::~CUISlotBooster() = default;

CUISlotBooster* CUISlotBooster::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CUISlotBooster*>(windows->FindWindowById(kWindowId)) : nullptr;
}

HalixItem* CUISlotBooster::GetSocketedItem() const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !m_Socketed.IsNull() ? slots->FindItemByID2(m_Socketed) : nullptr;
}

HalixItem* CUISlotBooster::GetBooster() const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !m_Booster.IsNull() ? slots->FindItemByID2(m_Booster) : nullptr;
}

// Each socket k owns two controls that switch together: socket 2 is button 18 and image 4. A count
// above kSockets is cut off at five.
void CUISlotBooster::ShowSocketControls(int count, bool shown) {
    for (int k = 0; k < count && k < kSockets; ++k)
        for (int index : {kFirstSocketButton + k, kFirstSocketImage + k})
            if (CUIControlBase* control = GetControl(index)) {
                control->SetVisible(shown);
                control->SetEnable(shown);
            }
}

void CUISlotBooster::DeleteDialog() {
    if (m_pDialog) m_pDialog->Hide();
    m_pDialog.reset();
}

// Frees the placed booster and forgets its socket. The sound and the mark need the item, so they
// come before the id is cleared; with no booster placed just the two fields are reset.
void CUISlotBooster::LetBoosterGo() {
    if (HalixItem* booster = GetBooster()) {
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->PlayItemSound(booster->GetID().m_Type);
        booster->SetInUse(false);
    }
    m_Booster = HalixID2();
    m_SocketIndex = -1;
}

void CUISlotBooster::Show() {
    CUIBase::Show();
    m_NextFrameTime = kFirstFrameTime;
    m_Finished = false;
    m_FrameIndex = 0;
    // The item is taken from the explain window each time this one opens; without that window or
    // an item in it, m_Socketed is null and RequestBoost and Drop do nothing useful with it.
    const CItemSocketExplain* explain = CItemSocketExplain::Find(m_pWindows);
    HalixItem* item = explain ? explain->GetItem() : nullptr;
    m_Socketed = item ? item->GetID() : HalixID2();
    // Marked only now that the window is really open, so no failed opening leaves it marked.
    if (item) item->SetInUse(true);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // The clamp keeps the count within the five socket controls of the layout, so a count of 7
    // would show five.
    ShowSocketControls(std::clamp<int32_t>(catalogue ? catalogue->GetSocketCount(item) : 0, 0, kSockets),
                       true);
}

void CUISlotBooster::Hide() {
    if (m_Started && !m_Finished) {
        // The result has come: the socket and the booster end as the server said.
        ApplyResult();
    } else if (m_Waiting) {
        // The request is out: the items and the item requests are let go; the reply is applied when it comes.
        ReleaseRequest();
    }
    // The marks are cleared while the ids still name the items; clearing the ids first would leave
    // both items marked.
    if (HalixItem* item = GetSocketedItem()) item->SetInUse(false);
    if (HalixItem* booster = GetBooster()) booster->SetInUse(false);
    // A request still out keeps both ids and the socket, because OnBoostResult compares the late
    // reply with them and ApplyResult needs the booster. After ApplyResult above, m_Waiting is
    // already false and they are cleared here.
    if (!m_Waiting) {
        m_Socketed = HalixID2();
        m_Booster = HalixID2();
        m_SocketIndex = -1;
    }
    DeleteDialog();
    m_DiceSoundPlayed = false;
    m_TooltipType = 0;
    ShowSocketControls(kSockets, false);
    CUIBase::Hide();
}

// Returns to the state before a drop, giving up the booster, the request and the dice. m_Socketed
// is kept, so another booster can be dropped on the same item. Without a local slot manager
// nothing changes at all.
void CUISlotBooster::ResetBooster() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return;
    LetBoosterGo();
    ReleaseRequest();
    m_Waiting = false;
    m_Started = false;
    m_Finished = false;
    m_Elapsed = kStartElapsed;
    // Rolling cycles through the first four frames; the last three are the final pictures PlayDice
    // picks by outcome.
    m_FrameCount = 4;
    m_FrameIndex = 0;
    m_NextFrameTime = kFirstFrameTime;
    m_DiceSoundPlayed = false;
}

void CUISlotBooster::ReleaseRequest() {
    // Only this window's own request is released; another window's stays as it is.
    if (!m_HoldsRequest) return;
    // Cleared first, so a second call, such as ResetBooster after Hide, leaves alone a busy state
    // that someone else has set since.
    m_HoldsRequest = false;
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) {
        slots->ResetDragState();
        slots->SetBusyState(0);
    }
}

void CUISlotBooster::RequestBoost() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots || m_Waiting) return;
    // A pending item request blocks this one: the booster is given back rather than queued, and
    // the player has to drop it again.
    if (slots->IsRequestPending()) {
        ResetBooster();
        return;
    }
    HalixItem* item = GetSocketedItem();
    HalixItem* booster = GetBooster();
    // The items are looked up again here, since either may have gone while the dialog was open.
    // Sockets 0 to 3 are accepted; the fifth is refused.
    if (!item || !booster || m_SocketIndex < 0 || m_SocketIndex >= kBoostableSockets) {
        ResetBooster();
        return;
    }
    // The body is 21 bytes: ten for each item (type, id, bag and slot) and one for the socket
    // index.
    ByteWriter w;
    w.U32(item->GetID().m_Type).U32(item->GetID().m_ID);
    w.U8(static_cast<uint8_t>(item->GetInven())).U8(static_cast<uint8_t>(item->GetSlot()));
    w.U32(booster->GetID().m_Type).U32(booster->GetID().m_ID);
    w.U8(static_cast<uint8_t>(booster->GetInven())).U8(static_cast<uint8_t>(booster->GetSlot()));
    w.U8(static_cast<uint8_t>(m_SocketIndex));
    // The waiting state and the busy code are set after a successful send, so a failed send does
    // not leave the window waiting for a reply.
    if (!slots->SendPlainRequest(SlotBoostReply::kMessage, w.Bytes().data(), w.Bytes().size())) return;
    slots->SetBusyState(kBusyCode);
    m_Waiting = true;
    m_HoldsRequest = true;
}

void CUISlotBooster::OnBoostResult(const SlotBoostReply& reply) {
    if (!m_Waiting) {
        ClientLogOnce("booster.unasked", "slot booster: a result for item %u that nobody waits for; ignored",
                      reply.itemId);
        return;
    }
    const HalixItem* item = GetSocketedItem();
    // The reply must name the item and the socket that were asked about. The item may also have
    // disappeared while waiting, which counts as a mismatch.
    if (!item || reply.itemId != item->GetID().m_ID || reply.socketIndex != m_SocketIndex) {
        ClientLogOnce("booster.mismatch",
                      "slot booster: the result names item %u socket %d, not the one asked about; dropped",
                      reply.itemId, static_cast<int>(reply.socketIndex));
        ResetBooster();
        return;
    }
    m_Reply = reply;
    // This starts the clock in Update and the dice in Draw. m_Waiting stays true through the roll,
    // so closing by click, dropping and a second request remain blocked until ResetBooster.
    m_Started = true;
    BoosterSound("Dice.wav");
    // Hidden after the request: nothing would play the dice, so the result is applied now.
    if (!IsVisible()) ApplyResult();
}

// Ends an accepted boost. It is reached from Draw when the dice are done, from Hide when the
// window closes during the roll, and from OnBoostResult when the window is already hidden.
void CUISlotBooster::ApplyResult() {
    m_Elapsed = kStartElapsed;
    m_Finished = true;
    if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
        catalogue->SetSocketEntry(m_Reply.bytes.data(), m_Reply.bytes.size());
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (HalixItem* booster = GetBooster(); booster && slots) {
        booster->SetInUse(false);
        // The id is dropped before the item is deleted, so the LetBoosterGo inside ResetBooster
        // finds no booster and neither plays its sound nor touches the deleted item.
        m_Booster = HalixID2();
        slots->DeleteSlotItem(booster, __LINE__, kSourceName, "Delete Equipment Socket Booster");
    }
    ResetBooster();
    // A hidden window has nothing left to close, so a late reply does not ask for it.
    if (m_pWindows && IsVisible()) m_pWindows->RequestCloseWindow(kWindowId);
}

void CUISlotBooster::Update(float elapsedSeconds) {
    if (m_pDialog) {
        m_pDialog->Update(elapsedSeconds);
        const int32_t answer = m_pDialog->GetResult();
        // The dialog is deleted before the answer is acted on, so one answer is handled once.
        // While a request waits, the answer is ignored.
        if (answer == CUIChildDlg::kOk && !m_Waiting) {
            DeleteDialog();
            RequestBoost();
        } else if (answer == CUIChildDlg::kCancel && !m_Waiting) {
            DeleteDialog();
            ResetBooster();
        }
    }
    // The clock stands at 1.0 until a result arrives, so the roll starts from the same point for
    // each boost.
    if (m_Started) m_Elapsed += elapsedSeconds;
}

bool CUISlotBooster::IsMouseOver() {
    // The dialog counts as part of the window, even where it lies outside the window's own area.
    if (m_pDialog && m_pDialog->IsMouseOver()) return true;
    return CUIBase::IsMouseOver();
}

bool CUISlotBooster::OnLButtonDown() {
    // An open dialog takes the mouse buttons alone; the controls beneath it get no press or
    // release.
    if (m_pDialog) return m_pDialog->OnLButtonDown();
    return PressFirstControl(kTitle, m_DragX, m_DragY) >= 0;
}

bool CUISlotBooster::OnLButtonUp() {
    if (m_pDialog) return m_pDialog->OnLButtonUp();
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            // While waiting, a click on a socket must not take the booster back, since the request
            // already names it.
            if (index >= kFirstSocketButton && index < kFirstSocketButton + kBoostableSockets && m_Waiting)
                return false;
            OnClick(index);
            return true;
        }
        // A release inside a socket button that was not a click on it is treated as a drop:
        // control 18 becomes socket 2. The fifth button, 20, falls outside the range.
        if (control->OnLButtonUpInside() && index >= kFirstSocketButton &&
            index < kFirstSocketButton + kBoostableSockets) {
            Drop(index - kFirstSocketButton);
            return true;
        }
    }
    return false;
}

// Close returns the player to the explain window after freeing the booster, and is refused while a
// request waits. A click on the socket that holds the booster takes the booster out again.
void CUISlotBooster::OnClick(int control) {
    if (control == kClose || control == kCloseLower) {
        if (m_Waiting) return;
        ResetBooster();
        BoosterSound("click.wav");
        if (!m_pWindows) return;
        m_pWindows->CloseWindowById(kWindowId);
        m_pWindows->RequestOpenWindow(kExplainWindowId);
        return;
    }
    if (control >= kFirstSocketButton && control < kFirstSocketButton + kBoostableSockets &&
        control - kFirstSocketButton == m_SocketIndex)
        LetBoosterGo();
}

void CUISlotBooster::Drop(int socket) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    // An item already marked in use may belong to another operation, and a change of booster
    // during a request would no longer match what was sent.
    if (!held || held->IsInUse() || m_Waiting) return;
    // A booster placed before goes back to the bag unmarked; it stays named here until another is taken.
    if (HalixItem* placed = GetBooster()) placed->SetInUse(false);
    HalixItem* item = GetSocketedItem();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!item || !catalogue) return;
    const int32_t kind = held->GetAttribute(kItemAttrKind);
    if (kind < kFirstBoosterKind || kind > kLastBoosterKind) {
        BoosterRefuse(kRefusedNotBooster);
        return;
    }
    // A booster needs a filled socket, so an empty one is refused before its kind is compared.
    if (catalogue->IsSocketEmpty(item, socket)) {
        BoosterRefuse(kRefusedEmptySocket);
        return;
    }
    if (catalogue->HasSameSocketKind(item, held->GetID().m_Type, socket)) {
        BoosterRefuse(kRefusedSameKind);
        return;
    }
    DeleteDialog();
    m_pDialog =
        std::make_unique<CUIChildDlg>(kDialogId, 0, 0, 0, 0, GameText(kConfirmText), 0, true, true, false);
    m_pDialog->CenterOnScreen();
    m_pDialog->Show();
    // The request is not sent yet: the socket and booster are stored for RequestBoost, which
    // Update calls on OK. The mark keeps the item from being dropped here again meanwhile.
    m_SocketIndex = socket;
    held->SetInUse(true);
    m_Booster = held->GetID();
    mouse->ResetHeld();
}

void CUISlotBooster::SetPosition(int x, int y) {
    CUIGameWindow::SetPosition(x, y);
    ArrangeControls();
}

bool CUISlotBooster::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    if (m_pDialog) m_pDialog->OnMouseMove();
    // Worked out afresh on each move, so the tooltip goes away once the pointer leaves a socket.
    m_TooltipType = 0;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const ItemSocketInfo* record = catalogue ? catalogue->FindSocketInfo(GetSocketedItem()) : nullptr;
    for (int index = 0; index < GetControlCount(); ++index) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnMouseHover()) continue;
        const int socket = index - kFirstSocketButton;
        if (socket >= 0 && socket < kBoostableSockets) {
            if (record && record->entries[static_cast<size_t>(socket)].value != 0)
                m_TooltipType = record->entries[static_cast<size_t>(socket)].itemType;
            // A booster placed on this socket takes precedence over the entry already in it.
            if (socket == m_SocketIndex)
                if (const HalixItem* booster = GetBooster())
                    m_TooltipType = static_cast<int32_t>(booster->GetID().m_Type);
        }
        return true;
    }
    return IsMouseOver();
}

void CUISlotBooster::PlayDice() {
    // At most one step is taken per draw. With the first step due at 0.3 and the clock starting at
    // 1.0, the first draw steps at once and moves the due time to 0.32.
    if (m_Elapsed >= m_NextFrameTime) {
        m_NextFrameTime += DicePeriod(m_Elapsed);
        // The fifth second rests on a rolling frame tied to the outcome: 1 gives frame 3, 2 gives
        // 0 and 3 gives 1. From 6.0 the final picture replaces it with 4, 5 or 6. Another outcome
        // keeps the current frame and plays no sound.
        if (m_Elapsed >= 5.0f && m_Elapsed < 6.0f) {
            m_FrameCount = kFrames;
            if (m_Reply.outcome == 1) m_FrameIndex = 3;
            if (m_Reply.outcome == 2) m_FrameIndex = 0;
            if (m_Reply.outcome == 3) m_FrameIndex = 1;
        } else if (m_Elapsed >= 6.0f) {
            m_FrameCount = kFrames;
            const char* sound = nullptr;
            if (m_Reply.outcome == 1) {
                sound = "DiceSuccess.wav";
                m_FrameIndex = 4;
            } else if (m_Reply.outcome == 2 || m_Reply.outcome == 3) {
                sound = "DiceFail.wav";
                m_FrameIndex = m_Reply.outcome == 2 ? 5 : 6;
            }
            // This branch runs again about every 0.1 seconds until the end, so the flag limits the
            // sound to once per roll.
            if (sound && !m_DiceSoundPlayed) {
                BoosterSound(sound);
                m_DiceSoundPlayed = true;
            }
        } else {
            m_FrameIndex = (m_FrameIndex + 1) % m_FrameCount;
        }
    }
    DrawControl(GetControl(kFirstFrame + std::clamp(m_FrameIndex, 0, kFrames - 1)));
}

void CUISlotBooster::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int index = 0; index < GetControlCount(); ++index) {
        const bool hiddenImage = index >= kEmptySocketImage && index <= kLastHiddenImage;
        const bool frame = index >= kFirstFrame && index < kFirstFrame + kFrames;
        if (!hiddenImage && !frame) DrawControl(GetControl(index));
    }
    // Checked before the dice are drawn: past 7.0, six seconds after the start, the result is
    // applied and the reset state draws the resting frame in this same pass.
    if (m_Started && m_Elapsed > kEndElapsed) ApplyResult();
    if (!m_Started)
        DrawControl(GetControl(kFirstFrame + std::clamp(m_FrameIndex, 0, kFrames - 1)));
    else if (!m_Finished)
        PlayDice();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixItem* item = GetSocketedItem();
    if (item) BoosterDraw(batcher.GetTexture(catalogue->GetItemIconHandle(item)), GetControl(kItemCell));
    if (HalixItem* booster = GetBooster(); booster && m_SocketIndex >= 0)
        BoosterDraw(batcher.GetTexture(catalogue->GetItemIconHandle(booster)),
                    GetControl(kFirstSocketButton + m_SocketIndex));
    if (const ItemSocketInfo* record = catalogue->FindSocketInfo(item)) {
        const CUITextureMgr* textures = CUITextureMgr::GetInstance();
        for (int k = 0; k < kSockets; ++k) {
            const CUIControlBase* button = GetControl(kFirstSocketButton + k);
            if (!button) continue;
            const ItemSocketEntry& entry = record->entries[static_cast<size_t>(k)];
            // Type -1 gets the empty-socket picture, and type 0 or a value of 0 draws nothing.
            // Other entries show the icon of their item type. All five sockets are drawn,
            // including the one that takes no booster.
            if (entry.itemType == -1) {
                const CUIControlBase* picture = GetControl(kEmptySocketImage);
                if (picture && textures)
                    BoosterDraw(batcher.GetTexture(textures->GetTexture(picture->GetImageTextureId())),
                                button);
            } else if (entry.itemType != 0 && entry.value != 0) {
                BoosterDraw(
                    batcher.GetTexture(catalogue->GetIconHandleByID(static_cast<uint32_t>(entry.itemType))),
                    button);
            }
        }
    }
    if (m_TooltipType != 0)
        catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(m_TooltipType), 1, 0, 0, nullptr, nullptr, 0, 0);
    // Drawn last, so that it comes after the window's own icons and tooltip.
    if (m_pDialog) m_pDialog->Draw();
}

// Handles the reply to a boost request. A short body or a nonzero result counts as a refusal and
// resets the window; result 0 goes on to OnBoostResult.
int Unflat_2310(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, SlotBoostReply::kSize, "socket booster");
    CUISlotBooster* window = CUISlotBooster::Find(CUIWindowMgr::GetInstance());
    SlotBoostReply reply;
    if (!ReadSlotBoostReply(body.data(), body.size(), reply) || reply.result != 0) {
        if (!body.empty())
            if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
                catalogue->ShowSocketResult(reply.result);
        // A refusal: the booster must not wait for ever.
        if (window) {
            window->ResetBooster();
        } else if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
                   slots && slots->GetBusyState() == CUISlotBooster::kBusyCode) {
            // With no window to release the request, it is ended here, but just when the busy code
            // is 15, so a state set by another window is left alone.
            slots->ResetDragState();
            slots->SetBusyState(0);
        }
        return 0;
    }
    if (window) {
        window->OnBoostResult(reply);
    } else if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
               slots && slots->GetBusyState() == CUISlotBooster::kBusyCode) {
        slots->ResetDragState();
        slots->SetBusyState(0);
    }
    return 0;
}

int RegisterSlotBoosterMessages() {
    // The writer columns are null because RequestBoost builds the body itself and sends it through
    // SendPlainRequest.
    static const MessageFunctions kFunctions[] = {
        {0x2310, nullptr, nullptr, "Unflat_2310", Unflat_2310},
    };
    static const uint16_t kSent[] = {SlotBoostReply::kMessage};
    MarkSentMessages("slot booster window", kSent);
    return RegisterMessageFunctions(kFunctions);
}
