/*
 * Runs the window where an item's rank or one of its stats is enchanted at an NPC, and takes in
 * the server's replies. The manager owns two pages and a gauge, and forwards input, updates and
 * drawing to whichever page is current. Replies arrive through eight message handlers that share
 * one reader; it finds the manager through a file-wide pointer and calls the method matching the
 * message. The helpers in the enchant namespace give access to chat, sound, money, items and the
 * timing of a roll, and tolerate a missing player, scene or table.
 */
#include "windows/market/CDownEnchantMgr.h"

#include <cmath>
#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "world/SceneGraphClass.h"

namespace {

CDownEnchantMgr* g_pDownEnchantMgr = nullptr;

}  // namespace

// ---- shared helpers ----

namespace enchant {

// A missing table or an unknown id yields an empty string, so callers need no null check.
std::string Text(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

// Id 0 skips the table and still adds a message, an empty one. The pointer handed to the chat is
// valid only during this call, since the string behind it is a temporary.
void Line(int32_t textId, int kind) {
    Services().Chat().AddSystemMessage(textId == 0 ? "" : Text(textId).c_str(), kind);
}

void Sound(const char* name) {
    if (name && *name) Services().Sound().PlayInterfaceSound(name);
}

void ScriptSound(const HalixItem& item) {
    if (const CItemScript* script = item.GetScript(); script && !script->m_Sound2.empty())
        Sound(script->m_Sound2.c_str());
}

void ResultEffect(bool success) {
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(success ? CUIEffect::kSuccess : CUIEffect::kFailure);
        effects->SetEffectsLifetime(2.0f);
    }
}

// The stat record holds money unsigned while callers work with signed values, so an amount above
// INT64_MAX is capped there instead of turning negative. Without a player or stats the result is
// 0, which looks the same as having no money.
int64_t LocalMoney() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!stats) return 0;
    return stats->m_Money > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX
                                                             : static_cast<int64_t>(stats->m_Money);
}

// Negative amounts are stored as 0, because a direct cast to the unsigned field would turn -1 into
// the largest possible sum.
void SetLocalMoney(int64_t money) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (EntityStatRecord* stats = player ? player->GetStats() : nullptr)
        stats->m_Money = money < 0 ? 0 : static_cast<uint64_t>(money);
}

bool LocalPlayerExists() {
    return CPlayer::GetLocalPlayer() != nullptr;
}

// Measures the straight 3D distance, with the limit itself still in range. A null key, an entity
// that is gone or of another class, or no local player all count as out of range.
bool NpcInRange(const HalixID2& npc, float range) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const auto* entity =
        scene && !npc.IsNull() ? dynamic_cast<NetEntityClass2*>(scene->FindEntity(npc)) : nullptr;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!entity || !player) return false;
    const D3DXVECTOR3 a = entity->GetPosition(), b = player->GetPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= range;
}

HalixItem* FindItem(const HalixID2& id) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && !id.IsNull() ? slots->FindItemByID2(id) : nullptr;
}

CUIEffect_SF* ResultWindow(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CUIEffect_SF*>(windows->FindWindowById(CUIEffect_SF::kWindowId)) : nullptr;
}

// Called each frame of a roll; returns true when the reply may be applied. The gauge advances on
// every call, with or without a result window.
bool AdvanceRoll(CUIGauge& gauge, CUIEffect_SF* result, bool received, float elapsedSeconds) {
    gauge.Update(elapsedSeconds);
    if (result && result->IsVisible()) {
        // The frame in which the animation finishes still returns false; completion is noticed on
        // the next call at the earliest.
        if (!result->IsDone()) {
            result->Update(elapsedSeconds);
            return false;
        }
        // Both must end: an animation that is done before the gauge fills stays on screen until it
        // does. The received flag plays no part on this path.
        if (!gauge.IsFull()) return false;
        result->Hide();
        return true;
    }
    // Without the roll the gauge alone paces the reply.
    return received && gauge.IsFull();
}

}  // namespace enchant

