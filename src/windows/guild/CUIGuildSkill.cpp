/*
 * Builds the tab's icons from one fixed table and drives them with a per-icon state: 0 has no
 * picture, 1 is drawn tinted, 2 can be used. UpdateSkillStates copies that state into the icons,
 * and clicks, drawing and the reset cost are decided from the copy. Left clicks go to the window's
 * own controls first and then, for the master, to icons in visible rows; an icon's learn buttons
 * call back into the window, which opens a message box. While such a box is open the tab ignores
 * clicks and moves. Draw picks up the scroll bar's position and reruns the layout before it draws
 * the icons.
 */
#include "windows/guild/CUIGuildSkill.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/SkillTables.h"
#include "render/HalixTexture.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUICoolingTimeImage.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/market/CSkillExplain.h"

namespace {

// Indexes into the window's control list, so they must match the order of controls in Guild_3.ui.
// Indexes used as bare numbers further down are 12-19 (connector images), 20-28 (row labels), 33
// (stripe), 35 (effect mark) and 36 (the control the marks are placed beside).
constexpr int kTitleBar = 0;
constexpr int kCloseButton = 1;
constexpr int kNameText = 2;
constexpr int kTabButtons[] = {3, 4, 5};
// Runs parallel to kTabButtons: a release on control 4, the second button, switches to page 266.
// Both arrays must keep the same length and order.
constexpr int32_t kTabPages[] = {263, 266, 270};
constexpr int kScrollBar = 6;
constexpr int kPointsText = 7;
constexpr int kResetButton = 8;
constexpr int kRowLabelArea = 9;
constexpr int kTreeArea = 10;
constexpr int kSideArea = 11;
constexpr int kExperienceText = 29;
constexpr int kHelpButton = 30;
constexpr int kEffectText = 34;
constexpr int32_t kGroupWindow = 262;
constexpr int32_t kHelpWindow = 278;
constexpr int32_t kExplainWindow = 43;
constexpr int kRowHeight = 68;
constexpr int kChatKind = 10;
constexpr float kBoxSeconds = 120.0f;
// The first 50 entries of IconTable are laid out as the tree and the remaining 18 as the two side
// columns. An entry added to the tree part has to raise this number too.
constexpr int kMainTreeEntries = 50;

CSkillSlotManager* SkillTabLocalSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

void GuildSkillChat(int32_t textId) {
    const char* text = GameText(textId);
    Services().Chat().AddSystemMessage(text ? text : "", kChatKind);
}

void SkillTabClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// Returns null when there is no box manager or no box was made, so callers test the result before
// adding to it. The kind matters beyond this call: BoxBlocksInput looks open boxes up by it.
CUIMsgBox* SkillTabBox(int kind, const std::string& text, bool cancel) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return nullptr;
    CPlayer* player = CPlayer::GetLocalPlayer();
    CUIMsgBox* box = boxes->ShowMessageBox(253, kind, player ? player->GetID() : HalixID2(), 0, 0, 0, 0,
                                           text.c_str(), true, cancel, kBoxSeconds);
    if (box) box->SetPosition((g_UIScreenWidth - box->m_Width) / 2, (g_UIScreenHeight - box->m_Height) / 2);
    return box;
}

// Centres rows that hold fewer than seven icons. Icons stand 60 apart, so a row starts 30 further
// right for each icon it lacks: row 5 has five icons and gets (7 - 5) * 30 = 60, row 3 has four
// and gets 90. Changing the number of tree icons in a row means changing its indent here.
int SkillTabRowIndent(int row) {
    switch (row) {
        case 2:
        case 6:
            return 30;
        case 3:
        case 4:
        case 7:
            return 90;
        case 5:
            return 60;
        default:
            return 0;
    }
}

// One image of a connector piece: which of the window's connector images (0 is control 12) and where,
// from the icon's corner.
struct SkillTabConnectorImage {
    int image, dx, dy;
};

// Pieces A-E; a connector kind switches some of them on (bit 0 is A).
const std::vector<SkillTabConnectorImage> kSkillTabPieces[] = {
    {{0, -12, 22}, {1, -14, 0}, {1, -14, 12}, {2, -14, 24}},
    {{0, 38, 22}, {1, 46, 0}, {1, 46, 12}, {4, 48, 24}},
    {{0, 43, 22}},
    {{0, 43, 22}, {1, 46, 0}, {1, 46, 12}, {5, 48, 24}},
    {{1, 16, 56}},
};
constexpr unsigned kSkillTabPieceA = 1, kSkillTabPieceB = 2, kSkillTabPieceC = 4, kSkillTabPieceD = 8,
                   kSkillTabPieceE = 16;
