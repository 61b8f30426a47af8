/*
 * Runs the popup menu for one player, held in m_Target as an id and looked up again at each use,
 * since the entity can vanish between frames. OpenFor stores the id, makes that entity the current
 * target and opens the target window before this one. OnLButtonUp turns a released control into
 * its index, which Choose maps to an action. Some actions use m_Target and others the current
 * target, so the targeting step in OpenFor matters to them. Update ends the menu when the lookup
 * fails or the distance grows too large.
 */
#include "windows/hud/CPlayerFloatMenu.h"

#include <cmath>
#include <cstring>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "platform/win32/EditWindow.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CUIOneToOneChatMgr.h"
#include "windows/skill/CBasicAction.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kTargetWindow = 20;
constexpr int32_t kScoreWindow = 250;
constexpr int32_t kPlayerStoreState = 0xD0006;
constexpr int32_t kWalkToStore = 6;
constexpr uint32_t kScoreFeature = 71;
constexpr uint8_t kScoreGrade = 11;
constexpr int kKindPlayer = 3;

// A missing table and an unknown id both give an empty string, so callers need no null check.
std::string MenuText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void MenuLine(int32_t id, int kind) {
    Services().Chat().AddSystemMessage(MenuText(id).c_str(), kind);
}

// Gives null for a null key, a missing scene, an unknown id or an entity of another class, so one
// null test at the caller covers them all.
NetEntityClass2* FindNet(const HalixID2& key) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return key.IsNull() || !graph ? nullptr : dynamic_cast<NetEntityClass2*>(graph->FindEntity(key));
}

NetEntityClass2* FindNetPlayer(uint32_t id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->FindPlayerById(id)) : nullptr;
}

// A player of the races that carry the PvP mark bit: friendship is refused with them.
bool MarkedRacePlayer(const NetEntityClass2* entity) {
    // A null entity counts as unmarked, which lets Choose pass the local player without testing
    // it. Either of the two type bits is enough, but the flag must be set as well.
    return entity && entity->GetKind() == kKindPlayer && (entity->GetID().m_Type & (0x800 | 0x8000)) != 0 &&
           entity->HasPvPFlagBit0();
}

// A player's name goes through the local player, who decides how it is shown; other kinds, or a
// missing local player, give the plain name.
std::string ShownName(const NetEntityClass2& target) {
    const CPlayer* me = CPlayer::GetLocalPlayer();
    if (target.GetKind() != kKindPlayer || !me) return target.GetName();
    return me->GetNameShownTo(&target);
}

}  // namespace

CPlayerFloatMenuHooks& CPlayerFloatMenu::Hooks() {
    // One set shared by the whole program and built on first use, so it can be filled before a
    // menu exists.
    static CPlayerFloatMenuHooks hooks;
    return hooks;
}

// Steps over whole characters and stops before one that would pass the limit or the end of the
// name. With limit 20, 19 single-byte characters followed by a double-byte one give 19 bytes,
// because 19 + 2 is over 20. A lone lead byte at the end is dropped.
std::string CPlayerFloatMenu::CutName(const std::string& name, size_t limit) {
    size_t end = 0;
    while (end < name.size()) {
        const size_t step = win32::IsDbcsLeadByte(static_cast<unsigned char>(name[end])) ? 2 : 1;
        if (end + step > limit || end + step > name.size()) break;
        end += step;
    }
    return name.substr(0, end);
}

CPlayerFloatMenu::CPlayerFloatMenu(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadWindowLayout(*this, "PlayerMenu.ui");
    // Choose and Draw address controls by fixed index up to 9, so a layout with fewer than ten
    // leaves the window barred through CanOpen.
    if (GetControlCount() < kMinControls) {
        m_Openable = 0;
        return;
    }
    ArrangeControls();
}

void CPlayerFloatMenu::Close() {
    if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
}

void CPlayerFloatMenu::OpenFor(uint32_t type, uint32_t id) {
    // Stored even when the lookup below fails; the window still opens then, and its next Update
    // asks for it to be closed.
    m_Target = HalixID2(type, id);
    if (NetEntityClass2* target = FindNet(m_Target)) {
        // The current target, not only the pending one: the target window closes, and clears the targets,
        // when there is no current target to show.
        if (CPlayer* me = CPlayer::GetLocalPlayer())
            CPlayerTarget(me->GetBioticTarget()).ChangeTarget(target);
        if (m_pWindows) m_pWindows->OpenWindowById(kTargetWindow, 0);
    }
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    SetPosition(input ? input->GetMouseX() : 0, input ? input->GetMouseY() : 0);
    if (m_pWindows) m_pWindows->OpenWindowById(kWindowId, 0);
}

void CPlayerFloatMenu::SetPosition(int x, int y) {
    // Pushes the menu back from the right and bottom edges: on a screen 1024 wide, a menu of width
    // 150 opened at x 1000 moves to 874.
    if (x + m_Width > g_UIScreenWidth) x = g_UIScreenWidth - m_Width;
    if (y + m_Height > g_UIScreenHeight) y = g_UIScreenHeight - m_Height;
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void CPlayerFloatMenu::OnDeactivate() {
    m_Target = HalixID2();
    Close();
}

void CPlayerFloatMenu::Update(float) {
    const NetEntityClass2* target = FindNet(m_Target);
    const CPlayer* me = CPlayer::GetLocalPlayer();
    bool near = target && me;
    if (near) {
        const D3DXVECTOR3 a = target->GetPosition(), b = me->GetPosition();
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        // Straight-line distance including height. Exactly 1000 still counts as near, so offsets
        // of 600, 800 and 0 keep the menu open.
        near = std::sqrt(dx * dx + dy * dy + dz * dz) <= kMaxDistance;
    }
    if (near) return;
    if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
    m_Target = HalixID2();
}

void CPlayerFloatMenu::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    const NetEntityClass2* target = FindNet(m_Target);
    // This index is also kScore, so the name is written into the rectangle of the score entry,
    // after the controls are drawn.
    const CUIControlBase* area = GetControl(kNameArea);
    FontClass* fonts = FontClass::GetInstance();
    if (!target || !area || !fonts) return;
    const RECT rect{area->m_X, area->m_Y, area->m_X + area->m_Width, area->m_Y + area->m_Height};
    fonts->PutStringToRectText(2, rect, 3, 0xFFFFFFFF, 2, ShownName(*target).c_str());
}