// Returns false on a short body before touching the output; extra bytes at the end are ignored.
// The order of the reads is the wire layout, 21 bytes in all, so they must not be rearranged.
bool ReadEnchantReplyRecord(const std::vector<uint8_t>& body, EnchantReplyRecord& out) {
    if (body.size() < EnchantReplyRecord::kSize) return false;
    ByteReader r(body.data(), body.size());
    out.result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    out.item = HalixID2(type, id);
    out.success = r.U8();
    out.inven = r.U8();
    out.slot = r.U8();
    out.value = r.U8();
    const uint64_t low = r.U32();
    const uint64_t high = r.U32();
    // The low half comes first on the wire. Low 5 and high 1 give 4294967296 + 5 = 4294967301;
    // both halves are widened to 64 bits beforehand, so the shift loses nothing.
    out.money = static_cast<int64_t>((high << 32) | low);
    return r.Ok();
}

// ---- the manager ----

CDownEnchantMgr::CDownEnchantMgr(CUIWindowMgr* windows)
    : CUIGameWindow(windows, kWindowId, "CDownEnchantMgr"), m_pWindows(windows) {
    g_pDownEnchantMgr = this;
    m_pRank = std::make_unique<CRankDown>(this);
    m_pStat = std::make_unique<CAbilityDown>(this);
    CopyLayout(m_pRank.get());
    m_pCurrent = m_pStat.get();
}

CDownEnchantMgr::~CDownEnchantMgr() {
    // A newer manager may have taken over the pointer, and destroying the older one must not clear
    // it.
    if (g_pDownEnchantMgr == this) g_pDownEnchantMgr = nullptr;
}

CDownEnchantMgr* CDownEnchantMgr::Find() {
    return g_pDownEnchantMgr;
}

// Hides the old page but does not show the new one; that is left to Show. An unknown page number
// keeps the current page selected, though hidden.
void CDownEnchantMgr::SelectPage(int page) {
    if (m_pCurrent) m_pCurrent->Hide();
    if (page == kStatPage)
        m_pCurrent = m_pStat.get();
    else if (page == kRankPage)
        m_pCurrent = m_pRank.get();
}

bool CDownEnchantMgr::IsCurrentPageOpen() const {
    return m_pCurrent && m_pCurrent->IsVisible();
}

void CDownEnchantMgr::OnEnchantResult() {
    if (m_pCurrent) m_pCurrent->Reset();
}

void CDownEnchantMgr::StoreFor(CDownEnchantPage* page, int slot, const EnchantReplyRecord& record) {
    // A page that is not current waits for nothing: it applies the server's answer at once.
    if (page) page->StoreReply(slot, record);
}

void CDownEnchantMgr::StartGauge() {
    // Hides and frees a gauge left from an earlier roll, so each roll starts from zero with a
    // single gauge.
    DeleteGauge();
    m_pGauge = std::make_unique<CUIGauge>(this);
    m_pGauge->m_Total = kGaugeDuration;
    m_pGauge->m_Elapsed = 0.0f;
    m_pGauge->Show();
    enchant::Sound("ing.wav");
}

void CDownEnchantMgr::DeleteGauge() {
    if (m_pGauge) m_pGauge->Hide();
    m_pGauge.reset();
}

bool CDownEnchantMgr::IsNpcInRange() const {
    return enchant::NpcInRange(m_NpcKey, kNpcRange);
}

bool CDownEnchantMgr::OnLButtonDown() {
    // Clicks are swallowed while the gauge shows, so a running roll can't be changed or started
    // twice; mouse movement still reaches the page.
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CDownEnchantMgr::OnLButtonUp() {
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CDownEnchantMgr::OnMouseMove() {
    if (m_pCurrent) m_pCurrent->OnMouseMove();
    return false;
}

void CDownEnchantMgr::Update(float elapsedSeconds) {
    // Walking away from the NPC closes the window, but not while a gauge exists, so a roll under
    // way is not cut off.
    if (!IsNpcInRange() && !m_pGauge && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CDownEnchantMgr::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
}

void CDownEnchantMgr::Show() {
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
}

void CDownEnchantMgr::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) m_pCurrent->Hide();
}

// Both pages move, not just the current one, so switching pages keeps the window in place.
void CDownEnchantMgr::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    if (m_pStat) m_pStat->SetPosition(x, y);
    if (m_pRank) m_pRank->SetPosition(x, y);
}