// Indexed by GuildSkillIconEntry::connector. Kind 1 is C | E = 4 + 16, so it draws image 0 at
// (+43, +22) and image 1 at (+16, +56) from the icon's corner; kind 0 draws nothing.
constexpr unsigned kSkillTabKindPieces[] = {
    0,
    kSkillTabPieceC | kSkillTabPieceE,
    kSkillTabPieceE,
    kSkillTabPieceA | kSkillTabPieceD | kSkillTabPieceE,
    kSkillTabPieceD | kSkillTabPieceE,
    kSkillTabPieceB | kSkillTabPieceE,
    kSkillTabPieceD,
    kSkillTabPieceC,
};

}  // namespace

// Set by the constructor and cleared by the destructor; Find returns it, so callers must expect
// null.
CUIGuildSkill* CUIGuildSkill::s_pInstance = nullptr;

// Order carries meaning here. In the first 50 entries the icons of one row must stand together,
// because the layout restarts its column count whenever the row changes. The last 18 are two runs
// of rows 2 to 10, and the row 10 entry that ends the first run is what sends the layout to the
// second side column.
const std::array<GuildSkillIconEntry, CUIGuildSkill::kIconCount>& CUIGuildSkill::IconTable() {
    // clang-format off
    static const std::array<GuildSkillIconEntry, kIconCount> kTable = {{
        {2, 7, 36866}, {2, 1, 36865}, {2, 1, 36868}, {2, 1, 36869}, {2, 1, 36867}, {2, 0, 36924},
        {3, 1, 36872}, {3, 1, 36873}, {3, 1, 36874}, {3, 2, 36875},
        {4, 1, 36876}, {4, 1, 36879}, {4, 1, 36877}, {4, 2, 36880},
        {5, 4, 36882}, {5, 4, 36881}, {5, 4, 36885}, {5, 4, 36883}, {5, 2, 36884},
        {6, 6, 36887}, {6, 4, 36888}, {6, 4, 36889}, {6, 4, 36890}, {6, 4, 36891}, {6, 0, 36892},
        {7, 1, 36895}, {7, 1, 36898}, {7, 1, 36896}, {7, 2, 36897},
        {8, 1, 36899}, {8, 4, 36900}, {8, 4, 36901}, {8, 4, 36902}, {8, 4, 36903}, {8, 1, 36904}, {8, 2, 36905},
        {9, 1, 36912}, {9, 1, 36907}, {9, 1, 36908}, {9, 1, 36909}, {9, 1, 36910}, {9, 1, 36911}, {9, 2, 36913},
        {10, 7, 36922}, {10, 7, 36916}, {10, 7, 36917}, {10, 7, 36918}, {10, 7, 36919}, {10, 7, 36921}, {10, 0, 36920},
        {2, 2, 36925}, {3, 2, 36926}, {4, 2, 36927}, {5, 2, 36928}, {6, 2, 36929}, {7, 2, 36930}, {8, 2, 36934},
        {9, 2, 36935}, {10, 0, 36936},
        {2, 2, 36870}, {3, 2, 36871}, {4, 2, 36878}, {5, 2, 36886}, {6, 2, 36893}, {7, 2, 36894}, {8, 2, 36906},
        {9, 2, 36914}, {10, 0, 36915},
    }};
    // clang-format on
    return kTable;
}

// ---- Icon ----

CUIGuildSkillIcon::CUIGuildSkillIcon(CUIGuildSkill* parent, const GuildSkillIconEntry& entry)
    : CUIBase(253, 0, 0, 0, 0), m_pParent(parent), m_Entry(entry) {
    LoadCountedLayout(*this, "Guild_3_a.ui", kControlCount);
}

// With switch 117 on, two ids are refused and the rest pass. With it off, rows 9 and 10 and the
// listed ids are refused as well: 36899 in row 8 passes either way, while 36912 in row 9 needs the
// switch. Id 36897 depends on switch 146 before any of that.
bool CUIGuildSkillIcon::IsSkillAllowed(uint16_t skillId, int row) {
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    if (skillId == 36897 && !features.IsEnabled(146)) return false;
    if (features.IsEnabled(117)) return skillId != 36892 && skillId != 36913;
    if (skillId == 36892 || (skillId >= 36925 && skillId <= 36930) || (skillId >= 36934 && skillId <= 36936))
        return false;
    return row != 9 && row != 10;
}

