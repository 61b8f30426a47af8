/*
 * Gives the crafting windows their common helpers for range tests, item lookups, sending, text,
 * drawing and placement. Lookups answer null, zero or the null handle when a manager or the player
 * is missing, so callers must be ready for that. Pictures go through the shared 2D batcher on one
 * layer. Window moves end in CraftMoveWindow, and a CraftLayoutRect must have been filled by Keep
 * before Restore gives a useful place.
 */
#include "windows/craft/CraftWindowKit.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItemManager.h"
#include "net/CDisposer.h"
#include "platform/win32/Module.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/UI2DBatcher.h"
#include "world/SceneGraphClass.h"

namespace {
constexpr int kCraftKitIconLayer = 2;
}

// Straight-line distance over all three axes, with the limit itself still in range: offsets of
// 600, 0 and 800 give exactly 1000 and pass. A null id, or an NPC or player the scene cannot find,
// counts as out of range.
bool CraftNpcInRange(const HalixID2& npc) {
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!scene || npc.IsNull()) return false;
    const SceneGraphEntity* found = scene->FindEntity(npc);
    const SceneGraphEntity* player = scene->GetLocalPlayer();
    if (!found || !player) return false;
    const auto& a = found->GetScenePosition();
    const auto& b = player->GetScenePosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kCraftNpcReach;
}

std::string CraftDataFolder() {
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    // Without a texture manager the folder of the running module stands in.
    const std::string folder = textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
    return folder + "\\data";
}

const CItemScript* CraftItemScript(int32_t type) {
    const HalixItemManager* items = HalixItemManager::GetInstance();
    // Type 0 means no item and is not looked up.
    return items && type != 0 ? items->FindScript(static_cast<uint32_t>(type)) : nullptr;
}

ResHandle CraftIconOf(int32_t type) {
    const HalixItemManager* items = HalixItemManager::GetInstance();
    return items && type != 0 ? items->GetIconHandleByID(static_cast<uint32_t>(type)) : ResHandle::Null();
}

NetEntityClass2* CraftLocalPlayer() {
    return CPlayer::GetLocalPlayer();
}

int32_t CraftPlayerType() {
    const NetEntityClass2* player = CraftLocalPlayer();
    return player ? player->GetCraftType() : 0;
}

void CraftSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

void CraftChat(int32_t textId, int kind) {
    Services().Chat().AddSystemMessage(GameText(textId), kind);
}

bool CraftSend(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    // SendProtocol answers 0 when it took the request, so the test turns that into true.
    return disposer && disposer->SendProtocol(id, body) == 0;
}

void CraftSetText(CUIBase& window, int index, const std::string& text) {
    // An index that names no text box is passed over without effect.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetText(text);
}

void CraftSetText(CUIBase& window, int index, const std::string& text, uint32_t colour) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) {
        box->SetText(text);
        box->m_Colour = colour;
    }
}

void CraftDrawIcon(ResHandle icon, const CUIControlBase* at) {
    if (icon.IsNull() || !at) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* texture = batcher.GetTexture(icon))
        batcher.DrawTexture(texture, at->m_X, at->m_Y, kCraftKitIconLayer);
}

namespace {
HalixTexture* CraftKitImageTexture(const CUIControlBase* image) {
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!image || !textures) return nullptr;
    // Two lookups: the control's image id gives a resource handle, and the batcher turns that into
    // a texture.
    return GetUI2DBatcher().GetTexture(textures->GetTexture(image->GetImageTextureId()));
}
}  // namespace

void CraftDrawImage(const CUIControlBase* image, int x, int y, int width, int height) {
    HalixTexture* texture = CraftKitImageTexture(image);
    // A bar that has shrunk to zero width or height draws nothing.
    if (!texture || width <= 0 || height <= 0) return;
    const RECT source{0, 0, width, height};
    GetUI2DBatcher().DrawTextureRect(texture, &source, x, y, kCraftKitIconLayer);
}

void CraftDrawImageAlpha(const CUIControlBase* image, int alpha) {
    HalixTexture* texture = CraftKitImageTexture(image);
    if (!texture) return;
    GetUI2DBatcher().DrawTextureColorEx(texture, image->m_X, image->m_Y, alpha, 255, 255, 255,
                                        kCraftKitIconLayer, 0.0f, 1.0f);
}

// The lowest index wins where controls overlap, and OnMouseHover is not called on the controls
// after the hit.
int CraftHoveredControl(CUIBase& window) {
    for (int index = 0; index < window.GetControlCount(); ++index)
        if (CUIControlBase* control = window.GetControl(index); control && control->OnMouseHover())
            return index;
    return -1;
}

std::string CraftFormat(const char* format, ...) {
    // Longer results are cut to 255 characters and the closing zero.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

void CraftLayoutRect::Keep(const CUIBase& window) {
    x = window.m_X;
    y = window.m_Y;
    width = window.m_Width;
    height = window.m_Height;
    anchor = window.m_AnchorKind;
}

void CraftLayoutRect::Restore(CUIBase& window) const {
    window.m_X = x;
    window.m_Y = y;
    window.m_Width = width;
    window.m_Height = height;
    window.ApplyAnchor(anchor);
    // Passes the window's current coordinates and not the kept x and y, so a position that
    // ApplyAnchor has changed stands.
    CraftMoveWindow(window, window.m_X, window.m_Y);
}

void CraftKeepPosition(CUIBase& window) {
    const auto [x, y] = window.RescaleToScreen();
    CraftMoveWindow(window, x, y);
}

void CraftMoveWindow(CUIBase& window, int x, int y) {
    window.SetPosition(x, y);
    // Comes after SetPosition so that the controls are arranged around the new position.
    window.ArrangeControls();
}