bool CDownEnchantMgr::IsMouseOver() {
    if (m_pCurrent && m_pCurrent->IsMouseOver()) return true;
    return m_pGauge && m_pGauge->IsMouseOver();
}

// ---- replies ----

namespace {

using EnchantEntry = void (CDownEnchantMgr::*)(const EnchantReplyRecord&);

// Common path of all eight replies. The entry method runs only for a whole record with result 0
// and an existing manager; its success field is left for that method to judge.
int ReadEnchantReply(CPacketReader* reader, const char* what, EnchantEntry entry) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, EnchantReplyRecord::kSize, what);
    EnchantReplyRecord record;
    const bool whole = ReadEnchantReplyRecord(body, record);
    // Cut or whole, the answer ends the busy state and the page's wait; a cut one enchants nothing.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->SetBusyState(0);
    CDownEnchantMgr* manager = CDownEnchantMgr::Find();
    // With the window gone the reply is dropped, but the busy state has been cleared by then, so
    // the item slots don't stay locked.
    if (!manager) return 0;
    if (!whole) {
        manager->OnEnchantResult();
        return 0;
    }
    if (record.result != 0) {
        // Result 32 shows text 703; any other refusal passes id 0 and so adds an empty line.
        enchant::Line(record.result == 32 ? 703 : 0, 12);
        manager->OnEnchantResult();
        return 0;
    }
    (manager->*entry)(record);
    return 0;
}

}  // namespace

// The item variants below use the number of the matching enchant message plus 0x20: 0x140F pairs
// with 0x142F, and 0x1412 with 0x1432.
int Unflat_140F(CPacketReader* reader) {
    return ReadEnchantReply(reader, "rank enchant", &CDownEnchantMgr::OnRankEnchantReply);
}

int Unflat_1410(CPacketReader* reader) {
    return ReadEnchantReply(reader, "strength enchant", &CDownEnchantMgr::OnStrengthEnchantReply);
}

int Unflat_1411(CPacketReader* reader) {
    return ReadEnchantReply(reader, "dexterity enchant", &CDownEnchantMgr::OnDexterityEnchantReply);
}

int Unflat_1412(CPacketReader* reader) {
    return ReadEnchantReply(reader, "intelligence enchant", &CDownEnchantMgr::OnIntelligenceEnchantReply);
}

int Unflat_142F(CPacketReader* reader) {
    return ReadEnchantReply(reader, "rank enchant item", &CDownEnchantMgr::OnRankEnchantItemReply);
}

int Unflat_1430(CPacketReader* reader) {
    return ReadEnchantReply(reader, "strength enchant item", &CDownEnchantMgr::OnStrengthEnchantItemReply);
}

int Unflat_1431(CPacketReader* reader) {
    return ReadEnchantReply(reader, "dexterity enchant item", &CDownEnchantMgr::OnDexterityEnchantItemReply);
}

int Unflat_1432(CPacketReader* reader) {
    return ReadEnchantReply(reader, "intelligence enchant item",
                            &CDownEnchantMgr::OnIntelligenceEnchantItemReply);
}

int RegisterEnchantMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x140F, nullptr, nullptr, "Unflat_140F", Unflat_140F},
        {0x1410, nullptr, nullptr, "Unflat_1410", Unflat_1410},
        {0x1411, nullptr, nullptr, "Unflat_1411", Unflat_1411},
        {0x1412, nullptr, nullptr, "Unflat_1412", Unflat_1412},
        {0x142F, nullptr, nullptr, "Unflat_142F", Unflat_142F},
        {0x1430, nullptr, nullptr, "Unflat_1430", Unflat_1430},
        {0x1431, nullptr, nullptr, "Unflat_1431", Unflat_1431},
        {0x1432, nullptr, nullptr, "Unflat_1432", Unflat_1432},
    };
    // The same eight numbers are also sent by the client, so a message added to the handler table
    // above needs its entry here too if the client sends it.
    static const uint16_t kSent[] = {0x140F, 0x1410, 0x1411, 0x1412, 0x142F, 0x1430, 0x1431, 0x1432};
    MarkSentMessages("stat and rank enchant pages", kSent);
    return RegisterMessageFunctions(kFunctions);
}