// Control 2 takes a skill on from state 0 and control 1 from state 1, each through a confirmation
// box, or the refusal box when the skill is not allowed. Pressing control 1 in state 0 gives a
// chat line instead, as does the picture in state 1. Controls 0 to 2 return true in any state,
// even when nothing but the click sound follows.
bool CUIGuildSkillIcon::HandleRelease(int control) {
    if (control < 0 || control > 2) return false;
    SkillTabClick();
    const bool allowed = IsAllowed();
    switch (control) {
        case 0:
            if (m_State == 1) {
                GuildSkillChat(1905169);
            } else if (m_State == 2 && allowed) {
                if (CSkillSlotManager* skills = SkillTabLocalSkills())
                    skills->UseSkillChecked(m_Entry.skillId);
            }
            return true;
        case 1:
            if (m_State == 0)
                GuildSkillChat(1905170);
            else if (m_State == 1 && m_pParent)
                allowed ? m_pParent->ShowLearnConfirmation(m_Entry.skillId, 1905183)
                        : m_pParent->ShowRefusal();
            return true;
        default:
            if (m_State == 0 && m_pParent)
                allowed ? m_pParent->ShowLearnConfirmation(m_Entry.skillId, 1905182)
                        : m_pParent->ShowRefusal();
            return true;
    }
}

// The learn buttons (1 and 2) react to the mouse for the master alone; the picture does so for
// everyone. The hover flag set here is what the window's Draw reads to choose a tooltip, so a
// skill that is not allowed gets none.
bool CUIGuildSkillIcon::OnMouseMove() {
    const bool master = CUIGuildSkill::IsLocalMaster();
    for (size_t i = 0; i < m_Controls.size(); ++i)
        if (m_Controls[i] && (master || i == 0)) m_Controls[i]->OnMouseHover();
    m_bHovered = IsUsable() && IsAllowed() && IsMouseOverControl(GetControl(0));
    return false;
}

// Returns true for a press anywhere on the icon, which ends the window's search, but remembers it
// only if it fell on the picture.
bool CUIGuildSkillIcon::OnRButtonDown() {
    if (!IsUsable() || !m_Visible || !IsMouseOver()) return false;
    m_bPictureRightPressed = IsMouseOverControl(GetControl(0));
    return true;
}

bool CUIGuildSkillIcon::OnRButtonUp() {
    // Worked out before the flag is cleared on the next line; swapping the two would make the
    // result always false.
    const bool clicked = m_bPictureRightPressed && m_Visible && IsMouseOverControl(GetControl(0));
    m_bPictureRightPressed = false;
    return clicked;
}

// The images belong to the window and are shared by the icons, so each is moved to this icon and
// drawn at once; its position afterwards means nothing. A kind outside the table draws no
// connector.
void CUIGuildSkillIcon::DrawConnectors() {
    const int kind = m_Entry.connector;
    if (kind < 0 || kind >= static_cast<int>(std::size(kSkillTabKindPieces))) return;
    for (size_t piece = 0; piece < std::size(kSkillTabPieces); ++piece) {
        if (!(kSkillTabKindPieces[kind] & (1u << piece))) continue;
        for (const SkillTabConnectorImage& part : kSkillTabPieces[piece]) {
            CUIControlBase* image = m_Connectors[static_cast<size_t>(part.image)];
            if (!image) continue;
            image->SetPosition(m_X + part.dx, m_Y + part.dy);
            DrawControl(image);
        }
    }
}

// Draws from back to front: connectors, background, skill picture, cooldown, then the controls on
// top. In state 0 no texture is fetched, so just the frame and controls appear.
void CUIGuildSkillIcon::DrawIcon(bool master) {
    if (!IsUsable() || !m_Visible) return;
    DrawConnectors();
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    const CUIControlBase* picture = GetControl(0);
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    HalixTexture* icon = textures && m_State != 0 ? textures->GetSkillIconTexture(m_Entry.skillId) : nullptr;
    if (icon && picture) {
        UI2DBatcher& batcher = GetUI2DBatcher();
        if (m_State == 1)
            batcher.DrawTextureColorEx(icon, picture->m_X, picture->m_Y, 170, 100, 100, 100, 2, 0.0f, 1.0f);
        else
            batcher.DrawTexture(icon, picture->m_X, picture->m_Y, 2);
    }
    // Cooldown is read from the local player's own skill slots, which are also the source of the
    // master's icon states; other members see the guild's states and get no overlay.
    if (master && m_State == 2 && picture) DrawCoolDown(*picture);
    for (CUIControlBase* control : m_Controls)
        if (control) DrawControl(control);
}

