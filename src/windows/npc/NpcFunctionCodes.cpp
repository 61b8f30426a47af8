// The NPC function codes behind the conversation window's entries.
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/AttackRules.h"
#include "entity/CBioticTarget.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CPortalTable.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "windows/chat/CPartyData.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/market/CDownEnchantMgr.h"
#include "windows/npc/CUIBankPin.h"
#include "windows/npc/CUINpcMenu.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kInventoryWindow = 1;
constexpr int32_t kShopWindow = 34;
constexpr int32_t kCompositionWindow = 36;
constexpr int32_t kBoxWindow = 253;

// The map is created on the first call, so a registration that runs during another file's static
// initialisation still finds it built.
std::map<int32_t, NpcServiceKeySetter>& NpcCodeSetters() {
    static std::map<int32_t, NpcServiceKeySetter> setters;
    return setters;
}

bool NpcCodeFeature(uint32_t n) {
    return CFeatureSwitch::Instance().IsEnabled(n);
}

// A missing text becomes "", because callers build a std::string from the result and that must not
// be given a null pointer.
const char* NpcCodeText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void NpcCodeChat(int32_t textId, int kind) {
    Services().Chat().AddSystemMessage(NpcCodeText(textId), kind);
}

// Gives null when there is no scene graph, no local player, or a player object that is not a
// NetEntityClass2, so one test by the caller covers all three.
NetEntityClass2* NpcCodeLocalPlayer() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->GetLocalPlayer()) : nullptr;
}

NetEntityClass2* NpcCodeFindEntity(const HalixID2& key) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph && !key.IsNull() ? dynamic_cast<NetEntityClass2*>(graph->FindEntity(key)) : nullptr;
}

// Level 0 stands in while the player has no stats, which fails the minimum levels of codes 17 and
// 26 to 33.
int32_t NpcCodeLevel(const NetEntityClass2& player) {
    return player.GetStats() ? player.GetStats()->m_Level : 0;
}

bool NpcCodeWindowShown(CUIWindowMgr& windows, int32_t id) {
    CUIBase* window = windows.FindWindowById(id);
    return window && window->IsVisible();
}

// With no warp hook set nothing happens here, yet RunCode still returns true and the menu closes.
void NpcCodeWarp(NpcWarp warp, int32_t value = 0, const char* portal = nullptr) {
    CUINpcMenuHooks& hooks = CUINpcMenu::Hooks();
    if (hooks.warp) hooks.warp(warp, value, portal);
}

// An unset hook reads as 0. For codes 93 to 97 and 114 to 116 that matches no required type, and
// for code 70 it is neither of the accepted war states, so they refuse.
int32_t NpcCodePlayerValue(NpcPlayerValue which) {
    CUINpcMenuHooks& hooks = CUINpcMenu::Hooks();
    return hooks.playerValue ? hooks.playerValue(which) : 0;
}

std::string NpcCodeMoney(int32_t section, int32_t index) {
    const int32_t fee = g_pReservedDefTable ? g_pReservedDefTable->GetInt(section, index) : -1;
    std::string out;
    FontClass::FormatMoney(out, fee);
    return out;
}

// The format must hold a single %s, since the value goes in as a C string. The line starts zeroed,
// so without a text table the result is empty.
std::string NpcCodeFormat(int32_t textId, const char* format, const std::string& value) {
    char line[1024] = {};
    if (g_pTextTable) g_pTextTable->FormatText(textId, line, sizeof line, format, value.c_str());
    return line;
}

// Returns null when the manager or the box is missing, so a caller that goes on to change the box
// has to test it first.
CUIMsgBox* NpcCodeBox(int32_t kind, const HalixID2& npc, const std::string& text) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return nullptr;
    CUIMsgBox* box = boxes->ShowMessageBox(kBoxWindow, kind, npc, 0, 0, 0, 0, text.c_str(), true, true, 0.0f);
    if (box) box->CenterOnUpperScreen();
    return box;
}

