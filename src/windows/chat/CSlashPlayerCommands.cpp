// The commands every player may use: chat on a channel without switching the window's channel,
// whisper, trade with the target, the personal shop and the emotes.
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CKeyboardGamePartner.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/SlashCommandSupport.h"
#include "windows/hud/CUIClientTrade.h"

namespace {

// Maps the player command ids to actions: a trade request to the current target, the personal
// shop, chat lines and emotes. Channel chat and whispers both end in SlashSendChat, which uses the
// replaceable seam if one is set and the chat window set otherwise. Trade, shop and chat need the
// local player, while a whisper needs only a name and a text. The shop and emotes also depend on
// feature switches.
constexpr int32_t kPersonalShopWindow = 31;
constexpr int32_t kTradeWindow = 33;
constexpr uint32_t kShopLevelRule = 189;
constexpr uint32_t kPersonalShops = 85;
constexpr uint32_t kEmotes = 84;
constexpr int32_t kShopMinimumLevel = 15;
constexpr int32_t kShopLevelText = 1500300;
constexpr int32_t kShopClosedText = 106;
// Emote commands play the basic action of their id plus this.
constexpr int32_t kEmoteActionOffset = 4;

bool FeatureOn(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// Chat kind of the channel commands 2-7.
uint16_t ChannelKindOf(int32_t id) {
    // The kinds do not follow the ids: command 3 sends kind 3, but 4 sends kind 1 and 5 sends kind
    // 17. Command 7 takes the default, kind 4.
    switch (id) {
        case 2:
            return 0;
        case 3:
            return 3;
        case 4:
            return 1;
        case 5:
            return 17;
        case 6:
            return 2;
        default:
            return 4;
    }
}

}  // namespace

// A set seam replaces the chat windows completely; the line is not sent twice. With neither a seam
// nor chat windows the line is dropped.
void SlashSendChat(uint16_t kind, const char* text, const char* second, CUIChatBaseWindow* window) {
    if (auto& seam = CSlashCommandMgr::SendChatSeam(); seam.IsSet()) {
        seam(kind, text, second, window);
        return;
    }
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->SendChat(kind, text, second, window);
}

bool CSlashCommandMgr::RunPlayerCommand(int32_t id, Arguments& args, CUIChatBaseWindow* window) {
    switch (id) {
        case 0: {
            auto* trade = m_pWindowMgr
                              ? dynamic_cast<CUIClientTrade*>(m_pWindowMgr->FindWindowById(kTradeWindow))
                              : nullptr;
            const CPlayer* player = SlashLocalPlayer();
            // Returns true although no request is made: a missing trade window or player is not
            // reported as a refused command.
            if (!trade || !player) return true;
            const HalixID2 target = player->GetBioticTarget().GetPendingTarget();
            trade->RequestTrade(target.m_Type, target.m_ID);
            return true;
        }
        case 1:
            return OpenPersonalShop();
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            return SendChatLine(ChannelKindOf(id), args, window);
        case 8:
            return SendWhisper(args, window);
        default:
            // Every id not listed above is treated as an emote, so a new player command needs its
            // own case before this one. Id 10, for example, plays action 14.
            if (!FeatureOn(kEmotes)) return false;
            CKeyboardGamePartner::Get().DoBasicAction(id + kEmoteActionOffset);
            return true;
    }
}

bool CSlashCommandMgr::SendChatLine(uint16_t kind, Arguments& args, CUIChatBaseWindow* window) {
    const char* text = args.RestOfLine();
    const CPlayer* player = SlashLocalPlayer();
    if (!text || !player) return false;
    // Here the second text is the sender's own name; in a whisper the same parameter carries the
    // typed name.
    SlashSendChat(kind, text, player->GetName().c_str(), window);
    return true;
}

bool CSlashCommandMgr::SendWhisper(Arguments& args, CUIChatBaseWindow* window) {
    const char* name = args.NextToken();
    // The name must be read first, because the text begins after the separator that ended it. A
    // missing name also makes the text null, so one test refuses both.
    const char* text = name ? args.RestOfLine() : nullptr;
    if (!text) return false;
    SlashSendChat(5, text, name, window);
    return true;
}

bool CSlashCommandMgr::OpenPersonalShop() {
    const CPlayer* player = SlashLocalPlayer();
    if (!player) return false;
    // A player without stats counts as level 0 and is refused while the level rule is on.
    const int32_t level = player->GetStats() ? player->GetStats()->m_Level : 0;
    // Level 14 is refused and 15 passes; with the rule switched off the level does not matter.
    if (FeatureOn(kShopLevelRule) && level < kShopMinimumLevel) {
        // Starts empty so that without a text table an empty line is printed, not uninitialised
        // memory.
        char line[CTextTable::kFormatBufferSize] = "";
        if (g_pTextTable)
            g_pTextTable->FormatText(kShopLevelText, line, sizeof line, "%d", kShopMinimumLevel);
        SlashPrint(line, 12);
        return false;
    }
    if (FeatureOn(kPersonalShops)) {
        if (m_pWindowMgr) m_pWindowMgr->OpenWindowById(kPersonalShopWindow, 0);
        // True means that shops are switched on; it is returned even when there is no window
        // manager to open one.
        return true;
    }
    SlashPrint(SlashText(kShopClosedText), 12);
    return false;
}