void CUIGuildSkillIcon::DrawCoolDown(const CUIControlBase& picture) const {
    CSkillSlotManager* skills = SkillTabLocalSkills();
    const LearnedSkill* skill = skills ? skills->FindSkill(m_Entry.skillId) : nullptr;
    CUICoolingTimeImage* overlay = CUICoolingTimeImage::Find();
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    if (!skill || skill->m_State != LearnedSkill::kCooling || !overlay || !system) return;
    // The difference is taken in double and scaled by 1000 before it is narrowed to float: a clock
    // at 14.0 and a start of 12.5 give 1500.
    const double elapsed = (system->GetElapsedTime() - static_cast<double>(skill->m_fCoolDownStart)) * 1000.0;
    overlay->DrawSkillCoolTime(static_cast<float>(skill->GetSkillCoolTime()), static_cast<float>(elapsed),
                               picture.m_X, picture.m_Y);
}

// ---- Window ----

CUIGuildSkill::CUIGuildSkill(CUIBase* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    // The icons are made before the layout is loaded, so m_Icons is filled even if the load fails
    // and the constructor returns early. In that case the connector images stay null and the icon
    // size stays 0.
    s_pInstance = this;
    m_Icons.reserve(kIconCount);
    for (const GuildSkillIconEntry& entry : IconTable())
        m_Icons.push_back(std::make_unique<CUIGuildSkillIcon>(this, entry));
    if (!LoadCountedLayout(*this, "Guild_3.ui", kControlCount)) return;
    std::array<CUIControlBase*, CUIGuildSkillIcon::kConnectorImages> connectors{};
    for (int i = 0; i < CUIGuildSkillIcon::kConnectorImages; ++i)
        connectors[static_cast<size_t>(i)] = GetControl(12 + i);
    for (const auto& icon : m_Icons) icon->SetConnectorImages(connectors);
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar))) {
        // Nine rows with five in view leave scroll positions 0 to 4, which is where kMaxScroll
        // comes from. The three numbers have to change together.
        bar->SetRange(0, 9, kVisibleRows, 0);
        bar->Arrange();
    }
    if (!m_Icons.empty()) {
        // All icons share one layout file, so the first one's size stands for the rest. It has to
        // be known before RunLayoutPasses, which centres the tree and spaces the side columns with
        // it.
        m_IconWidth = m_Icons.front()->m_Width;
        m_IconHeight = m_Icons.front()->m_Height;
    }
    RunLayoutPasses();
    UpdatePointText();
    UpdateExperienceText();
}

CUIGuildSkill::~CUIGuildSkill() {
    // Clears the pointer only if it still refers to this window, so destroying an older window
    // does not hide a newer one from Find.
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool CUIGuildSkill::IsLocalMaster() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // Guild id 0 is ruled out first; otherwise a zero guild id and a zero character id would
    // compare equal and make the player a master.
    return player && player->GetGuildId() != 0 &&
           static_cast<uint32_t>(player->GetGuildId()) == player->GetID().m_ID;
}

CUIGuildSkillIcon* CUIGuildSkill::FindIcon(uint16_t skillId) const {
    for (const auto& icon : m_Icons)
        if (icon->Entry().skillId == skillId) return icon.get();
    return nullptr;
}

// The format must take exactly one int. The 32 bytes hold the longest int with its sign (11
// characters) plus a short suffix such as "/8"; anything longer would be cut by snprintf.
void CUIGuildSkill::SetText(int control, const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    SetControlText(*this, control, text);
}

// For other members the text is left as it was, since Draw skips this control for them. The 64-bit
// total is clamped to the int range before it is shown: 3000000000 appears as 2147483647 instead
// of wrapping to a negative number.
void CUIGuildSkill::UpdatePointText() {
    if (!IsLocalMaster()) return;
    const int64_t points = GuildDataManager::Instance().GetGuildSkillPoints();
    m_ShownSkillPoints = static_cast<int>(std::clamp<int64_t>(points, INT32_MIN, INT32_MAX));
    SetText(kPointsText, "%d", m_ShownSkillPoints);
}

