/*
 * Draws the local player's panel and handles its mouse input. Draw reads the player and its stat
 * record anew each frame, fills the text boxes, paints the portrait and then the controls, with
 * bar lengths and marker count coming from the static helpers. A press on the title bar stores the
 * grab offset that OnMouseMove uses while the bar stays pressed. Moves and size changes end in
 * Relayout, which also keeps the PvP window attached below the panel's right edge. The kill
 * counter advances its blinking by one step per drawn frame.
 */
#include "windows/hud/CCharacterMiniStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "render/HalixTexture.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"

namespace {

// The order must match the Control enum, because InitControlNames stores each name's position as
// its index. An entry left out would still compile and leave a null pointer at the end, from which
// a std::string key cannot be built.
constexpr const char* kControlNames[CCharacterMiniStatus::kControlCount] = {
    "CO_HUMAN", "CO_ELF", "CO_HALFELF", "CO_DAN", "CO_PVPUI", "CO_TITLEBAR", "CO_MONEY", "CO_EXPIMAGE",
    "CO_MONSTERKILLTEXT", "CO_MONEYTEXT", "CO_HPIMAGE", "CO_MPIMAGE", "CO_NAMETEXT", "CO_EXPTEXT",
    "CO_FACEIMAGERGN", "CO_EXP10", "CO_EXP20", "CO_EXP30", "CO_EXP40", "CO_EXP50", "CO_EXP60", "CO_EXP70",
    "CO_EXP80", "CO_EXP90", "CO_EXP100", "CO_IMAGE", "CO_LEVELTEXT", "CO_HPTEXT", "CO_MPTEXT"};

constexpr uint32_t kKillOn = 0xFF00FF00;
constexpr uint32_t kKillOff = 0xFFFF8000;
constexpr uint32_t kMaleBit = 0x80;
constexpr int kFaceSlot = 7;
constexpr int kCostumeSlot = 28;
constexpr int32_t kGlassesKind = 22;
constexpr int32_t kEyeBandKind = 97;
constexpr int32_t kSeasonalKind = 109;
constexpr int32_t kCostumeValue = 79;

// Gives null without a scene, without a local player or when that entity is not a NetEntityClass2,
// so callers test the result.
NetEntityClass2* StatusLocalPlayer() {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? dynamic_cast<NetEntityClass2*>(scene->GetLocalPlayer()) : nullptr;
}

// An entity that is not a CPlayer, or has no slot manager, counts as wearing nothing and gives
// null.
const HalixItem* EquippedItem(const NetEntityClass2& player, int slot) {
    const auto* asPlayer = dynamic_cast<const CPlayer*>(&player);
    const HalixItemSlotManager* slots = asPlayer ? asPlayer->GetItemSlots() : nullptr;
    return slots ? slots->GetItem(0, slot) : nullptr;
}

const CItemScript* ScriptOf(const HalixItem* item) {
    return item ? item->GetItemScript(__LINE__, __FILE__) : nullptr;
}

// The look variant a face accessory or costume script names, and the accessory kind of glasses.
int32_t ImageNumber(const CItemScript& script) {
    return script.GetPackedField();
}
int32_t AccessoryKind(const CItemScript& script) {
    return script.m_LookList;
}

void SetBoxText(CUIControlBase* control, const char* text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(control)) box->SetText(text);
}

}  // namespace

// The layout is loaded first, since arranging works on the controls it creates. The virtual call
// to InitControlNames resolves to this class's version while the constructor runs.
CCharacterMiniStatus::CCharacterMiniStatus(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    LoadWindowLayout(*this, "CharacterMiniStatus.ui");
    InitControlNames();
    ArrangeControls();
}

void CCharacterMiniStatus::InitControlNames() {
    for (int i = 0; i < kControlCount; ++i) m_ControlNames[kControlNames[i]] = i;
}

