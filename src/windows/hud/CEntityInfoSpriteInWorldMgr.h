#pragma once
// Window 78: what floats over the entities in the world: HP and MP bars of the local player and its
// target, guild tags and marks, names in friend-or-foe colours, NPC titles, owners and rate notices,
// statue owners, ground item names and the chat bubbles of speaking players. Every line is queued as
// world text or a world sprite at the entity's depth. The window manager never draws it: the entities'
// render operations call DrawForEntity; its update ages and purges the bubbles.
// Layout "ChatBubble.ui": ten image controls (bubble frames 0-3, long frame 4, bar frame 5, HP fill 6,
// MP fill 7, text background 8, store sign background 9); with any other count it never opens.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>

#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"
#include "ui/CUIBase.h"
#include "windows/hud/CUIBubbleChat.h"

class CNpc;
class CPlayer;
class CUIWindowMgr;
class EntityObjectClass;
class HalixTexture;
class NetEntityClass2;

// The game options' name switches (0 own character, 2 other players, 4 party members, 5 guild members),
// installed by the composition root; an empty hook shows every name.
struct EntityInfoSpriteHooks {
    Hook<std::function<bool(int flag)>> nameSwitch{"EntityInfoSpriteHooks.nameSwitch"};
    // The assassin kill-point window's rank (1-3, 0 for none) of a player serial; empty while that
    // window does not exist.
    Hook<std::function<int(uint32_t serial)>> assassinRank{"EntityInfoSpriteHooks.assassinRank"};
};

class CEntityInfoSpriteInWorldMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 78;
    static constexpr int kControlCount = 10;
    static constexpr int kNameFont = 7;
    static constexpr int kMargin = 2;
    static constexpr size_t kMaxBubbleText = 1024;
    static constexpr float kBubbleSeconds = 8.0f;
    static constexpr size_t kMaxOwnerGuildRequests = 1024;
    static constexpr uint32_t kFeatureAssassinRank = 194;
    enum NameSwitch { kOwnName = 0, kOtherPlayers = 2, kPartyMembers = 4, kGuildMembers = 5 };
    enum Control {
        kLongBubble = 4,
        kBarFrame = 5,
        kHpFill = 6,
        kMpFill = 7,
        kTextBackground = 8,
        kStoreBackground = 9
    };

    explicit CEntityInfoSpriteInWorldMgr(CUIWindowMgr* manager);
    ~CEntityInfoSpriteInWorldMgr() override;

    static EntityInfoSpriteHooks& Hooks();

    void DrawForEntity(EntityObjectClass* entity, bool force);
    // Chat lines of players in the scene; a text of kMaxBubbleText bytes or more is refused.
    void AddBubble(int16_t chatKind, int32_t playerSerial, const char* text);
    void ShowChatBubble(int16_t chatKind, int32_t playerSerial, const char* text) {
        AddBubble(chatKind, playerSerial, text);
    }
    void Update(float elapsedSeconds) override;
    void PurgeBubbles();
    CUIBubbleChat* FindBubble(int32_t playerSerial);
    // The first of frames 0-3 at least as wide as the text, 4 beyond frame 3; 0 while unopenable.
    int GetBubbleSizeClass(const char* text) const;
    void DrawBubble(NetEntityClass2* player, int x, int y);
    const std::list<std::unique_ptr<CUIBubbleChat>>& GetBubbles() const { return m_Bubbles; }

    // Facts the player name colour depends on.
    struct NameColourFacts {
        bool inGuildWarZone = false;
        bool ownGuild = false;
        bool allianceGuild = false;
        bool partyMember = false;
        bool observer = false;
        bool protectionExpired = false;
        bool localPlayer = false;
        int32_t pvpMode = 1;
        bool pvpBit0 = false;
        bool localHasGuild = false;
    };
    static uint32_t NameColour(const NameColourFacts& facts);
    // The guild, party, zone and protection facts of an entity as the local player sees them; the
    // target window colours its name from the same facts.
    static NameColourFacts FactsFor(const NetEntityClass2& entity);
    uint32_t GetNameColor(const CPlayer* player) const;
    // The filled part of a bar of that width: value / maximum of it, within [0, width]; 0 when the
    // maximum is below 1.
    static int BarFill(int32_t value, int32_t maximum, int width);
    // Cuts text to maxWidth pixels with ".." at the end; the length written to out, 0 when nothing
    // fits. out holds at least kMaxBubbleText bytes.
    static int TruncateToWidth(int font, int maxWidth, const char* text, char* out);
    size_t GetOwnerGuildRequestCount() const { return m_OwnerGuildRequests.size(); }

    CUIWindowMgr* m_pManager;
    int m_NameFont = kNameFont;
    int m_OtherFont = kNameFont;
    int m_Margin = kMargin;

private:
    void DrawPlayerInfo(CPlayer* player, bool force);
    void DrawCommonInfo(NetEntityClass2* entity);
    void DrawNpcInfo(CNpc* npc);
    void DrawGroundItemName(EntityObjectClass* entity);

    // Control i's picture (null when it has none) and size.
    HalixTexture* ControlTexture(int index) const;
    int ControlWidth(int index) const;
    int ControlHeight(int index) const;
    int LineHeight(int font) const;
    int TextWidth(int font, const char* text) const;
    // A standard line at baseline sy, then sy moves up by margin + line height.
    void DrawLine(int font, const char* text, uint32_t colour, const D3DXVECTOR3& anchor, int sx, int* sy,
                  HalixTexture* background) const;
    void DrawText(int font, const RECT& rect, uint32_t colour, const D3DXVECTOR3& anchor, const char* text,
                  HalixTexture* background) const;
    void DrawSprite(HalixTexture* texture, const RECT& source, int x, int y, const D3DXVECTOR3& anchor) const;
    void DrawBars(const NetEntityClass2* entity, int sx, int* sy, const D3DXVECTOR3& anchor) const;
    // The guild's mark, or its one request (message 0x1C16) while the mark record is missing.
    void DrawGuildMark(int32_t guildId, int x, int y, const D3DXVECTOR3& anchor) const;
    bool FirstOwnerGuildRequest(int32_t guildId);

    // Line heights by font, measured once a frame (the update forgets them).
    static constexpr int kCachedFonts = 16;
    mutable int m_LineHeights[kCachedFonts] = {};
    std::list<std::unique_ptr<CUIBubbleChat>> m_Bubbles;
    std::set<int32_t> m_OwnerGuildRequests;
    std::deque<int32_t> m_OwnerGuildRequestOrder;
};