void CUIGuildSkill::UpdateExperienceText() {
    if (!IsLocalMaster()) return;
    const int experience = static_cast<int>(GuildDataManager::Instance().GetGuildPoints());
    // The control is rewritten only when the number differs from the one last shown, so frequent
    // calls cost little.
    if (experience == m_ShownExperience) return;
    m_ShownExperience = experience;
    SetText(kExperienceText, "%d", experience);
}

// The master's states come from m_Enabled in the own skill slots, other members' from the guild
// data. A skill the master has no slot for counts as 0. Must run after either source changes,
// because the icons keep a copy.
void CUIGuildSkill::UpdateSkillStates() {
    const bool master = IsLocalMaster();
    CSkillSlotManager* skills = master ? SkillTabLocalSkills() : nullptr;
    const GuildDataManager& guild = GuildDataManager::Instance();
    for (const auto& icon : m_Icons) {
        const uint16_t id = icon->Entry().skillId;
        int state = 0;
        if (master) {
            const LearnedSkill* learned = skills ? skills->FindSkill(id) : nullptr;
            state = learned ? learned->m_Enabled : 0;
        } else {
            state = guild.GetSkillLevel(id);
        }
        // Narrows whatever the source returned to the three states the icons know; a 3, for
        // example, becomes 0.
        icon->SetState(state == 1 || state == 2 ? state : 0);
    }
}

void CUIGuildSkill::RefreshAll() {
    SetControlText(*this, kNameText, GuildDataManager::Instance().GetGuildName());
    UpdatePointText();
    UpdateSkillStates();
    UpdateExperienceText();
}

// Clamps to 0..kMaxScroll and lays out again only on a real change. Draw calls this with the
// scroll bar's position.
void CUIGuildSkill::SetScrollPosition(int position) {
    position = std::clamp(position, 0, kMaxScroll);
    if (position == m_ScrollPosition) return;
    m_ScrollPosition = position;
    RunLayoutPasses();
}

// An id without skill info opens no box. The text is the skill's name, a space and the given step
// text.
void CUIGuildSkill::ShowLearnConfirmation(uint16_t skillId, int32_t textId) {
    const SkillInfo* info = FindSkillInfo(skillId);
    if (!info) return;
    // textA is a fixed-size array, so the length is bounded by its size in case the name fills it
    // without a terminating zero.
    const std::string name(info->textA, strnlen(info->textA, sizeof info->textA));
    const char* step = GameText(textId);
    if (CUIMsgBox* box = SkillTabBox(kLearnBoxKind, name + " " + (step ? step : ""), true))
        box->m_Extra = skillId;
}

void CUIGuildSkill::ShowRefusal() {
    const char* text = GameText(1905184);
    SkillTabBox(kRefusalBoxKind, text ? text : "", false);
}

// State 1 does not count. Rows start at 2, so 0 cannot be mistaken for a real row.
int CUIGuildSkill::HighestUsableRow() const {
    int row = 0;
    for (const auto& icon : m_Icons)
        if (icon->GetState() == 2) row = std::max(row, icon->Entry().row);
    return row;
}

// The price is the highest usable row times a unit from the reserved table: with row 5 and a unit
// of 100 the line reads 500. False means there is nothing to reset; true is returned even if the
// box could not be made.
bool CUIGuildSkill::AskReset() {
    const int row = HighestUsableRow();
    if (row == 0) return false;
    const char* question = GameText(1905180);
    CUIMsgBox* box = SkillTabBox(kResetBoxKind, question ? question : "", true);
    if (!box) return true;
    const CReservedDefTable* reserved = g_pReservedDefTable;
    const int unit = reserved ? reserved->GetInt(3, 3) : -1;
    const char* costLabel = GameText(1905181);
    const char* unitName = GameText(205);
    char line[256];
    std::snprintf(line, sizeof line, "%s: %d %s", costLabel ? costLabel : "", row * unit,
                  unitName ? unitName : "");
    box->SetText(line, 13);
    const char* note = GameText(2811);
    box->SetText(note ? note : "", 13);
    // SkillTabBox centred the box with its first text; this centres it again with the size it has
    // once both lines are added.
    box->SetPosition((g_UIScreenWidth - box->m_Width) / 2, (g_UIScreenHeight - box->m_Height) / 2);
    return true;
}

// True while a reset, learn or refusal box is open. The click and move handlers ask this first,
// except OnRButtonUp, which has to clear the icons' press flags before it asks.
bool CUIGuildSkill::BoxBlocksInput() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    return boxes && (boxes->FindBoxByKind(kResetBoxKind) || boxes->FindBoxByKind(kLearnBoxKind) ||
                     boxes->FindBoxByKind(kRefusalBoxKind));
}

