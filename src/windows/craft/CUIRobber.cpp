/*
 * Decodes the steal and robbery results and plays them out through a spinning reel of pictures.
 * The packet handlers read a record and pass it to the window. A successful steal is stored while
 * Update brakes the reel to the picture for its item count, and Finish then reports it, places the
 * items and asks for the window to close. A successful robbery is applied immediately and leaves
 * the reel's motion alone. The received flags decide what PrintResults applies, so they are set
 * just before use and cleared afterwards.
 */
#include "windows/craft/CUIRobber.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "core/StateID.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIEffectMgr.h"
#include "world/SceneGraphClass.h"

namespace {

// Outgoing and incoming control of phases 1-4.
constexpr int kRobberOutgoing[4] = {5, 2, 3, 4};
// The incoming picture of one phase is the outgoing one of the next: phase 1 brings in control 2,
// and phase 2 moves it out.
constexpr int kRobberIncoming[4] = {2, 3, 4, 5};

void RobberyLine(int64_t money, int32_t count, int32_t text) {
    std::string amount;
    FontClass::FormatMoney(amount, money);
    const std::string line =
        amount + " " + GameText(3610) + " " + std::to_string(count) + " " + GameText(text);
    Services().Chat().AddSystemMessage(line.c_str(), 12);
}

// Creates the item and places it in the given bag and slot. Type 0 marks an empty record, and a
// record the catalogue makes no item from is skipped.
void RobberyPut(const GR_Item& record, uint8_t inven, uint8_t slot, const char* label) {
    if (record.type == 0) return;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    HalixItem* item = catalogue && slots ? catalogue->CreateItemFromGR(record) : nullptr;
    if (!item) return;
    slots->PlaceNewItem(item, inven, slot, label);
    slots->UpdateWeight();
}

}  // namespace

// The output is reset first, so a failed read leaves a default record and not old values.
bool ReadStealResult(const uint8_t* body, size_t size, StealResult& out) {
    out = StealResult{};
    if (!body || size < StealResult::kSize) return false;
    ByteReader r(body, size);
    out.result = r.U8();
    out.money = r.I64();
    out.count = r.I32();
    // The header takes 1 + 8 + 4 = 13 bytes. With 55-byte item records, the three items start at
    // 13, 68 and 123 and end at 178, which is kSize.
    for (size_t i = 0; i < out.items.size(); ++i)
        out.items[i] = ReadItemRecordAt(r, 13 + i * sizeof(GR_Item));
    return true;
}

bool ReadRobberyResult(const uint8_t* body, size_t size, RobberyResult& out) {
    out = RobberyResult{};
    if (!body || size < RobberyResult::kSize) return false;
    ByteReader r(body, size);
    out.result = r.U8();
    out.money = r.I64();
    out.count = r.I32();
    for (size_t i = 0; i < 3; ++i) {
        out.gained[i] = ReadItemRecordAt(r, 13 + i * sizeof(GR_Item));
        // The lost records follow the gained ones: 13 + 3 * 55 = 178. This fixed offset holds as
        // long as GR_Item takes 55 bytes.
        out.lost[i] = ReadItemRecordAt(r, 178 + i * sizeof(GR_Item));
    }
    return true;
}

CUIRobber::CUIRobber(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (LoadCountedLayout(*this, kLayoutFile, kControlCount)) Reset();
}

CUIRobber* CUIRobber::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIRobber*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Puts the reel back to spinning from the first phase and forgets any result. It runs on both Show
// and Hide, so nothing carries over from one opening to the next. A shown picture of 0 matches no
// target.
void CUIRobber::Reset() {
    m_Offset = 0.0f;
    m_Speed = kStartSpeed;
    m_Phase = 1;
    m_StopState = 0;
    m_Shown = 0;
    m_Target = 0;
    m_CreepFrames = 0;
    m_StealReceived = false;
    m_RobberyReceived = false;
    m_Steal = StealResult{};
    m_Robbery = RobberyResult{};
}

void CUIRobber::Show() {
    CUIBase::Show();
    Reset();
}

void CUIRobber::Hide() {
    CUIBase::Hide();
    Reset();
}

void CUIRobber::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void CUIRobber::SetStealPose(const HalixID2& entity, bool on) {
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    auto* object = scene ? dynamic_cast<EntityObjectClass*>(scene->FindEntity(entity)) : nullptr;
    if (object) object->SetNextState(StateID(on ? kStealState : kIdleState));
}

// Starts the braking; the speed itself falls in Update. Picture n + 1 stands for n items, so 2
// items give target 3. Any count outside 0 to 3 leaves the target unchanged.
void CUIRobber::StopAt(int32_t items) {
    m_StopState = 1;
    m_CreepFrames = 0;
    if (items >= 0 && items <= 3) m_Target = static_cast<int16_t>(items + 1);
}

