/*
 * Shows the local player's current target: name, level, health and mana bars, and effect icons
 * below the frame. The target is not stored here; FindTarget asks the targeting service each time,
 * so Update and Draw follow any change at once. Update asks for the window to be closed when the
 * target is gone, and Hide in turn clears the targets. Dragging spans two handlers: OnLButtonDown
 * records where the bar was gripped and OnMouseMove moves the window while the bar stays pressed.
 */
#include "windows/hud/CTargetWindow.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/SkillTables.h"
#include "platform/win32/Module.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CExpTable.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CPartyData.h"
#include "windows/hud/CEntityInfoSpriteInWorldMgr.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kFont = 2;
constexpr int kAlignKey = 3;
constexpr int kLayer = 2;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kMonsterKind = 4;
constexpr uint32_t kPlayerKind = 3;

bool Among(uint32_t kind, std::initializer_list<uint32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}
bool HasLevelAndBars(uint32_t kind) {
    return Among(kind, {3, 4, 5, 11, 27, 49, 51, 62, 71, 76});
}

NetEntityClass2* TargetLocalPlayer() {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? dynamic_cast<NetEntityClass2*>(scene->GetLocalPlayer()) : nullptr;
}

// An entity without a stat record counts as level 0.
int32_t LevelOf(const NetEntityClass2& entity) {
    const EntityStatRecord* stats = entity.GetStats();
    return stats ? stats->m_Level : 0;
}

bool IsPartyMember(uint32_t serial) {
    return CPartyData::Instance().IsPartyMember(serial);
}

bool MouseIn(int x, int y, int width, int height) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInRect(input->GetMouseX(), input->GetMouseY(), x, y, width, height);
}

RECT RectOf(const CUIControlBase& control) {
    return RECT{control.m_X, control.m_Y, control.m_X + control.m_Width, control.m_Y + control.m_Height};
}

// The constructor needs the folder for its level table, so the module's own folder stands in when
// there is no texture manager.
std::string TargetProgramFolder() {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
}

}  // namespace

CTargetWindow::CTargetWindow(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height),
      m_pWindows(windows),
      m_pExpTable(std::make_unique<CExpTable>((TargetProgramFolder() + "\\data").c_str())) {
    if (LoadCountedLayout(*this, "TargetWindow.ui", kControlCount)) m_TargetNotice = true;
}

CTargetWindow::~CTargetWindow() = default;

// Null covers several cases alike: no local player or scene, an all-zero id, an entity no longer
// in the scene, or one of another class.
NetEntityClass2* CTargetWindow::FindTarget() {
    NetEntityClass2* local = TargetLocalPlayer();
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!local || !scene) return nullptr;
    const HalixID2 id = Services().Targeting().GetTarget(local);
    if (id.m_Type == 0 && id.m_ID == 0) return nullptr;
    return dynamic_cast<NetEntityClass2*>(scene->FindEntity(id));
}

bool CTargetWindow::OnLButtonDown() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // Presses outside are left to others, while a press inside counts as taken even when it hits
    // no control.
    if (!input || !IsPointInside(input->GetMouseX(), input->GetMouseY())) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kDragBar) {
            // The grip offset keeps the window from jumping to the mouse: gripped at 130 with the
            // window at 100 it is 30, so a mouse at 180 puts the window at 150 before snapping.
            m_DragX = input->GetMouseX() - m_X;
            m_DragY = input->GetMouseY() - m_Y;
        }
        return true;
    }
    return true;
}

bool CTargetWindow::OnMouseMove() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const CUIControlBase* bar = GetControl(kDragBar);
    if (input && bar && bar->m_Pressed) {
        int x = input->GetMouseX() - m_DragX, y = input->GetMouseY() - m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_X = x;
        m_Y = y;
        // The controls hold screen positions of their own and must be laid out again after the
        // window moves.
        ArrangeControls();
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

bool CTargetWindow::OnLButtonUp() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input || !IsPointInside(input->GetMouseX(), input->GetMouseY())) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == kClose) {
            Services().Sound().PlayInterfaceSound("click.wav");
            if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
        }
        return true;
    }
    return true;
}