// The window's controls get the press before the icons. A press on an icon puts its skill on the
// mouse for dragging if the master has it in a slot, whatever its state, and counts as taken even
// when there is no such skill.
bool CUIGuildSkill::OnLButtonDown() {
    if (BoxBlocksInput()) return false;
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed == kTitleBar) GrabWindow(*this, m_DragX, m_DragY);
    if (pressed >= 0) return true;
    if (!IsLocalMaster()) return false;
    for (const auto& icon : m_Icons) {
        // The row test comes first so that icons scrolled out of view are never offered the press.
        if (!IsRowVisible(icon->Entry().row) || icon->FirstControlTaking(&CUIControlBase::OnLButtonDown) < 0)
            continue;
        CSkillSlotManager* skills = SkillTabLocalSkills();
        if (skills && skills->FindSkill(icon->Entry().skillId)) {
            Services().Sound().PlayInterfaceSound("pickup.wav");
            if (CMouseHandler* mouse = CMouseHandler::GetInstance())
                mouse->SetHeldSkill(icon->Entry().skillId);
        }
        return true;
    }
    return false;
}

// Offers the release to the window's controls first and acts on the index that took it. Just the
// master's releases go on to the icons, and the first visible icon with a control under the
// release ends the search.
bool CUIGuildSkill::OnLButtonUp() {
    if (BoxBlocksInput()) return false;
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    const bool master = IsLocalMaster();
    if (released == kCloseButton) {
        SkillTabClick();
        // Closes the whole guild window group (262), not just this page.
        if (windows) windows->CloseWindowById(kGroupWindow);
        return true;
    }
    for (size_t i = 0; i < std::size(kTabButtons); ++i)
        if (released == kTabButtons[i]) {
            SkillTabClick();
            // Calling an empty std::function throws, so a tab button released before SetTabSwitch
            // was called only clicks.
            if (m_SwitchTab) m_SwitchTab(kTabPages[i]);
            return true;
        }
    if (released == kResetButton) {
        // Other members' releases are still taken, so they do not fall through, but nothing opens
        // and no sound plays.
        if (master) {
            SkillTabClick();
            AskReset();
        }
        return true;
    }
    if (released == kHelpButton) {
        SkillTabClick();
        if (windows) windows->OpenWindowById(kHelpWindow, 0);
        return true;
    }
    // Any other control that took the release ends here with true; for a member who is not the
    // master an untaken release ends here too.
    if (released >= 0 || !master) return released >= 0;
    for (const auto& icon : m_Icons) {
        if (!IsRowVisible(icon->Entry().row)) continue;
        const int control = icon->FirstControlTaking(&CUIControlBase::OnLButtonUp);
        if (control < 0) continue;
        icon->HandleRelease(control);
        UpdatePointText();
        return true;
    }
    return false;
}

// Moves the owning group when there is one, so all its pages travel together, and otherwise this
// window alone.
bool CUIGuildSkill::OnMouseMove() {
    if (BoxBlocksInput()) return false;
    if (const CUIControlBase* title = GetControl(kTitleBar); title && title->m_Pressed) {
        FollowDragHandle(m_pOwner ? *m_pOwner : *this, title, m_DragX, m_DragY);
        if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar)))
            bar->SetPosition(m_ScrollPosition);
    }
    if (IsLocalMaster()) {
        const CMouseHandler* mouse = CMouseHandler::GetInstance();
        const CUITextureMgr* textures = CUITextureMgr::GetInstance();
        CMouseCursor* cursor = CMouseCursor::GetInstance();
        // While a skill is held, the cursor is given that skill's icon on each move over this
        // handler.
        if (mouse && mouse->GetHeldKind() == CMouseHandler::kHeldSkill && textures && cursor)
            cursor->SetCursorImage(textures->GetSkillIcon2Texture(static_cast<uint32_t>(mouse->m_HeldSkill)));
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    // Icons out of view are not updated and may keep an old hover flag, which is why Draw tests
    // the row again before it shows a tooltip.
    for (const auto& icon : m_Icons)
        if (IsRowVisible(icon->Entry().row)) icon->OnMouseMove();
    return false;
}

bool CUIGuildSkill::OnRButtonDown() {
    if (BoxBlocksInput()) return false;
    for (const auto& icon : m_Icons)
        if (IsRowVisible(icon->Entry().row) && icon->OnRButtonDown()) return true;
    return CUIBase::OnRButtonDown();
}