void CUIRobber::OnStealResult(const StealResult& record) {
    if (record.result != 0) {
        CSkillSlotManager::ReportSkillError(record.result);
        Finish(false);
        return;
    }
    m_Steal = record;
    m_StealReceived = true;
    // The items are not placed yet; they wait in m_Steal until the reel rests and Finish runs.
    StopAt(record.count);
}

void CUIRobber::OnRobberyResult(const RobberyResult& record) {
    if (record.result != 0) {
        CSkillSlotManager::ReportSkillError(record.result);
        Finish(false);
        return;
    }
    m_Robbery = record;
    m_RobberyReceived = true;
    PrintResults();
    // Applied once: a later finish of the reel must not take the items again.
    m_RobberyReceived = false;
}

// A phase outside 1 to 4 is read as phase 1, which keeps the table index in range.
int CUIRobber::Outgoing() const {
    return kRobberOutgoing[(m_Phase >= 1 && m_Phase <= 4 ? m_Phase : 1) - 1];
}

int CUIRobber::Incoming() const {
    return kRobberIncoming[(m_Phase >= 1 && m_Phase <= 4 ? m_Phase : 1) - 1];
}

void CUIRobber::Update(float t) {
    if (m_StopState == 1) {
        // A count outside 0 to 3 names no picture: the reel settles where it is. The creep counts frames,
        // not seconds, so a slow frame rate still brings the target into view.
        const bool creeping = m_Shown != m_Target && m_Target >= 1 && m_Target <= 4;
        const bool stuck = creeping && m_CreepFrames >= CreepFrameLimit();
        if (stuck) ClientLogOnce("robber.settle", "steal window: the reel did not reach its picture");
        // Braking is per second but the speed is in pixels per call: from 30 the reel takes about
        // 2.5 seconds to fall to 5, then creeps at 3 pixels a frame.
        if (m_Speed > 5.0f) {
            m_Speed -= 10.0f * t;
        } else if (creeping && !stuck) {
            m_Speed = 3.0f;
            ++m_CreepFrames;
        } else if (m_Offset > 0.0f) {
            // The speed drops below zero after a few frames and rolls the picture back until the
            // offset is 0. When the target has just clicked into place the offset is already 0,
            // and the reel rests directly.
            m_Speed -= 1.5f;
        } else {
            m_Offset = 0.0f;
            m_Speed = 0.0f;
            m_StopState = 2;
        }
    }
    // States 2 and 3 skip the movement, so a reel at rest keeps its offset of 0.
    if (m_StopState == 0 || m_StopState == 1) {
        m_Offset += m_Speed;
        if (m_Offset < 0.0f) m_Offset = 0.0f;
        const CUIControlBase* incoming = GetControl(Incoming());
        // A missing control counts as height 0, so the phase advances on every frame and the
        // target is still reached.
        const float height = incoming ? static_cast<float>(incoming->m_Height) : 0.0f;
        if (m_Offset >= height) {
            m_Offset = 0.0f;
            // The picture that has just come in is now the shown one, and the next phase starts
            // with it as outgoing. For target 3, control 4 arrives, the phase becomes 4, and
            // control 4 is drawn whole at offset 0. After phase 4 comes phase 1.
            m_Shown = m_Phase;
            m_Phase = static_cast<int16_t>(m_Phase % 4 + 1);
            Services().Sound().PlayInterfaceSound("clickclick.wav");
        }
    }
    // Finish moves the state on to 3, so this happens once per run.
    if (m_StopState == 2) Finish(true);
}

int CUIRobber::CreepFrameLimit() const {
    int tallest = 0;
    for (int control = kFirstPicture; control < kFirstPicture + 4; ++control)
        if (const CUIControlBase* picture = GetControl(control))
            tallest = std::max(tallest, std::clamp(picture->m_Height, 0, 1 << 20));
    // For a tallest picture of 256 pixels: 4 * (85 + 2) = 348 frames, where four full pictures
    // need 4 * 86 = 344. The added 2 covers the remainder of the division, and the clamp above
    // keeps the product within an int.
    return 4 * (tallest / 3 + 2);
}

// Centres on the screen, whatever the position of the window.
void CUIRobber::CentrePicture(int control) const {
    CUIControlBase* picture = GetControl(control);
    if (!picture) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    const int x = batcher.GetScreenWidth() / 2 - picture->m_Width / 2;
    const int y = batcher.GetScreenHeight() / 2 - picture->m_Height / 2;
    picture->SetPosition(x, y);
}