#pragma pack(push, 1)
// These packed bodies are passed to Send as raw bytes with their sizeof, so field order and width
// are the message layout: 8 bytes here, 16 for the class change and 8 for the bind point.
struct NpcCodeKeyBody {
    uint32_t type;
    uint32_t serial;
};
struct NpcCodeClassChangeBody {
    uint32_t type;
    uint32_t serial;
    int32_t questId;
    // The player's current type plus 1 or 2, worked out in RunCode from the chosen code.
    uint32_t newType;
};
struct NpcCodeBindBody {
    // Never 0 when sent: RunBindPoint takes 0 to mean that no portal was found.
    uint32_t portalId;
    uint32_t serial;
};
#pragma pack(pop)

// Gives the mode for the composition window. The codes listed here and the case labels in RunCode
// must stay in step: a code added only there would open the window with mode 0.
int32_t CompositionType(int32_t code) {
    switch (code) {
        case 14:
            return 3;
        case 15:
            return 1;
        case 19:
            return 5;
        case 38:
            return 6;
        case 53:
            return 10;
        case 54:
            return 8;
        case 55:
            return 9;
        case 75:
            return 11;
        case 105:
            return 12;
        default:
            return 0;
    }
}

}  // namespace

// Registering the same window again replaces its setter. An empty setter is accepted and is
// skipped when the window opens.
void RegisterNpcServiceWindow(int32_t windowId, NpcServiceKeySetter setter) {
    NpcCodeSetters()[windowId] = std::move(setter);
}

// Windows can still be opened after this, but they no longer receive the NPC key or the mode until
// a setter is registered again.
void ClearNpcServiceWindows() {
    NpcCodeSetters().clear();
}

// Returns false only when the window does not exist. The mode reaches the window through its
// registered setter alone, so a window without one opens with neither key nor mode.
bool OpenNpcServiceWindow(CUIWindowMgr& windows, int32_t windowId, const HalixID2& npc, int32_t mode,
                          bool reopen, bool withInventory) {
    // Closing comes before the lookup and the setter, so whatever closing clears cannot wipe the
    // key and mode set below.
    if (reopen) windows.CloseWindowById(windowId);
    CUIBase* window = windows.FindWindowById(windowId);
    // Windows of a switched-off feature are never made.
    if (!window) {
        // insert reports true only for an id not seen before, so each missing window is logged
        // once per run however often its entry is clicked.
        static std::set<int32_t> logged;
        if (logged.insert(windowId).second)
            ClientLog("npc menu: service window %d does not exist; its NPC function opens nothing", windowId);
        return false;
    }
    const auto setter = NpcCodeSetters().find(windowId);
    // The setter runs before the window opens, so code that runs on opening already finds this NPC
    // and mode in place.
    if (setter != NpcCodeSetters().end() && setter->second) setter->second(*window, npc, mode);
    windows.OpenWindowById(windowId, 0);
    if (withInventory) windows.OpenWindowById(kInventoryWindow, 0);
    return true;
}

// Runs the selected row's code and closes the menu only if RunCode returns true. A false result,
// such as a level outside the range of code 50, leaves the menu up for another choice.
void CUINpcMenu::ExecuteNpcFunction() {
    if (!NpcCodeLocalPlayer()) return;
    CUIControlListBox* box = GetListBox();
    if (!box) return;
    const int32_t row = box->GetSelectedIndex();
    // List rows and m_Codes run in parallel. The sign is tested before the cast, because a
    // negative row would turn into a huge size_t.
    if (row < 0 || static_cast<size_t>(row) >= m_Codes.size()) return;
    if (!RunCode(m_Codes[static_cast<size_t>(row)], row)) return;
    Close();
}