bool CUIGuildSkill::OnRButtonUp() {
    // Every icon forgets its press, whoever takes the release.
    CUIGuildSkillIcon* clicked = nullptr;
    // The icon's own OnRButtonUp stands first in the condition because it also clears the press
    // flag; placed after the other tests it would be skipped for some icons. The first allowed
    // icon in view with a state other than 0 becomes the clicked one.
    for (const auto& icon : m_Icons)
        if (icon->OnRButtonUp() && !clicked && IsRowVisible(icon->Entry().row) && icon->IsAllowed() &&
            icon->GetState() != 0)
            clicked = icon.get();
    // Asked after the loop, so a box that opened between press and release cannot leave a press
    // flag set.
    if (BoxBlocksInput()) return false;
    if (CUIGuildSkillIcon* icon = clicked) {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        if (!windows) return true;
        // Only the master has the guild skills in the own slots to read a level from; for others
        // the explanation gets level 0.
        int level = 0;
        if (IsLocalMaster())
            if (CSkillSlotManager* skills = SkillTabLocalSkills())
                if (const LearnedSkill* learned = skills->FindSkill(icon->Entry().skillId))
                    level = learned->m_Level;
        // The skill is handed over before the window is opened, so it opens on the right one.
        if (auto* explain = dynamic_cast<CSkillExplain*>(windows->FindWindowById(kExplainWindow)))
            explain->SetSkill(icon->Entry().skillId, level);
        Services().Sound().PlayInterfaceSound("openwindow.wav");
        windows->OpenWindowById(kExplainWindow, 0);
        return true;
    }
    return false;
}

// Passes the wheel to the scroll bar; the rows themselves move at the next Draw.
bool CUIGuildSkill::OnMouseWheel(int delta) {
    auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar));
    return bar && bar->OnMouseWheel(delta);
}

void CUIGuildSkill::Show() {
    // Shows all icons, including those of rows out of view. That does no harm, as the window's
    // drawing and mouse handlers test IsRowVisible themselves.
    for (const auto& icon : m_Icons) icon->Show();
    CUIBase::Show();
    SetControlText(*this, kNameText, GuildDataManager::Instance().GetGuildName());
    UpdatePointText();
    UpdateSkillStates();
}

void CUIGuildSkill::Hide() {
    for (const auto& icon : m_Icons) icon->Hide();
    CUIBase::Hide();
}

// The order matters: RunLayoutPasses reads the positions of the tree and side areas, so the
// window's controls have to be arranged at the new place first.
void CUIGuildSkill::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
    RunLayoutPasses();
}

// Places the tree, the side columns and the row labels, then shows or hides icons by row. All
// share one vertical rule: area top + 15 + 68 * (row - 2) - 68 * scroll. Row 5 stands 219 below
// the top at scroll 0 and 83 below it at scroll 2. Without both areas nothing is moved.
void CUIGuildSkill::RunLayoutPasses() {
    const CUIControlBase* tree = GetControl(kTreeArea);
    const CUIControlBase* side = GetControl(kSideArea);
    const CUIControlBase* connector = GetControl(12);
    if (!tree || !side) return;
    const int connectorWidth = connector ? connector->m_Width : 0;
    // Centres a full row of seven icons and six connectors. A tree 500 wide with icons of 40 and
    // connectors of 20 leaves 500 - 280 - 120 = 100, so the row starts 50 in.
    const int x0 = tree->m_X + (tree->m_Width - 7 * m_IconWidth - 6 * connectorWidth) / 2;
    const int y0 = tree->m_Y - kRowHeight * m_ScrollPosition;
    int row = 0, k = 0;
    for (int i = 0; i < kMainTreeEntries && i < static_cast<int>(m_Icons.size()); ++i) {
        CUIGuildSkillIcon& icon = *m_Icons[i];
        const int r = icon.Entry().row;
        // k is the column within the row and restarts at 0 on a new row. The third icon of row 3
        // has k = 2 and lands at x0 + 120 + 90.
        k = r == row ? k + 1 : 0;
        row = r;
        icon.CUIBase::SetPosition(x0 + 60 * k + SkillTabRowIndent(r), y0 + 15 + kRowHeight * (r - 2));
        icon.ArrangeControls();
    }
    // Two columns leave three equal gaps: a side area of 140 with icons of 40 gives 20, so the
    // columns start at 20 and 80.
    const int gap = (side->m_Width - 2 * m_IconWidth) / 3;
    int columnX = side->m_X + gap;
    bool secondColumn = false;
    for (size_t i = kMainTreeEntries; i < m_Icons.size(); ++i) {
        CUIGuildSkillIcon& icon = *m_Icons[i];
        const int r = icon.Entry().row;
        icon.CUIBase::SetPosition(columnX,
                                  side->m_Y - kRowHeight * m_ScrollPosition + 15 + kRowHeight * (r - 2));
        icon.ArrangeControls();
        // Switches after the row 10 icon has been placed, so that icon still ends the first column
        // and the next entry starts the second.
        if (r == 10 && !secondColumn) {
            secondColumn = true;
            columnX = side->m_X + side->m_Width - gap - m_IconWidth;
        }
    }
    if (const CUIControlBase* area = GetControl(kRowLabelArea))
        for (int label = 0; label < 9; ++label)
            if (CUIControlBase* control = GetControl(20 + label)) {
                // The first label's size is used for all nine, which keeps them in one line. Label
                // 0 belongs to row 2.
                const CUIControlBase* first = GetControl(20);
                control->SetPosition(area->m_X + (area->m_Width - first->m_Width) / 2,
                                     area->m_Y + (m_IconHeight - first->m_Height) / 2 -
                                         kRowHeight * m_ScrollPosition + 15 + kRowHeight * label);
            }
    for (const auto& icon : m_Icons) {
        const bool visible = IsRowVisible(icon->Entry().row);
        if (visible != (icon->m_Visible != 0)) visible ? icon->Show() : icon->Hide();
    }
}