// The pictures slide downwards. At height 200 and offset 50, the outgoing one shows its rows 0 to
// 149 from 50 pixels lower, and the incoming one starts with its row 150 at the top edge.
void CUIRobber::DrawReel() {
    UI2DBatcher& batcher = GetUI2DBatcher();
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    auto textureOf = [&](const CUIControlBase* c) {
        return c && textures ? batcher.GetTexture(textures->GetTexture(c->GetImageTextureId())) : nullptr;
    };
    const int offset = static_cast<int>(m_Offset);
    for (int control : {Outgoing(), Incoming()}) CentrePicture(control);
    const CUIControlBase* out = GetControl(Outgoing());
    // A texture is found just for an existing control, so out may be used once this test passes.
    // The offset test keeps the source rectangle from becoming empty.
    if (HalixTexture* texture = textureOf(out); texture && offset < out->m_Height) {
        const RECT source{0, 0, out->m_Width, out->m_Height - offset};
        batcher.DrawTextureRect(texture, &source, out->m_X, out->m_Y + offset, 2);
    }
    const CUIControlBase* in = GetControl(Incoming());
    if (HalixTexture* texture = textureOf(in)) {
        const RECT source{0, in->m_Height - offset, in->m_Width, 2 * in->m_Height - offset};
        batcher.DrawTextureRect(texture, &source, in->m_X, in->m_Y, 2);
    }
}

void CUIRobber::Draw() {
    UI2DBatcher& batcher = GetUI2DBatcher();
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    auto whole = [&](int index) {
        const CUIControlBase* c = GetControl(index);
        HalixTexture* texture =
            c && textures ? batcher.GetTexture(textures->GetTexture(c->GetImageTextureId())) : nullptr;
        if (texture) batcher.DrawTexture(texture, c->m_X, c->m_Y, 2);
    };
    whole(kBackground);
    DrawReel();
    // The frame comes last, so it lies over the moving pictures.
    whole(kFrame);
}

void CUIRobber::Finish(bool success) {
    Services().Sound().PlayInterfaceSound(success ? "theft_success.wav" : "fail.wav");
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(success ? CUIEffect::kSuccess : CUIEffect::kFailure);
        effects->SetEffectsLifetime(2.0f);
    }
    // Must run before the flags are cleared, since they tell it what to apply. After an error with
    // no result stored, it prints nothing.
    PrintResults();
    // Reported once: the window stays at rest until it closes.
    m_StealReceived = false;
    m_RobberyReceived = false;
    m_StopState = 3;
    if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

void CUIRobber::PrintResults() {
    if (m_StealReceived) {
        RobberyLine(m_Steal.money, m_Steal.count, 3612);
        // Stolen items go to the bag and slot named in their own records.
        for (const GR_Item& record : m_Steal.items)
            RobberyPut(record, record.inven, record.slot, "Get Steal Item");
    }
    if (m_RobberyReceived) {
        RobberyLine(m_Robbery.money, m_Robbery.count, 3611);
        HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
        for (size_t i = 0; i < 3; ++i) {
            const GR_Item& lost = m_Robbery.lost[i];
            // The lost item has to go first, because the gained one is placed in the bag and slot
            // it occupied. An id of 0 means nothing was lost in this entry.
            if (slots && lost.id != 0)
                if (HalixItem* gone = slots->FindItemByID(lost.id))
                    slots->DeleteSlotItem(gone, __LINE__, "Interface3\\Robber\\UIRobber", "Lost Robbed Item");
            RobberyPut(m_Robbery.gained[i], lost.inven, lost.slot, "Get Robbed Item");
        }
        // RobberyPut updates the weight just when it places an item; this call also covers an
        // entry that merely removed one.
        if (slots) slots->UpdateWeight();
    }
}

int Unflat_144B(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, StealResult::kSize, "steal");
    StealResult record;
    if (!ReadStealResult(body.data(), body.size(), record)) return 0;
    // The body has already been read by now, so a disabled feature or a missing local player drops
    // the result without leaving it in the reader. Every path returns 0.
    if (!CFeatureSwitch::Instance().IsEnabled(179) || !CPlayer::GetLocalPlayer()) return 0;
    if (CUIRobber* window = CUIRobber::Find()) window->OnStealResult(record);
    return 0;
}

int Unflat_144C(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, RobberyResult::kSize, "robbery");
    RobberyResult record;
    if (!ReadRobberyResult(body.data(), body.size(), record)) return 0;
    if (!CFeatureSwitch::Instance().IsEnabled(179) || !CPlayer::GetLocalPlayer()) return 0;
    // The window applies the result, so without one the bag is left unchanged here.
    if (CUIRobber* window = CUIRobber::Find()) window->OnRobberyResult(record);
    return 0;
}