void CTargetWindow::Update(float) {
    // Without a local player no close is requested, although FindTarget gives null then too.
    if (TargetLocalPlayer() && !FindTarget() && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

void CTargetWindow::Hide() {
    // Clearing the targets drops the pending one too; the selected target an attack goes on with stays.
    if (NetEntityClass2* local = TargetLocalPlayer()) Services().Targeting().ClearTargets(local);
    m_TargetNotice = true;
}

void CTargetWindow::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

// The colour follows the local level minus the target's. The outer limits come first, because the
// tests after them have no upper bound. Above 9 is grey, 4 to 9 green, 1 to 3 blue, 0 white, -1
// and -2 yellow, below -9 purple. For -3 to -9 the level table chooses orange or red, so level 20
// against 15 is green and against 24 needs the table.
uint32_t CTargetWindow::GetLevelColor(int32_t localLevel, int32_t targetLevel) const {
    const int32_t d = localLevel - targetLevel;
    if (d > 9) return 0xFF808080;
    if (d < -9) return 0xFF800080;
    if (d >= 4) return 0xFF00FF00;
    if (d >= 1) return 0xFF0000FF;
    if (d == 0) return kWhite;
    if (d >= -2) return 0xFFFFFF00;
    const ExpEntry* own = m_pExpTable ? m_pExpTable->GetLevelRecord(localLevel) : nullptr;
    const ExpEntry* theirs = m_pExpTable ? m_pExpTable->GetLevelRecord(targetLevel) : nullptr;
    // A level without a record, or no table at all, falls back to white.
    if (!own || !theirs) return kWhite;
    // The values at bytes 28 and 24 of the records.
    return own->words[5] >= theirs->words[4] ? 0xFFFF8000 : 0xFFFF0000;
}

uint32_t CTargetWindow::GetNameColor(const NetEntityClass2& target, int32_t localLevel) const {
    uint32_t colour = kWhite;
    if (target.GetKind() == kMonsterKind) colour = GetLevelColor(localLevel, LevelOf(target));
    // The same facts as the names over the heads.
    const CEntityInfoSpriteInWorldMgr::NameColourFacts facts = CEntityInfoSpriteInWorldMgr::FactsFor(target);
    // Outside a guild war zone the level colour of a monster, or white, stands. Inside, these
    // facts replace it and the first match wins, so a party member of the own guild is green, not
    // yellow.
    if (!facts.inGuildWarZone) return colour;
    if (facts.ownGuild) return 0xFF00FF00;
    if (facts.allianceGuild) return 0xFF4080FF;
    if (facts.partyMember) return 0xFFFFFF00;
    if (facts.protectionExpired) return 0xFFFF8000;
    return kWhite;
}

// Returns the filled width in whole pixels, rounded down: 50 of 200 on a width of 130 is 32.5, so
// 32. The double also avoids the overflow that a large value times the width would cause in 32
// bits. Negative values give 0 and values over the maximum give the full width.
int CTargetWindow::BarFill(int32_t value, int32_t maximum, int width) {
    if (maximum <= 0 || width <= 0) return 0;
    // In double and multiplied first, so a full bar is the whole width.
    const double fill = std::trunc(static_cast<double>(value) * width / maximum);
    return static_cast<int>(std::clamp(fill, 0.0, static_cast<double>(width)));
}

void CTargetWindow::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    NetEntityClass2* target = FindTarget();
    NetEntityClass2* local = TargetLocalPlayer();
    const int32_t localLevel = local ? LevelOf(*local) : 0;
    if (target) {
        // The name must be set before the loop below, which draws this control along with the
        // others. Without a target it keeps its last text.
        if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(kName))) {
            name->m_FitText = 1;
            name->SetText(local ? local->GetNameShownTo(target) : target->GetName());
            name->m_Colour = GetNameColor(*target, localLevel);
        }
    }
    // The two bars and the level are left out because they depend on the target and are drawn
    // separately further down.
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kHPBar && i != kMPBar && i != kLevelText) DrawControl(GetControl(i));
    if (!target) return;

    const uint32_t kind = target->GetKind();
    FontClass* fonts = FontClass::GetInstance();
    if (HasLevelAndBars(kind) && fonts) {
        if (const CUIControlBase* levelBox = GetControl(kLevelText)) {
            const int32_t level = LevelOf(*target);
            const RECT rect = RectOf(*levelBox);
            // A party member's level is shown whatever the gap, a monster's only when it is less
            // than 10 above the local one: at level 30, a monster of 39 shows its number and one
            // of 40 a question mark. Other targets, such as players outside the party, get the
            // question mark too.
            if (IsPartyMember(target->GetID().m_ID) || (kind == kMonsterKind && level < localLevel + 10))
                fonts->PutWholeStringToRect(kFont, rect, kAlignKey, kLayer, "%d", static_cast<int>(level));
            else
                fonts->PutWholeStringToRect(kFont, rect, kAlignKey, kLayer, "?");
        }
    }
    if (kind == kPlayerKind) {
        const auto* player = dynamic_cast<const CPlayer*>(target);
        // Players of grade 11 to 199 show no bars, debug lines or icons; their name and level box
        // are already drawn by now.
        if (player && player->GetGrade() >= 11 && player->GetGrade() <= 199) return;
    }
    // Kind 65 has bars but no level, so it is added here and not in HasLevelAndBars.
    if (HasLevelAndBars(kind) || kind == 65) DrawBars(*target);
    if (m_DebugInfo) DrawDebugInfo(*target, local);
    if (Among(kind, {3, 4, 65, 71})) DrawEffectIcons(*target);
}