// Picks the PIN window by lock state. If a PIN is set, the entry window opens first, already told
// what to do next; if not, the adjustment window opens directly. The lock kind decides between
// guild warehouse (0) and bank (1).
void CUINpcMenu::RunPinSettings(const HalixID2& npc) {
    if (!m_pWindows) return;
    auto open = [&](int32_t id, int32_t action) {
        OpenNpcServiceWindow(*m_pWindows, id, npc, action, false, false);
    };
    auto* entry = dynamic_cast<CUIBank_SecretNum*>(m_pWindows->FindWindowById(CUIBank_SecretNum::kWindowId));
    // Without the entry window there is no lock state to read, so the adjustment window opens with
    // action 0.
    if (!entry) {
        open(CUIBank_SecretNumAdjustment::kWindowId, 0);
        return;
    }
    entry->SetNpc(npc.m_Type, npc.m_ID);
    int32_t action = 0;
    bool locked = false;
    switch (entry->GetLockKind()) {
        case 0:
            // Only the guild master changes the guild warehouse's PIN, and only once its state is known.
            if (!entry->IsStateReceived()) {
                NpcCodeChat(70417, 6);
                return;
            }
            if (!GuildDataManager::Instance().IsMaster()) {
                NpcCodeChat(70414, 6);
                return;
            }
            action = CUIBank_SecretNum::kActionChangeGuild;
            locked = entry->IsGuildWarehouseLocked();
            break;
        case 1:
            action = CUIBank_SecretNum::kActionChangeBank;
            locked = entry->IsBankLocked();
            break;
        // Any other lock kind is treated as if there were no entry window: action 0, and the entry
        // window's stored action stays as it was.
        default:
            open(CUIBank_SecretNumAdjustment::kWindowId, 0);
            return;
    }
    // The action is stored on the entry window in both cases. With a locked bank, for example,
    // kActionChangeBank is stored and the entry window opens; unlocked, the same action goes to
    // the adjustment window.
    entry->SetAction(action);
    open(locked ? CUIBank_SecretNum::kWindowId : CUIBank_SecretNumAdjustment::kWindowId, action);
}