// An unknown name yields 0, which is also the index of CO_HUMAN, so the result alone does not tell
// whether the name exists.
int32_t CCharacterMiniStatus::GetControlIndexByName(std::string name) {
    const auto it = m_ControlNames.find(name);
    return it == m_ControlNames.end() ? 0 : it->second;
}

void CCharacterMiniStatus::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    Relayout();
}

void CCharacterMiniStatus::Relayout() {
    // The width is settled first: both the arrangement and the PvP window's right alignment depend
    // on it.
    m_Width = std::max(m_Width, m_MinWidth);
    ArrangeControls();
    PlacePvPWindow(false);
}

// Lines up the right edges of both windows, with the PvP window's top at the panel's bottom. A
// panel at x 0 with width 300 and a PvP window of width 120 give x = 180. The x position comes
// from the width the window has before the call, whichever size is then passed.
void CCharacterMiniStatus::PlacePvPWindow(bool keepSize) {
    CUIBase* pvp = m_pWindows ? m_pWindows->FindWindowById(kPvPWindowId) : nullptr;
    if (!pvp) return;
    const int x = m_X + m_Width - pvp->m_Width, y = m_Y + m_Height;
    if (keepSize)
        pvp->SetRect(x, y, pvp->m_Width, pvp->m_Height);
    else
        pvp->SetRect(x, y, 100, 100);
}

bool CCharacterMiniStatus::OnLButtonDown() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // Presses outside the panel are left to others. Inside it the press is reported as handled
    // even when no control takes it.
    if (!input || !IsPointInside(input->GetMouseX(), input->GetMouseY())) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kTitleBar) {
            // Remembers where on the panel the bar was grabbed. With the panel at x 10 and the
            // mouse at 50 the offset is 40, so moving the mouse to 70 puts the panel at 30.
            m_DragX = input->GetMouseX() - m_X;
            m_DragY = input->GetMouseY() - m_Y;
        }
        return true;
    }
    return true;
}

bool CCharacterMiniStatus::OnMouseMove() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const CUIControlBase* bar = GetControl(kTitleBar);
    if (input && bar && bar->m_Pressed) {
        int x = input->GetMouseX() - m_DragX, y = input->GetMouseY() - m_DragY;
        // Snapping adjusts the wanted position before it is stored, so Relayout places the
        // controls and the PvP window at the final spot.
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_X = x;
        m_Y = y;
        Relayout();
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    // Moves are reported as unhandled even during a drag.
    return false;
}

bool CCharacterMiniStatus::OnLButtonUp() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input || !IsPointInside(input->GetMouseX(), input->GetMouseY())) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        NetEntityClass2* player = StatusLocalPlayer();
        if (i == kPvPButton) {
            CRegionAttrMap* regions = GetRegionAttrMap();
            // In the prison region the button gives a system message and returns before the click
            // sound and the toggle. Without a player or a region map the check is skipped and the
            // window toggles as usual.
            if (player && regions && regions->IsInPrison(player->GetPosition())) {
                Services().Chat().AddSystemMessage(GameText(kPrisonText), 12);
                return true;
            }
            Services().Sound().PlayInterfaceSound("click.wav");
            if (m_pWindows) m_pWindows->ToggleWindowById(kPvPWindowId);
            // The toggle may just as well have closed the window, so it is looked up again; only
            // an open one gets the second sound and is placed, keeping its own size.
            if (m_pWindows && m_pWindows->FindWindowById(kPvPWindowId)) {
                Services().Sound().PlayInterfaceSound("koong01.wav");
                PlacePvPWindow(true);
            }
        } else if (i == kTitleBar && player) {
            // The target is set before the target window opens, so the window finds the player
            // already selected.
            Services().Targeting().SetTarget(player, player->GetID());
            if (m_pWindows) m_pWindows->OpenWindowById(kTargetWindowId, 0);
        }
        return true;
    }
    return true;
}

// The PvP window is positioned relative to this panel, so it is closed along with it.
void CCharacterMiniStatus::Hide() {
    if (m_pWindows) m_pWindows->CloseWindowById(kPvPWindowId);
}

