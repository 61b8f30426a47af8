/*
 * Registers a factory for each small window and fills the hooks through which item, skill and
 * minimap code reach them. The hooks find their window when called; without one, actions do
 * nothing and queries return a neutral value. Two lists of message numbers are marked as sent
 * along the way.
 */
#include "shell/SmallWindowWiring.h"

#include <string>

#include "entity/CPlayer.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemUseLinks.h"
#include "item/ScrollUseHooks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "skill/SkillWindowHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CBeginAdviser.h"
#include "windows/hud/CCharacterCostumePreview.h"
#include "windows/hud/CUIHomePortalWindow.h"
#include "windows/hud/CUIJukeBox.h"
#include "windows/hud/CUIKeyHelp.h"
#include "windows/hud/CUILevelUp.h"
#include "windows/hud/CUIMagicBox.h"
#include "windows/hud/CUIMeetPlace.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/hud/CUIWatch.h"
#include "world/CRegionAttrMap.h"

namespace {

// Each instantiation produces its own factory, so the lambda needs no captures to know its class.
// The window must be constructible from the manager alone, since the id, the rectangle and the
// last argument are ignored. A class that needs its rectangle has to be registered separately.
template <class Window>
void RegisterSmallWindow(const char* className) {
    CUIWindowMgr::RegisterWindowClass(
        className, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

}  // namespace

void InstallSmallWindowWiring() {
    RegisterSmallWindow<CBeginAdviser>("CBeginAdviser");
    RegisterSmallWindow<CUIWatch>("CUIWatch");
    RegisterSmallWindow<CUIKeyHelp>("CUIKeyHelp");
    RegisterSmallWindow<CUILevelUp>("CUILevelUp");
    RegisterSmallWindow<CUIMeetPlace>("CUIMeetPlace");
    RegisterSmallWindow<CUIMiniMapSub>("CUIMiniMapSub");
    RegisterSmallWindow<CUIMagicBox>("CUIMagicBox");
    RegisterSmallWindow<CUIHomePortalWindow>("CUIHomePortalWindow");
    RegisterSmallWindow<CUIJukeBox>("CUIJukeBox");
    RegisterSmallWindow<CCharacterCostumePreview>("CCharacterCostumePreview");
    // This links a function directly, unlike the lambdas below.
    GetItemUseLinks().takeHomePortalItem = &TakeHomePortalItem;
    // Returns 0 when the window does not exist, so callers see the same value as for a chosen id
    // of 0.
    GetScrollUseHooks().homePortalId = [] {
        const CUIHomePortalWindow* window = CUIHomePortalWindow::Find();
        return window ? window->GetChosenId() : 0;
    };
    // Both message arrays are static and therefore outlive this call.
    static const uint16_t kBoxSent[] = {CUIMagicBox::kCloseRequest, CUIMagicBox::kTakeAllRequest};
    MarkSentMessages("treasure box", kBoxSent);
    static const uint16_t kDanceSent[] = {CUIJukeBox::kDanceRequest};
    MarkSentMessages("jukebox", kDanceSent);
    // Lets skill code stop the music without knowing the jukebox class.
    GetSkillWindowHooks().stopJukebox = [] {
        if (CUIJukeBox* jukebox = CUIJukeBox::Find()) jukebox->StopCurrentTrack();
    };
    // The type value is passed on to the open box window; with no window there is nothing to
    // remove.
    GetItemUseLinks().removeMagicBox = [](uint32_t type) {
        if (CUIMagicBox* box = CUIMagicBox::Find()) box->RemoveBox(type);
    };
    GetItemStorageLinks().magicBoxShow = [](uint32_t type) {
        if (CUIMagicBox* box = CUIMagicBox::Find()) box->RemoveBox(type);
    };
    // Needs both a local player and a region map. While either is missing, for instance before a
    // world is loaded, the answer is false.
    CUIMiniMapSub::Links().inRestrictedArea = [] {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        CRegionAttrMap* regions = GetRegionAttrMap();
        return player && regions && regions->IsInAreas191To194(player->GetScenePosition());
    };
}