bool CPlayerFloatMenu::OnLButtonDown() {
    bool taken = false;
    // No early exit: the remaining controls are also given the press after one has taken it.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnLButtonDown()) taken = true;
    return taken;
}

bool CPlayerFloatMenu::OnMouseMove() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return false;
}

bool CPlayerFloatMenu::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        // The friend entry plays its own click, and only when the request goes ahead; the score
        // entry plays none here.
        if (i != kFriend && i != kScore) Services().Sound().PlayInterfaceSound("click.wav");
        // A refused choice leaves the menu open and reports the release as not taken.
        if (!Choose(i)) return false;
        Close();
        return true;
    }
    return false;
}

// Returns false only for a score request from a player of too low a grade. An action that lacks
// its target or hook does nothing and still lets the menu close.
bool CPlayerFloatMenu::Choose(int entry) {
    CPlayer* me = CPlayer::GetLocalPlayer();
    NetEntityClass2* target = FindNet(m_Target);
    CPlayerFloatMenuHooks& hooks = Hooks();
    switch (entry) {
        case kStoreVisit:
            VisitStore();
            break;
        case kWhisper:
            if (CUIOneToOneChatMgr* talks = CUIOneToOneChatMgr::Find(); talks && target && me)
                talks->OpenConversation(0, ShownName(*target).c_str());
            break;
        case kTrade:
            CBasicAction::Get().DoAction(CBasicAction::kTrade);
            break;
        case kFollow:
            CBasicAction::Get().DoAction(CBasicAction::kFollow);
            break;
        case kGuildInvite:
            if (hooks.inviteToGuild) hooks.inviteToGuild(m_Target);
            break;
        case kPartyInvite:
            // Takes no id, so it depends on the current target that OpenFor set rather than on
            // m_Target.
            if (hooks.inviteToParty) hooks.inviteToParty();
            break;
        case kLeaveParty:
            if (me && hooks.leaveParty) hooks.leaveParty(me->GetID());
            break;
        case kFriend:
            // The local player's own mark is tested first, so it decides the message when both
            // players are marked. A vanished target gets the same message as a marked one.
            if (MarkedRacePlayer(me)) {
                MenuLine(7832, 6);
            } else if (!target || MarkedRacePlayer(target)) {
                MenuLine(7831, 6);
            } else {
                Services().Sound().PlayInterfaceSound("click.wav");
                if (hooks.addFriend) hooks.addFriend(m_Target.m_ID);
            }
            break;
        case kCancel:
            m_Target = HalixID2();
            break;
        case kScore:
            // With the feature off the entry just closes the menu; the grade is not looked at.
            if (!CFeatureSwitch::Instance().IsEnabled(kScoreFeature)) break;
            if (!me || me->GetGrade() < kScoreGrade) return false;
            SendScoreRequest();
            break;
        default:
            break;
    }
    return true;
}

void CPlayerFloatMenu::VisitStore() {
    // The upper 16 bits of the type hold the kind: 0x00030800 gives 3. It is tested here because
    // the lookup below uses the id alone.
    if ((m_Target.m_Type >> 16) != kKindPlayer) return;
    CPlayer* me = CPlayer::GetLocalPlayer();
    NetEntityClass2* owner = FindNetPlayer(m_Target.m_ID);
    if (!me || !owner || owner->GetState().Get() != kPlayerStoreState || me->IsAttackable(owner)) return;
    // The owner becomes the target before the state is set and the pursuit updated, since both act
    // on the current target. A local player with the PvP flag gets a message instead of the
    // walking state.
    CPlayerTarget(me->GetBioticTarget()).ChangeTarget(owner);
    if (me->HasPvPFlagBit0())
        MenuLine(993, 12);
    else
        me->GetBioticTarget().SetTargetState(kWalkToStore);
    me->UpdateTargetPursuit();
}

void CPlayerFloatMenu::SendScoreRequest() {
    const CPlayer* me = CPlayer::GetLocalPlayer();
    // Asks about the current target, which may have changed since the menu was opened, and sends
    // the plain name rather than the shown one.
    const NetEntityClass2* player =
        me ? FindNetPlayer(me->GetBioticTarget().GetCurrentTarget().m_ID) : nullptr;
    CDisposer* disposer = CDisposer::GetInstance();
    if (!player || !disposer) return;
    // Zero-filled and one byte longer than the longest cut name, so the copy below stays
    // terminated: a 4-byte name is followed by 17 zeros.
    char body[kNameBytes + 1] = {};
    const std::string name = CutName(player->GetName(), kNameBytes);
    std::memcpy(body, name.data(), name.size());
    if (disposer->SendProtocol(kScoreRequest, body) == 0 && m_pWindows)
        m_pWindows->ToggleWindowById(kScoreWindow);
}