// Returns whether the menu should close. Unknown codes, switched-off features and most refusals
// return true; only codes 50, 81 and 85 can return false. The row matters just to codes 9 and 62,
// which look up their entry with it.
bool CUINpcMenu::RunCode(int32_t code, int32_t row) {
    NetEntityClass2* player = NpcCodeLocalPlayer();
    auto* local = dynamic_cast<CPlayer*>(player);
    const int32_t level = player ? NpcCodeLevel(*player) : 0;
    // A copy, so the key used below stays the same even if m_NpcKey is reset while a hook or
    // window call runs.
    const HalixID2 npc = m_NpcKey;
    CUINpcMenuHooks& hooks = Hooks();
    auto open = [&](int32_t id, int32_t mode, bool reopen, bool inventory) {
        if (m_pWindows) OpenNpcServiceWindow(*m_pWindows, id, npc, mode, reopen, inventory);
    };
    auto sendKey = [&](uint16_t id, const HalixID2& key) {
        const NpcCodeKeyBody body{key.m_Type, key.m_ID};
        return Send(id, &body, sizeof body);
    };
    // A message without content still carries a single zero byte as its body.
    auto sendEmpty = [](uint16_t id) {
        const uint8_t body = 0;
        return Send(id, &body, sizeof body);
    };
    switch (code) {
        case 2:
        case 47:
        case 48:
            // The shop is closed first: closing clears the surcharge flag these codes then set.
            if (m_pWindows) m_pWindows->CloseWindowById(kShopWindow);
            // Code 47 passes false and code 48 true, while code 2 leaves the flag as closing left
            // it. The flag is set before the shop opens in mode 0, 1 or 2 for codes 2, 47 and 48.
            if (code != 2 && hooks.setSurchargeShop) hooks.setSurchargeShop(code == 48);
            open(kShopWindow, code == 2 ? 0 : code == 47 ? 1 : 2, false, true);
            break;
        case 14:
        case 15:
        case 19:
        case 38:
        case 53:
        case 54:
        case 55:
        case 75:
        case 105:
            // A composition window already on screen is left alone, since going through open again
            // would run its setter and switch its NPC and mode under the player.
            if (m_pWindows && !NpcCodeWindowShown(*m_pWindows, kCompositionWindow))
                open(kCompositionWindow, CompositionType(code), false, true);
            break;
        case 16:
            if (m_pWindows && !NpcCodeWindowShown(*m_pWindows, 37)) open(37, 0, false, true);
            break;
        case 39:
            // Not again while one of the manager's pages is up.
            if (const CDownEnchantMgr* enchant = CDownEnchantMgr::Find();
                enchant && !enchant->IsCurrentPageOpen())
                open(38, 1, false, true);
            break;
        case 17:
            // Feature 93 raises the minimum level from 20 to 30. A level 25 player gets window 127
            // with the feature off and guild result 20 with it on.
            if (level < (NpcCodeFeature(93) ? 30 : 20)) {
                if (hooks.guildResult) hooks.guildResult(20);
            } else
                open(127, 0, true, false);
            break;
        case 18:
            // A locked bank goes to the PIN window in mode 1, and no bank request is sent from
            // here. If the feature, the window or the hook is missing, the bank counts as
            // unlocked.
            if (NpcCodeFeature(140) && m_pWindows && m_pWindows->FindWindowById(297) && hooks.bankLocked &&
                hooks.bankLocked()) {
                open(297, 1, false, false);
            } else {
                const int32_t bank = NpcCodeFeature(135) ? 291 : 30;
                if (m_pWindows) m_pWindows->CloseWindowById(bank);
                // When the hook reports that this bank window has already asked to open, no second
                // request is sent. This branch never opens the bank itself; it only asks and
                // prepares the window.
                if (!hooks.bankOpenRequested || !hooks.bankOpenRequested(bank)) {
                    // The bank's setter gets mode 1: the key and its open-request flag.
                    if (sendKey(NpcCodeFeature(100) ? 0x1D2B : 0x1D2A, npc) == 0) {
                        // Reached only when Send returned 0, so a request that did not go out
                        // leaves the open-request flag unset and the player can try again.
                        CUIBase* window = m_pWindows ? m_pWindows->FindWindowById(bank) : nullptr;
                        const auto setter = NpcCodeSetters().find(bank);
                        if (window && setter != NpcCodeSetters().end() && setter->second)
                            setter->second(*window, npc, 1);
                    }
                }
            }
            break;
        case 20:
            open(41, 0, true, false);
            break;
        case 26:
        case 28:
        case 30:
        case 32:
        case 27:
        case 29:
        case 31:
        case 33: {
            // Class changes need level 50 and a type that IsClassChangeType accepts. Otherwise the
            // menu closes without a message.
            if (!player || level < 50 || !IsClassChangeType(player->GetID().m_Type)) break;
            const int32_t quest = hooks.classChangeQuestId ? hooks.classChangeQuestId() : -1;
            if (quest == -1) break;
            // The even codes 26, 28, 30 and 32 add 1 to the player's type, the odd codes 27, 29,
            // 31 and 33 add 2. A player of type T choosing code 29 therefore asks for T + 2.
            const uint32_t step = (code == 26 || code == 28 || code == 30 || code == 32) ? 1 : 2;
            const NpcCodeClassChangeBody body{npc.m_Type, npc.m_ID, quest, player->GetID().m_Type + step};
            Send(0x180B, &body, sizeof body);
            break;
        }
        case 34:
            RunFeeQuestion(player);
            break;
        case 35:
        case 42:
            break;
        case 36:
            open(116, 0, false, false);
            break;
        case 37:
            RunBindPoint();
            break;
        case 40:
            open(NpcCodeFeature(76) ? 212 : 209, 0, false, false);
            break;
        case 41:
            if (NpcCodeFeature(6)) sendEmpty(0x182B);
            break;
        case 43:
            // The window is looked up first because NpcCodeWindowShown is also false for a missing
            // window, and open would then log it.
            if (NpcCodeFeature(9) && m_pWindows && m_pWindows->FindWindowById(222) &&
                !NpcCodeWindowShown(*m_pWindows, 222))
                open(222, 0, false, false);
            break;
        case 45:
            open(174, 0, false, false);
            break;
        case 46:
            // With PIN support, three tests run in order: PIN state received, guild membership,
            // then the lock, which leads to the PIN window in mode 3. An unset pinStateReceived
            // hook counts as not received.
            if (NpcCodeFeature(140) && m_pWindows && m_pWindows->FindWindowById(297)) {
                if (!hooks.pinStateReceived || !hooks.pinStateReceived()) {
                    NpcCodeChat(70417, 6);
                    break;
                }
                if (!local || local->GetGuildName().empty()) {
                    NpcCodeChat(70416, 6);
                    break;
                }
                if (hooks.guildWarehouseLocked && hooks.guildWarehouseLocked()) {
                    open(297, 3, false, false);
                    break;
                }
            }
            open(180, 0, false, false);
            break;
        case 49:
            open(49, 0, true, true);
            break;
        case 50:
            if (!NpcCodeFeature(42)) break;
            // Both ends are allowed: with limits 10 and 20, level 20 enters and level 21 gets the
            // message. Returning false keeps the menu open.
            if (level < m_MinLevel || level > m_MaxLevel) {
                NpcCodeChat(1800006, 12);
                return false;
            }
            NpcCodeWarp(NpcWarp::kFreeCombatArea);
            break;
        case 51:
            if (NpcCodeFeature(42)) NpcCodeWarp(NpcWarp::kBindPortal, 4);
            break;
        case 52:
            if (NpcCodeFeature(43)) open(225, 0, true, false);
            break;
        case 56:
            if (NpcCodeFeature(55)) NpcCodeWarp(NpcWarp::kStadium);
            break;
        case 57:
            if (NpcCodeFeature(55)) NpcCodeWarp(NpcWarp::kBindPortal, 8);
            break;
        case 58:
            if (NpcCodeFeature(53)) NpcCodeWarp(NpcWarp::kFishingArea);
            break;
        case 59:
            if (NpcCodeFeature(53)) NpcCodeWarp(NpcWarp::kBindPortal, 6);
            break;
        case 60:
            if (player) {
                // The target chosen when the menu opened may not have been taken over by a frame yet.
                const CBioticTarget& target = player->GetBioticTarget();
                sendKey(0x1A13, target.GetTarget().IsNull() ? target.GetPendingTarget() : target.GetTarget());
            }
            break;
        case 61:
            if (NpcCodeFeature(44)) open(226, 0, true, false);
            break;
        case 62:
            // The entity is looked up only to confirm that the NPC is still there; the quest
            // itself is named by NPC type and entry. m_EntryOfRow has to run parallel to m_Codes,
            // since the row was checked against the latter.
            if (NpcCodeFeature(69) && NpcCodeFindEntity(npc) && hooks.openQuestName)
                hooks.openQuestName(npc.m_Type, m_EntryOfRow[static_cast<size_t>(row)]);
            break;
        case 9:
            // An NPC that has left the scene, or an entity that is no CNpc or has no quest menu,
            // opens nothing, but the conversation still closes.
            if (auto* entity = dynamic_cast<CNpc*>(NpcCodeFindEntity(npc)); entity && entity->HasQuestMenu())
                entity->OpenQuest(m_EntryOfRow[static_cast<size_t>(row)]);
            break;
        case 63:
            NpcCodeWarp(NpcWarp::kDungeonEntrance);
            break;
        case 64:
            open(251, 0, true, false);
            break;
        case 65:
            open(289, 0, true, false);
            break;
        case 66:
            if (!local || local->GetGuildName().empty()) {
                NpcCodeChat(70283, 6);
            } else if (m_pWindows) {
                // A null key is passed on purpose here, so the setter of window 182 receives no
                // NPC.
                OpenNpcServiceWindow(*m_pWindows, 182, HalixID2(), 0, true, false);
            }
            break;
        case 68:
            if (NpcCodeFeature(103)) open(279, 0, true, false);
            break;
        case 69:
            sendEmpty(0x222C);
            break;
        case 70:
            // The refusals are tested in order and only the first one is shown: an item pet, then
            // a party, then a war status other than 2 or 3.
            if (NpcCodePlayerValue(NpcPlayerValue::kHasItemPet) != 0) {
                NpcCodeChat(5012, 12);
            } else if (CPartyData::Instance().GetMemberCount() > 0) {
                NpcCodeChat(70397, 12);
            } else if (const int32_t war = NpcCodePlayerValue(NpcPlayerValue::kWarStatus);
                       war != 2 && war != 3) {
                NpcCodeChat(70318, 6);
            } else {
                open(251, 0, false, false);
            }
            break;
        case 71:
            open(199, 0, false, false);
            break;
        case 72:
            if (NpcCodeFeature(131)) NpcCodeWarp(NpcWarp::kWeddingPortal, 0, "PORTAL_HU_Wedding");
            break;
        case 73:
            if (NpcCodeFeature(131)) NpcCodeWarp(NpcWarp::kWeddingPortal, 0, "PORTAL_DA_Wedding");
            break;
        case 74:
            if (NpcCodeFeature(131)) NpcCodeWarp(NpcWarp::kBindPortal, 18);
            break;
        case 76:
            if (NpcCodeFeature(140)) RunPinSettings(npc);
            break;
        case 77:
            if (NpcCodeFeature(153)) NpcCodeWarp(NpcWarp::kClassStartPortal);
            break;
        case 78:
            NpcCodeBox(55, npc, NpcCodeText(4315));
            break;
        case 79:
            if (NpcCodeFeature(155)) NpcCodeWarp(NpcWarp::kQuestAreaPortal, 0, "PORTAL_EXT_LACON_05");
            break;
        case 80:
            if (NpcCodeFeature(155)) NpcCodeWarp(NpcWarp::kQuestAreaPortal, 0, "PORTAL_ENT_5F_BOSS");
            break;
        case 81:
        case 85: {
            // Code 81 tests slots 18 to 21 and code 85 slots 23 to 26. One filled slot is enough
            // to refuse and keep the menu open; without a slot manager the loop ends at once and
            // the question is asked.
            const int first = code == 81 ? 18 : 23;
            HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
            for (int slot = first; slots && slot <= first + 3; ++slot)
                if (slots->GetItem(0, slot)) {
                    NpcCodeChat(code == 81 ? 6498 : 6499, 12);
                    return false;
                }
            NpcCodeBox(code == 81 ? 58 : 59, npc,
                       NpcCodeFormat(code == 81 ? 1500220 : 1500301, "%s", NpcCodeMoney(7, 11)));
            break;
        }
        case 82:
        case 83:
        case 84:
        case 86:
        case 87:
        case 88:
        case 89: {
            // Codes 82 to 84 give craft types 1 to 3 and codes 86 to 89 give 5 to 8. Type 4 would
            // be code 85, which has its own case above.
            const int32_t craftType = code - 81;
            const char* craft =
                g_pTextTable ? g_pTextTable->GetCraftTypeText(static_cast<uint32_t>(craftType)) : "";
            if (CUIMsgBox* box = NpcCodeBox(64, npc, NpcCodeFormat(1500152, "%s", craft ? craft : "")))
                box->m_Extra = craftType;
            break;
        }
        case 93:
        case 94:
        case 95:
        case 96:
        case 97:
            // Codes 93 to 97 stand for production types 5 to 9, so code 95 is meant for a player
            // whose type is 7.
            if (NpcCodePlayerValue(NpcPlayerValue::kProductionType) != code - 88) {
                NpcCodeChat(6508, 12);
                break;
            }
            // The recipe windows learn the NPC before the request goes out, so the key is in place
            // before any answer can arrive.
            if (hooks.recipeWindowsAtNpc) hooks.recipeWindowsAtNpc(npc);
            sendEmpty(0x2307);
            break;
        case 92:
            open(323, 0, false, false);
            break;
        case 103:
            // This window is opened through RequestOpenWindow, which bypasses the registered
            // setters, so the hook has to deliver the NPC key first.
            if (hooks.extractionAtNpc) hooks.extractionAtNpc(npc);
            if (m_pWindows) m_pWindows->RequestOpenWindow(324);
            break;
        case 104:
            open(315, 0, false, false);
            break;
        case 106:
            if (NpcCodeFeature(109)) NpcCodeWarp(NpcWarp::kThemePark);
            break;
        case 107:
            if (NpcCodeFeature(109)) NpcCodeWarp(NpcWarp::kBindPortal, 27);
            break;
        case 108:
        case 110:
        case 112:
            open(340, 0, false, false);
            break;
        case 109:
        case 111:
        case 113:
            // The code itself is the value, which lets the warp hook tell the three fixed portals
            // apart.
            NpcCodeWarp(NpcWarp::kFixedPortal, code);
            break;
        case 114:
        case 115:
        case 116:
        case 118: {
            const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
            // Any nonzero busy code is shown to the player and stops the step. A missing slot
            // manager counts as not busy.
            if (const int32_t busy = slots ? slots->GetBusyError() : 0; busy != 0) {
                HalixItemManager::ShowItemErrorCode(busy);
                break;
            }
            // Codes 114 to 116 require processing types 1 to 3. Code 118 skips this test and
            // passes 1 to the hook where the others pass 0.
            if (code != 118 && NpcCodePlayerValue(NpcPlayerValue::kProcessingType) != code - 113) {
                NpcCodeChat(6542, 6);
                break;
            }
            if (hooks.processingAtNpc) hooks.processingAtNpc(npc, code == 118 ? 1 : 0);
            if (m_pWindows) m_pWindows->RequestOpenWindow(334);
            break;
        }
        case 117:
            NpcCodeWarp(NpcWarp::kRefineArea);
            break;
        default:
            break;
    }
    return true;
}