// Draws the fixed controls, then the stripes, the icons, the effect count, the labels and last the
// tooltip, so that later parts lie over earlier ones.
void CUIGuildSkill::Draw() {
    if (!m_Visible || !m_Openable) return;
    const bool master = IsLocalMaster();
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int i = 0; i < static_cast<int>(m_Controls.size()); ++i) {
        // These controls are drawn separately below or by the icons: connectors (12-19), labels
        // (20-28), stripe, effect text and effect mark.
        if ((i >= 12 && i <= 28) || (i >= 33 && i <= 35)) continue;
        if (!master && (i == kPointsText || i == kResetButton || i == kExperienceText)) continue;
        DrawControl(m_Controls[i]);
    }
    // The scroll is taken over before the stripes, icons and labels are drawn, so they appear at
    // the new position in the same frame.
    if (const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScrollBar));
        bar && bar->m_Position != m_ScrollPosition)
        SetScrollPosition(bar->m_Position);
    // A single stripe control is moved and drawn again behind every even row in view. It is
    // centred on the icons: a stripe 60 high with icons of 40 starts 10 above them.
    if (CUIControlBase* stripe = GetControl(33)) {
        const CUIControlBase* area = GetControl(kRowLabelArea);
        const CUIControlBase* tree = GetControl(kTreeArea);
        for (int row = 2; row <= 10 && area && tree; row += 2) {
            if (!IsRowVisible(row)) continue;
            stripe->SetPosition(area->m_X, tree->m_Y - kRowHeight * m_ScrollPosition + 15 +
                                               kRowHeight * (row - 2) -
                                               (stripe->m_Height - m_IconHeight) / 2);
            DrawControl(stripe);
        }
    }
    for (const auto& icon : m_Icons)
        if (IsRowVisible(icon->Entry().row)) icon->DrawIcon(master);
    CSkillSlotManager* skills = SkillTabLocalSkills();
    const int effects = skills ? skills->CountGuildSkillEffects(0) : 0;
    SetText(kEffectText, "%d/8", effects);
    DrawControl(GetControl(kEffectText));
    CUIControlBase* mark = GetControl(35);
    const CUIControlBase* anchor = GetControl(36);
    // One mark control is drawn up to eight times, one pixel apart. With a mark 10 wide the third
    // (i = 2) starts 5 + 22 = 27 right of the anchor's edge.
    for (int i = 0; mark && anchor && i < effects && i < 8; ++i) {
        mark->SetPosition(anchor->m_X + anchor->m_Width + 5 + i * (mark->m_Width + 1), anchor->m_Y + 1);
        DrawControl(mark);
    }
    for (int label = 0; label < 9; ++label)
        if (IsRowVisible(label + 2)) DrawControl(GetControl(20 + label));
    for (const auto& icon : m_Icons)
        if (icon->IsHovered() && IsRowVisible(icon->Entry().row) && skills)
            skills->BuildGuildSkillTooltip(icon->Entry().skillId);
}