// Writes the blink flag on every path, so the pointer must not be null. A count of 39 gives
// "M.KILL x10 : 39 /40" and blinks, being one short of 40; 45 gives "M.KILL x13 : 45 /60" without
// blinking. From 100 on the text is empty, and negative counts are treated as 0.
std::string CCharacterMiniStatus::KillCounterText(int32_t count, bool* blinking) {
    *blinking = false;
    if (count >= 100) return {};
    const int32_t c = std::max(count, 0);
    // Steps of 20 kills; each step's bonus grows by 3.
    const int32_t step = (c / 20 + 1) * 20;
    *blinking = c % step == step - 1;
    char text[48];
    std::snprintf(text, sizeof text, "M.KILL x%d : %d /%d", 7 + 3 * (c / 20), static_cast<int>(c),
                  static_cast<int>(step));
    return text;
}

int CCharacterMiniStatus::ExperienceFill(float percent, int width) {
    // Written as a negated comparison so that a NaN percentage also ends here and draws nothing.
    if (width <= 0 || !(percent > 0.0f)) return 0;
    const double p = std::min(static_cast<double>(percent), 100.0);
    // Drops the completed tenths, which the markers show, and stretches the rest over the whole
    // width. At 37.5 percent and width 200, tenths is 30 and the fill is 7.5 * 200 * 0.1 = 150. At
    // exactly 100 percent the remainder is 0 and the bar is empty while all ten markers are lit.
    const int tenths = static_cast<int>(p) / 10 * 10;
    const double fill = std::trunc((p - tenths) * width * 0.1);
    return static_cast<int>(std::clamp(fill, 0.0, static_cast<double>(width)));
}

int CCharacterMiniStatus::PointsFill(int32_t value, int32_t maximum, int width, bool dead) {
    if (maximum <= 0 || width <= 0 || dead) return 0;
    // A player not counted as dead is measured with at least 1 point, and values above the maximum
    // are cut to it. The product is taken in 64 bits so large totals cannot overflow: 250 of 1000
    // at width 120 gives 30.
    const int64_t shown = value <= 0 ? 1 : std::min(value, maximum);
    return static_cast<int>(std::clamp<int64_t>(shown * width / maximum, 0, width));
}

// Counts the completed tenths that ExperienceFill leaves out: 37.5 percent lights 3 markers, and
// anything from 100 up lights 10.
int CCharacterMiniStatus::MarkerCount(float percent) {
    if (!(percent > 0.0f)) return 0;
    return std::min(static_cast<int>(std::min(static_cast<double>(percent), 100.0) * 0.1), 10);
}

void CCharacterMiniStatus::UpdateKillCounter(int32_t count) {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kKillText));
    bool blinking = false;
    const std::string text = KillCounterText(count, &blinking);
    if (box) box->SetText(text);
    // Any count that does not blink restarts the frame counter and arms the sound for the next
    // blinking phase. The shared blink phase keeps its value, so the next blinking continues from
    // where the last one stopped.
    if (!blinking) {
        m_BlinkFrames = 0;
        m_KillSoundPending = true;
        if (box) box->m_Colour = kKillOff;
        return;
    }
    // Draw calls this once per frame, so the colour changes on every fifth blinking frame.
    if (++m_BlinkFrames < kBlinkFrames) return;
    m_BlinkFrames = 0;
    s_BlinkOn = !s_BlinkOn;
    if (box) box->m_Colour = s_BlinkOn ? kKillOn : kKillOff;
    // The sound plays at the first colour change of a blinking phase and is then disarmed. The
    // flag starts out false, so a panel created while the count already blinks stays silent until
    // a count that does not blink has been seen.
    if (m_KillSoundPending) {
        Services().Sound().PlayInterfaceSound("killcount.wav");
        m_KillSoundPending = false;
    }
}

