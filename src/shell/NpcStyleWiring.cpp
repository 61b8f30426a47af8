/*
 * Registers a builder for each of these NPC windows and, for six of them, a callback that hands
 * over the NPC's key. Two templates cover the common case, with the window type fixed at compile
 * time so that the lambdas need no captures. The two style shops have callbacks of their own.
 */
#include "shell/NpcStyleWiring.h"

#include "core/HalixID2.h"
#include "ui/CUIWindowMgr.h"
#include "windows/npc/CUINpcGuildManager.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/npc/CUIStyleShop.h"
#include "windows/npc/CUIStyleShopPet.h"
#include "windows/npc/CUITicketWindow.h"

namespace {

// Window needs a constructor that takes just the manager; the rectangle passed to the builder is
// ignored.
template <class Window>
void RegisterClass(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

// Window needs a SetNpcKey that accepts the key. The id and the type must belong together: if the
// cast fails, the window opens without its NPC and nothing reports it.
template <class Window>
void RegisterKeySetter(int32_t id) {
    RegisterNpcServiceWindow(id, [](CUIBase& window, const HalixID2& npc, int32_t) {
        if (auto* typed = dynamic_cast<Window*>(&window)) typed->SetNpcKey(npc);
    });
}

}  // namespace

void InstallNpcStyleWiring() {
    RegisterClass<CUINpcGuildManager>("CUINpcGuildManager");
    RegisterClass<CUITicketWindow>("CUITicketWindow");
    RegisterClass<CUITicketWindow2>("CUITicketWindow2");
    RegisterClass<CUIWarterTemple_Enter>("CUIWarterTemple_Enter");
    RegisterClass<CUIStyleShop>("CUIStyleShop");
    // This class and CUIStyleShopPetItem get a builder but no NPC callback below.
    RegisterClass<CUIStyleShopItem>("CUIStyleShopItem");
    RegisterClass<CUIStyleShopPet>("CUIStyleShopPet");
    RegisterClass<CUIStyleShopPetItem>("CUIStyleShopPetItem");
    RegisterKeySetter<CUINpcGuildManager>(CUINpcGuildManager::kWindowId);
    RegisterKeySetter<CUITicketWindow>(CUITicketWindow::kWindowId);
    RegisterKeySetter<CUITicketWindow2>(CUITicketWindow2::kWindowId);
    RegisterKeySetter<CUIWarterTemple_Enter>(CUIWarterTemple_Enter::kWindowId);
    // SetNpc takes the type and the ID as two arguments, so RegisterKeySetter does not fit this
    // shop or the pet one.
    RegisterNpcServiceWindow(CUIStyleShop::kWindowId, [](CUIBase& window, const HalixID2& npc, int32_t) {
        if (auto* shop = dynamic_cast<CUIStyleShop*>(&window)) shop->SetNpc(npc.m_Type, npc.m_ID);
    });
    RegisterNpcServiceWindow(CUIStyleShopPet::kWindowId, [](CUIBase& window, const HalixID2& npc, int32_t) {
        if (auto* shop = dynamic_cast<CUIStyleShopPet*>(&window)) shop->SetNpc(npc.m_Type, npc.m_ID);
    });
}