void CTargetWindow::DrawBars(const NetEntityClass2& target) {
    const struct {
        int control;
        int32_t value, maximum;
    } bars[] = {{kHPBar, target.GetHP(), target.GetMaxHP()}, {kMPBar, target.GetMP(), target.GetMaxMP()}};
    for (const auto& bar : bars) {
        const auto* image = dynamic_cast<const CUIControlImage*>(GetControl(bar.control));
        // A target with no maximum, for instance one without mana, leaves that bar undrawn.
        if (!image || bar.maximum <= 0) continue;
        UIDrawTexturePart(UIGetTexture(image->m_TextureId), BarFill(bar.value, bar.maximum, image->m_Width),
                          image->m_Height, image->m_X, image->m_Y);
    }
}

void CTargetWindow::DrawDebugInfo(const NetEntityClass2& target, const NetEntityClass2* local) {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    // Line rectangles hang from the window's corner and are 400 wide whatever the window's own
    // width.
    auto line = [&](int top, int bottom) { return RECT{m_X, m_Y + top, m_X + 400, m_Y + bottom}; };
    const D3DXVECTOR3& p = target.GetPosition();
    // With no local player the origin is used, so the distance is then measured from 0, 0, 0.
    const D3DXVECTOR3 own = local ? local->GetPosition() : D3DXVECTOR3(0, 0, 0);
    const float dx = p.x - own.x, dy = p.y - own.y, dz = p.z - own.z;
    const HalixID2& id = target.GetID();
    fonts->PutStringToRect(kFont, line(100, 120), kAlignKey, kWhite, kLayer, "x:%f, y:%f, z:%f", p.x, p.y,
                           p.z);
    fonts->PutStringToRect(kFont, line(130, 150), kAlignKey, kWhite, kLayer, "distance:%f",
                           std::sqrt(dx * dx + dy * dy + dz * dz));
    fonts->PutStringToRect(kFont, line(160, 180), kAlignKey, kWhite, kLayer, "x:%f, y:%f, z:%f", own.x, own.y,
                           own.z);
    // The type is printed whole and then as its upper and lower 16 bits: 0x00030800 reads
    // 30800(3,800).
    fonts->PutStringToRect(kFont, line(180, 200), kAlignKey, kWhite, kLayer, "Type:%x(%x,%x) ID:%x",
                           id.m_Type, id.m_Type >> 16, id.m_Type & 0xFFFF, id.m_ID);
    fonts->PutStringToRect(kFont, line(200, 220), kAlignKey, kWhite, kLayer, "cur hp:%d, max hp:%d",
                           static_cast<int>(target.GetHP()), static_cast<int>(target.GetMaxHP()));
    fonts->PutStringToRect(kFont, line(230, 255), kAlignKey, kWhite, kLayer, "name : %s",
                           target.GetName().c_str());
    fonts->PutStringToRect(kFont, line(260, 280), kAlignKey, kWhite, kLayer, "cur mp:%d, max mp:%d",
                           static_cast<int>(target.GetMP()), static_cast<int>(target.GetMaxMP()));
}