// Recognises the costumes with value 9 and an image number from 22 to 24. DrawPortrait leaves out
// the hair and the race picture for them.
bool CCharacterMiniStatus::IsTransformCostumeWorn(const NetEntityClass2& player) const {
    const CItemScript* script = ScriptOf(EquippedItem(player, kCostumeSlot));
    if (!script || script->GetAttribute(kCostumeValue) != 9) return false;
    const int32_t image = ImageNumber(*script);
    return image >= 22 && image <= 24;
}

// Accepts null, so the portrait can pass on a lookup result without testing it.
void CCharacterMiniStatus::DrawAt(CUIControlBase* control, int x, int y) {
    if (!control) return;
    control->SetPosition(x, y);
    DrawControl(control);
}

// Paints the layers in call order at the position of the kHuman control: frame, face, style, face
// accessory, hair, seasonal costume. Later layers cover earlier ones, so moving a call changes
// what is seen.
void CCharacterMiniStatus::DrawPortrait(const NetEntityClass2& player) {
    const CUIControlBase* anchor = GetControl(kHuman);
    const int x = anchor ? anchor->m_X : 0, y = anchor ? anchor->m_Y : 0;
    const uint32_t type = player.GetID().m_Type;
    const bool male = (type & kMaleBit) != 0;

    CUIControlBase* frame = m_FaceMgr.GetControl(0);
    DrawAt(frame, x, y);
    CUIControlBase* face = m_FaceMgr.GetFaceControl(type, player.GetStyleNumber2(), false);
    DrawAt(face, x, y);
    if (CFeatureSwitch::Instance().IsEnabled(CFaceMgr::kStyleFeature))
        DrawAt(m_FaceMgr.GetStyleControl(type, player.GetStyleKey(), player.GetStyleRow(), false), x, y);
    const HalixItem* accessory = EquippedItem(player, kFaceSlot);
    if (const CItemScript* script = ScriptOf(accessory)) {
        // The accessory needs no test of its own here: ScriptOf gives a script only for an item
        // that is not null.
        const int32_t kind = accessory->GetAttribute(kItemAttrKind);
        if (kind == kGlassesKind)
            DrawAt(m_FaceMgr.GetGlassesControl(ImageNumber(*script), false, AccessoryKind(*script), male), x, y);
        else if (kind == kEyeBandKind)
            DrawAt(m_FaceMgr.GetEyeBandControl(ImageNumber(*script), false), x, y);
    }
    const bool costume = IsTransformCostumeWorn(player);
    CUIControlBase* hair = nullptr;
    if (!costume) {
        hair = m_FaceMgr.GetHairControl(type, player.GetStyleNumber(), false);
        DrawAt(hair, x, y);
    }
    // When the frame, face or hair picture is lacking, the layout's plain race picture is drawn
    // instead. The costume test is needed because a transform costume leaves hair null on purpose.
    if ((!frame || !face || !hair) && !costume && (type >> 16) == 3) {
        const uint32_t raceBits[] = {0x100, 0x200, 0x400, 0x800};
        // The bits stand in the order of the first four controls, and the first one set wins:
        // 0x200 matches at i = 1 and draws kElf.
        for (int i = 0; i < 4; ++i)
            if (type & raceBits[i]) {
                DrawControl(GetControl(kHuman + i));
                break;
            }
    }
    const HalixItem* seasonal = EquippedItem(player, kCostumeSlot);
    if (const CItemScript* script = ScriptOf(seasonal))
        if (script->GetAttribute(kCostumeValue) == 9 && seasonal->GetAttribute(kItemAttrKind) == kSeasonalKind)
            DrawAt(m_FaceMgr.GetHalloweenControl(ImageNumber(*script), false, male), x, y);
}