// Finds the portal nearest to the NPC's own position, not the player's, and sends its id with the
// NPC's serial. If the NPC is gone or no portal matches, the stored key is reset.
void CUINpcMenu::RunBindPoint() {
    NetEntityClass2* entity = NpcCodeFindEntity(m_NpcKey);
    if (!entity) {
        m_NpcKey.Reset();
        return;
    }
    const CPortalTable* portals = CPortalTable::GetInstance();
    if (!portals) return;
    const D3DXVECTOR3& at = entity->GetPosition();
    const std::string name = portals->FindNearestPortalName(PortalPosition{at.x, at.y, at.z});
    const int32_t portalId = CPortalTable::GetPortalIdByName(name);
    // Id 0 means the name found has no portal id. That case tells the player and files a report
    // instead of sending.
    if (portalId != 0) {
        const NpcCodeBindBody body{static_cast<uint32_t>(portalId), m_NpcKey.m_ID};
        Send(0x180D, &body, sizeof body);
        return;
    }
    NpcCodeChat(104, 12);
    m_NpcKey.Reset();
    char report[512];
    // The position is still readable after the key reset because it refers to the entity. snprintf
    // cuts an overlong name to fit the buffer.
    std::snprintf(report, sizeof report, "%s x:%f, y:%f, z:%f", name.c_str(), at.x, at.y, at.z);
    SendBugReport(33, "bind stone error", report);
}