// Lays icons out in rows starting at the window's lower left corner: first the collected effect
// icons, then the skill effects in two groups.
void CTargetWindow::DrawEffectIcons(const NetEntityClass2& target) {
    CSkillSlotManager* skills = target.GetSkillSlotManager();
    if (!skills) return;
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    int x = m_X, y = m_Y + m_Height;
    // Draws at the shared position, tests the mouse against that same cell and only then advances.
    // The tooltip runs inside this call, so the lambdas passed in may refer to loop variables.
    auto place = [&](HalixTexture* picture, const std::function<void()>& tooltip) {
        UIDrawTexture(picture, x, y);
        if (MouseIn(x, y, kIconCell, kIconCell)) tooltip();
        x += kIconCell;
        // Wraps when the next cell would cross the window's right edge. With a cell of 24 and a
        // width of 100, four fit: the next would end at 120.
        if (x + kIconCell > m_X + m_Width) {
            x = m_X;
            y += kIconCell;
        }
    };

    SkillIconEntry icons[kMaxIcons];
    // The clamp keeps the loop inside the array whatever count comes back, including a negative
    // one.
    const int iconCount = std::clamp(skills->CollectEffectIcons(icons, kMaxIcons, 2), 0, kMaxIcons);
    for (int i = 0; i < iconCount; ++i) {
        const SkillInfo* info = FindSkillInfo(icons[i].skillId);
        // Skipped entries take up no cell. Of the skills of kind 144 only 16429 gets an icon.
        if (!info || (info->kind == 144 && icons[i].skillId != 16429)) continue;
        const SkillIconEntry& icon = icons[i];
        // An icon without a picture still takes its cell and keeps its tooltip.
        place(textures ? textures->GetSkillIcon3Texture(icon.skillId) : nullptr,
              [&] { skills->BuildEffectIconTooltip(icon.skillId, icon.level); });
    }
    SkillEffectRecord effects[kMaxIcons];
    const int effectCount = std::clamp(skills->GetSkillEffects(effects, kMaxIcons), 0, kMaxIcons);
    // Effects with a non-zero class continue the row of the icons above; those of class 0 wait for
    // the second pass.
    for (int i = 0; i < effectCount; ++i)
        if (CSkillSlotManager::ClassifyEffectIcon(effects[i].skillId) != 0)
            place(textures ? textures->GetSkillIcon4Texture(effects[i].skillId) : nullptr,
                  [&] { BuildSkillEffectTooltip(effects[i]); });
    // The second group starts on a fresh row, one further down even when nothing was placed before
    // it.
    x = m_X;
    y += kIconCell;
    for (int i = 0; i < effectCount; ++i)
        if (CSkillSlotManager::ClassifyEffectIcon(effects[i].skillId) == 0)
            place(textures ? textures->GetSkillIcon4Texture(effects[i].skillId) : nullptr,
                  [&] { BuildSkillEffectTooltip(effects[i]); });
}