void CCharacterMiniStatus::DrawBar(int index, int fill) {
    CUIControlBase* control = GetControl(index);
    const auto* image = dynamic_cast<const CUIControlImage*>(control);
    // A control that is not an image cannot be cut to a length and is drawn whole.
    if (!image) return DrawControl(control);
    HalixTexture* picture = UIGetTexture(image->m_TextureId);
    if (!picture || fill <= 0) return;
    // Tiles of the picture's own width, the last one cut.
    UIDrawRepeated(picture, image->m_X, image->m_Y, fill, picture->GetWidth(), image->m_Height, false);
}

void CCharacterMiniStatus::DrawLevel(const NetEntityClass2& player) {
    const auto* box = dynamic_cast<const CUIControlTextBox*>(GetControl(kLevelText));
    FontClass* fonts = FontClass::GetInstance();
    if (!box || !fonts) return;
    const EntityStatRecord* stats = player.GetStats();
    const int32_t level = stats ? stats->m_Level : 0;
    const int32_t effective = player.GetEffectiveLevel();
    char text[16];
    // The number shown is the effective level; the record's level serves to choose the colour,
    // which changes whenever the two differ, upwards or downwards.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(effective != level ? effective : level));
    const RECT rect{box->m_X, box->m_Y, box->m_X + box->m_Width, box->m_Y + box->m_Height};
    fonts->DrawTextInRect(box->m_FontIndex, rect, box->m_AlignKey,
                          effective != level ? kLevelBonusColour : box->m_Colour, 2, box->m_Style, text);
}

void CCharacterMiniStatus::Draw() {
    NetEntityClass2* player = StatusLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    // Stays 0 without a player or stat record, which leaves the experience bar empty and lights no
    // marker.
    float experience = 0.0f;
    if (player && stats) {
        experience = stats->m_ExperiencePercent;
        SetBoxText(GetControl(kNameText), player->GetName().c_str());
        std::string money;
        // Capped before the cast, since an unsigned amount above INT64_MAX would turn negative.
        FontClass::FormatMoney(money, static_cast<int64_t>(std::min<uint64_t>(stats->m_Money, INT64_MAX)));
        SetBoxText(GetControl(kMoneyText), money.c_str());
        UpdateKillCounter(stats->m_MonsterKills);
        char text[64];
        std::snprintf(text, sizeof text, "%d / %d", static_cast<int>(player->GetHP()),
                      static_cast<int>(player->GetMaxHP()));
        SetBoxText(GetControl(kHPText), text);
        std::snprintf(text, sizeof text, "%d / %d", static_cast<int>(player->GetMP()),
                      static_cast<int>(player->GetMaxMP()));
        SetBoxText(GetControl(kMPText), text);
        std::snprintf(text, sizeof text, "%.04f%%", static_cast<double>(experience));
        SetBoxText(GetControl(kExpText), text);
        // The portrait goes down before the background and the other controls, so these are
        // painted over it.
        DrawPortrait(*player);
    }
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    const int markers = MarkerCount(experience);
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        // The four race pictures are left to DrawPortrait, which shows one of them as a fallback.
        if (i <= kDan) continue;
        if (i == kExpImage || i == kHPImage || i == kMPImage) {
            if (!player) continue;
            const int width = control ? control->m_Width : 0;
            // State 8 in the upper half empties the HP bar; the MP bar ignores it.
            const bool dead = (player->GetState().Get() >> 16) == 8;
            if (i == kExpImage) DrawBar(i, ExperienceFill(experience, width));
            if (i == kHPImage && player->GetMaxHP() > 0)
                DrawBar(i, PointsFill(player->GetHP(), player->GetMaxHP(), width, dead));
            if (i == kMPImage && player->GetMaxMP() > 0)
                DrawBar(i, PointsFill(player->GetMP(), player->GetMaxMP(), width, false));
        } else if (i >= kExp10 && i <= kExp100) {
            // With 3 markers, controls kExp10 to kExp10 + 2 are drawn and the other seven are left
            // out.
            if (i - kExp10 < markers) DrawControl(control);
        } else if (i == kLevelText) {
            if (player) DrawLevel(*player);
        } else {
            DrawControl(control);
        }
    }
}