// Checks skill effects first, then the character type, and only then asks the question, so a
// refused player sees one chat line and no box.
void CUINpcMenu::RunFeeQuestion(NetEntityClass2* player) {
    if (!player) return;
    NetEntityStateHooks& effects = GetNetEntityStateHooks();
    if (effects.hasSkillEffect &&
        (effects.hasSkillEffect(player, 36897) || effects.hasSkillEffect(player, 40975))) {
        NpcCodeChat(7404, 12);
        return;
    }
    const uint32_t type = player->GetID().m_Type;
    // The upper 16 bits must be 3 and at least one of the bits 0x8000 and 0x0800 must be set:
    // 0x30800 passes, 0x30400 is refused.
    if ((type >> 16) != 3 || !(type & 0x8800)) {
        NpcCodeChat(7403, 12);
        return;
    }
    const bool pvp = player->HasPvPFlagBit0();
    std::string text = NpcCodeText(400026);
    if (pvp) {
        // Builds one level bracket with its fee. The pattern "%d,%d,%s" describes the three
        // arguments that follow, so both must change together.
        auto line = [](int32_t textId, int from, int to, int32_t feeIndex) {
            char out[512] = {};
            std::string fee;
            FontClass::FormatMoney(fee, g_pReservedDefTable ? g_pReservedDefTable->GetInt(8, feeIndex) : -1);
            if (g_pTextTable)
                g_pTextTable->FormatText(textId, out, sizeof out, "%d,%d,%s", from, to, fee.c_str());
            return std::string(out);
        };
        // The brackets 1-30, 31-50 and 51-100 include both ends and leave no level between them
        // uncovered.
        text += " " + line(1500290, 1, 30, 12) + ", " + line(1500290, 31, 50, 13) + ", " +
                line(1500291, 51, 100, 15);
    }
    CUIMsgBox* box = NpcCodeBox(24, m_NpcKey, text);
    if (box && NpcCodeFeature(194)) {
        if (pvp) {
            box->SetText(NpcCodeText(2922), 17);
        } else {
            // Reached only without the PvP flag: the number from the table is set between texts
            // 2920 and 2921, each separated by a space.
            const int32_t value = g_pReservedDefTable ? g_pReservedDefTable->GetInt(8, 24) : -1;
            const std::string replaced =
                std::string(NpcCodeText(2920)) + " " + std::to_string(value) + " " + NpcCodeText(2921);
            box->SetText(replaced.c_str(), 17);
        }
    }
}
