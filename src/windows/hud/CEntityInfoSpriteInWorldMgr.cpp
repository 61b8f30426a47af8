/*
 * Draws the labels above entities in the world and keeps the chat bubbles of speaking players.
 * DrawForEntity picks a routine by entity kind; the routine checks that the actor is loaded, finds
 * a point above the model, projects it to the screen and stacks its items upward from there. The
 * screen height sy is the thread between the steps: an item that is drawn moves sy up, so the
 * order of the calls is the order on screen from bottom to top. Update has to run once a frame,
 * because it drops the cached line heights and ages and purges the bubbles that AddBubble stored.
 */
#include "windows/hud/CEntityInfoSpriteInWorldMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/HalixActorInst.h"
#include "core/CFeatureSwitch.h"
#include "core/HalixException.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/CPvPModeTimer.h"
#include "entity/EntityKinds.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "net/CDisposer.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlImage.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CPartyData.h"
#include "windows/guild/GuildDataManager.h"
#include "world/CRegionAttrMap.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"

namespace {

// Shared by NPCs, statues, the other common entities and ground items, not NPCs alone. The top
// byte is alpha, here fully opaque.
constexpr uint32_t kNpcTextColour = 0xFFEEF87F;
constexpr uint16_t kGuildMarkRequest = 0x1C16;
constexpr uint16_t kOwnerGuildRequest = 0x212A;

// A null entity, one that is not a CBiotic, and one without a skill slot manager all count as not
// holding the effect, so callers need no check of their own.
bool HoldsSkillEffect(const EntityObjectClass* entity, uint32_t skillId) {
    const auto* living = dynamic_cast<const CBiotic*>(entity);
    const CSkillSlotManager* skills = living ? living->GetSkillSlotManager() : nullptr;
    return skills && skills->HasSkillEffect(skillId);
}

bool InSpecialMode(const EntityObjectClass* entity) {
    return HoldsSkillEffect(entity, 16425) || HoldsSkillEffect(entity, 16406);
}

bool InfoGuildWarZone(const D3DXVECTOR3& position) {
    CRegionAttrMap* map = GetRegionAttrMap();
    return map && map->IsInGuildWarZone(position);
}

// The zone's protection time is over; outside the battle zones, and for anything but a player, it
// never is.
bool InfoProtectionExpired(const NetEntityClass2& entity) {
    const auto* player = dynamic_cast<const CPlayer*>(&entity);
    CRegionAttrMap* map = GetRegionAttrMap();
    if (!map || !player) return false;
    D3DXVECTOR3 position = player->GetPosition();
    float limit = 0.0f;
    // The free battle zone is tested first, so a position inside both zones gets the 60 limit. The
    // comparison at the end is strict: at exactly 60 the protection still counts as running.
    if (map->IsInFreeBattleZone(position))
        limit = 60.0f;
    else if (map->IsInGuildWarZone(position))
        limit = 30.0f;
    else
        return false;
    return player->GetProtectionElapsed() > limit;
}

// The guild the server's appearance records gave the entity (0: none).
int32_t GuildOf(const NetEntityClass2* entity) {
    // The qualified call runs NetEntityClass2's own GetGuildId even where a derived class
    // overrides it, so players and other entities are compared by the same source.
    return entity ? static_cast<int32_t>(entity->NetEntityClass2::GetGuildId()) : 0;
}

bool InfoPvPBits(const CPlayer* player) {
    return player && (player->GetPvpFlags() & (CPlayer::kPvpOn | CPlayer::kPvpSecond)) != 0;
}

bool InfoNameSwitch(int flag) {
    const EntityInfoSpriteHooks& hooks = CEntityInfoSpriteInWorldMgr::Hooks();
    return !hooks.nameSwitch || hooks.nameSwitch(flag);
}

// The screen point of the world point; false behind the eye or without a camera.
bool InfoWorldToScreen(const D3DXVECTOR3& point, int* x, int* y) {
    Halix3DClass* engine = Halix3DClass::Get();
    HalixCamera* camera = engine ? engine->GetCamera() : nullptr;
    return camera && camera->WorldToScreen(&point, x, y);
}

// The height of the head above the feet: the actor's cached height outside the states that change the
// pose, else the head bone, cached when measured standing idle. False without a head bone.
bool InfoHeadHeight(NetEntityClass2& entity, HalixActorClass& actor, bool player, bool alwaysMeasure,
                    float* height) {
    // The upper 16 bits of a state are its family: 0xD0006, the state in which a shop sign is
    // drawn, gives family 13 and so counts as posed. Posed entities skip the cached height and are
    // measured from the bone on each call.
    const uint32_t state = entity.GetState().Get();
    const uint16_t family = static_cast<uint16_t>(state >> 16);
    bool posed = family == 13 || family == 8;
    if (player) posed = posed || state == 0x60014 || state == 0x60015 || state == 0x5000A;
    // Kept at scale 1: a height taken while the model grows or shrinks stays right at its next scale.
    const float scale = entity.GetDisplayScale();
    const float cached = actor.GetHeadHeight();
    if (cached != 0.0f && !posed && !alwaysMeasure) {
        // The 50 is added before scaling, so it grows with the model: a cached height of 180 at
        // scale 1.5 gives (180 + 50) * 1.5 = 345.
        if (player && InSpecialMode(&entity))
            *height = (cached + 50.0f) * scale;
        else
            *height = cached * scale;
        return true;
    }
    HalixActorInst* instance = actor.GetActorInstance();
    // Not placed yet: its bones stand at the model's origin, and a height cached now would stay wrong.
    if (!instance || !instance->IsTransformSet()) return false;
    D3DXVECTOR3 bone;
    bool found = false;
    // Non-players try "Bip01 Head01" first and fall back to "Bip01 Head"; players go straight to
    // the second name.
    if (!player) found = instance->GetBonePosition("Bip01 Head01", &bone);
    if (!found) found = instance->GetBonePosition("Bip01 Head", &bone);
    if (!found) return false;
    // Against where the pose was placed, not where the entity stands now: a pose from an earlier frame
    // (the actor not updated while the entity moved) still gives the head's height.
    *height = bone.y - instance->GetWorldMatrix()._42;
    // Written as a negated test so that a NaN height is refused together with zero and negative
    // ones. On false the draw routines return, and the entity gets no label in this draw.
    if (!(*height > 0.0f)) return false;
    // Only a pose an animation gave is kept: the rest pose of the file is not the model's standing one.
    if (state == 0x60006 && instance->IsPosed()) {
        const bool transformed = (entity.GetID().m_Type & 0x8000) != 0 && InSpecialMode(&entity);
        const D3DXMATRIX& world = instance->GetWorldMatrix();
        // The length of the matrix's first row is the scale the pose was placed with, since
        // rotation leaves lengths unchanged. A height of 360 measured under a row of length 2 is
        // cached as 180, and the cached path multiplies by the current display scale again.
        const float placedScale =
            std::sqrt(world._11 * world._11 + world._12 * world._12 + world._13 * world._13);
        // A player whose type has bit 0x8000 set and who is in the special mode is left out of the
        // cache, because the cached path adds 50 for that mode itself. The finite and positive
        // tests protect the division below.
        if ((!player || !transformed) && std::isfinite(placedScale) && placedScale > 0.0f)
            actor.SetHeadHeight(*height / placedScale);
    }
    return true;
}

// Null both without an actor and while CheckLoaded reports false. The draw routines all go through
// this first, so labels appear from the first draw after loading.
HalixActorClass* LoadedActor(const EntityObjectClass& entity) {
    HalixActorClass* actor = entity.GetActor();
    return actor && actor->CheckLoaded() ? actor : nullptr;
}

}  // namespace

CEntityInfoSpriteInWorldMgr::CEntityInfoSpriteInWorldMgr(CUIWindowMgr* manager)
    : CUIBase(kWindowId), m_pManager(manager) {
    LoadCountedLayout(*this, "ChatBubble.ui", kControlCount);
}

CEntityInfoSpriteInWorldMgr::~CEntityInfoSpriteInWorldMgr() = default;

EntityInfoSpriteHooks& CEntityInfoSpriteInWorldMgr::Hooks() {
    static EntityInfoSpriteHooks hooks;
    return hooks;
}

// Null when the control is not an image. DrawSprite skips a null texture, while DrawText hands it
// on as the background argument.
HalixTexture* CEntityInfoSpriteInWorldMgr::ControlTexture(int index) const {
    const auto* image = dynamic_cast<const CUIControlImage*>(GetControl(index));
    return image ? UIGetTexture(image->m_TextureId) : nullptr;
}

int CEntityInfoSpriteInWorldMgr::ControlWidth(int index) const {
    const CUIControlBase* control = GetControl(index);
    return control ? control->m_Width : 0;
}

int CEntityInfoSpriteInWorldMgr::ControlHeight(int index) const {
    const CUIControlBase* control = GetControl(index);
    return control ? control->m_Height : 0;
}

// Zero in the cache means not measured yet. A measured height is at least 3, because 3 is added to
// a value clamped to zero or more, so the two cannot be confused. Fonts outside 0 to 15 are
// measured on every call. The cache is mutable because the const draw methods fill it.
int CEntityInfoSpriteInWorldMgr::LineHeight(int font) const {
    const bool cached = font >= 0 && font < kCachedFonts;
    if (cached && m_LineHeights[font] > 0) return m_LineHeights[font];
    const FontClass* fonts = FontClass::GetInstance();
    const int height = (fonts ? std::max(0, fonts->GetFontHeight(font)) : 0) + 3;
    if (cached) m_LineHeights[font] = height;
    return height;
}

int CEntityInfoSpriteInWorldMgr::TextWidth(int font, const char* text) const {
    const FontClass* fonts = FontClass::GetInstance();
    return fonts && text ? std::max(0, fonts->GetTextWidth(text, font)) : 0;
}

void CEntityInfoSpriteInWorldMgr::DrawText(int font, const RECT& rect, uint32_t colour,
                                           const D3DXVECTOR3& anchor, const char* text,
                                           HalixTexture* background) const {
    if (FontClass* fonts = FontClass::GetInstance())
        fonts->DrawWorldText(font, rect, 3, colour, D3DXVECTOR3(0, 0, 0), anchor, text, background);
}

void CEntityInfoSpriteInWorldMgr::DrawLine(int font, const char* text, uint32_t colour,
                                           const D3DXVECTOR3& anchor, int sx, int* sy,
                                           HalixTexture* background) const {
    const int lh = LineHeight(font);
    const int w = TextWidth(font, text);
    // With sx 400, sy 300, text width 100, line height 15 and margin 2 the rectangle is 348, 283,
    // 450, 300, and sy becomes 283. The next line's bottom edge is this line's top edge, so lines
    // touch without overlapping.
    const RECT rect{sx - w / 2 - m_Margin, *sy - m_Margin - lh, sx - w / 2 + w, *sy};
    DrawText(font, rect, colour, anchor, text, background);
    *sy -= m_Margin + lh;
}

void CEntityInfoSpriteInWorldMgr::DrawSprite(HalixTexture* texture, const RECT& source, int x, int y,
                                             const D3DXVECTOR3& anchor) const {
    // An empty source rectangle is a normal case, not an error: a bar whose fill comes out as 0
    // pixels ends here.
    if (!texture || source.left >= source.right || source.top >= source.bottom) return;
    GetUI2DBatcher().DrawWorldSprite(texture, &source, 0xFFFFFFFF, x, y, D3DXVECTOR3(0, 0, 0), anchor, 0.0f,
                                     1.0f);
}

// The product is formed in double, so large hit points times the width cannot overflow 32 bits.
// 350 of 1000 on a 120 pixel bar gives 42. Truncation means 999 of 1000 gives 119, so the bar
// looks full only once the maximum is reached, and 1 of 1000 gives 0. Negative values end as 0 and
// values above the maximum as the full width.
int CEntityInfoSpriteInWorldMgr::BarFill(int32_t value, int32_t maximum, int width) {
    if (maximum < 1 || width <= 0) return 0;
    const double fill = std::trunc(static_cast<double>(value) * width / maximum);
    if (!(fill > 0.0)) return 0;
    return fill >= width ? width : static_cast<int>(fill);
}

// Frame and fills share one top left corner, so the fill pictures must carry their own offset
// inside the frame. A fill is cropped by its source rectangle, not stretched. Only the frame's
// height moves sy.
void CEntityInfoSpriteInWorldMgr::DrawBars(const NetEntityClass2* entity, int sx, int* sy,
                                           const D3DXVECTOR3& anchor) const {
    const int w5 = ControlWidth(kBarFrame), h5 = ControlHeight(kBarFrame);
    const int x0 = sx - w5 / 2, y0 = *sy - h5;
    DrawSprite(ControlTexture(kBarFrame), RECT{0, 0, w5, h5}, x0, y0, anchor);
    const int hp = BarFill(entity->GetHP(), entity->GetMaxHP(), ControlWidth(kHpFill));
    DrawSprite(ControlTexture(kHpFill), RECT{0, 0, hp, ControlHeight(kHpFill)}, x0, y0, anchor);
    const int mp = BarFill(entity->GetMP(), entity->GetMaxMP(), ControlWidth(kMpFill));
    DrawSprite(ControlTexture(kMpFill), RECT{0, 0, mp, ControlHeight(kMpFill)}, x0, y0, anchor);
    *sy -= h5;
}

void CEntityInfoSpriteInWorldMgr::DrawGuildMark(int32_t guildId, int x, int y,
                                                const D3DXVECTOR3& anchor) const {
    GuildDataManager& guilds = GuildDataManager::Instance();
    // A record's own picture wins over its texture id. A record with neither draws nothing and
    // also sends no request, since the request below is for guilds without a record.
    if (const GuildMarkRecord* mark = guilds.FindGuildMark(guildId)) {
        HalixTexture* texture = mark->picture            ? mark->picture.get()
                                : mark->texture.IsNull() ? nullptr
                                                         : GetUI2DBatcher().GetTexture(mark->texture);
        DrawSprite(texture, RECT{0, 0, 16, 16}, x, y, anchor);
        return;
    }
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(kGuildMarkRequest, &guildId);
    guilds.AddPendingGuildMark(guildId);
}

// The set answers whether a guild was asked for, the deque remembers the order of asking; both
// must change together or the eviction below would drop the wrong id. Asking again for a known
// guild does not renew its place, so with 1024 ids stored a new one pushes out the one inserted
// first.
bool CEntityInfoSpriteInWorldMgr::FirstOwnerGuildRequest(int32_t guildId) {
    if (m_OwnerGuildRequests.count(guildId)) return false;
    // Bounded: the oldest request is forgotten (and may be sent once more later).
    while (m_OwnerGuildRequests.size() >= kMaxOwnerGuildRequests && !m_OwnerGuildRequestOrder.empty()) {
        m_OwnerGuildRequests.erase(m_OwnerGuildRequestOrder.front());
        m_OwnerGuildRequestOrder.pop_front();
    }
    m_OwnerGuildRequests.insert(guildId);
    m_OwnerGuildRequestOrder.push_back(guildId);
    return true;
}

void CEntityInfoSpriteInWorldMgr::DrawForEntity(EntityObjectClass* entity, bool force) {
    if (!m_Openable || !entity) return;
    // The kind selects the routine and the cast confirms the class, so an object whose class does
    // not match its kind draws nothing. The force flag has an effect for players alone.
    switch (entity->GetKind()) {
        case 3:
            if (auto* player = dynamic_cast<CPlayer*>(entity)) DrawPlayerInfo(player, force);
            break;
        case 4:
        case 51:
        case 65:
        case 71:
            if (auto* net = dynamic_cast<NetEntityClass2*>(entity)) DrawCommonInfo(net);
            break;
        case 5:
            if (auto* npc = dynamic_cast<CNpc*>(entity)) DrawNpcInfo(npc);
            break;
        case 11:
            DrawGroundItemName(entity);
            break;
        default:
            break;
    }
}

// The first matching test wins, so the order of the lines is the ranking. Inside a guild war zone
// the PvP facts are not looked at. Elsewhere PvP modes 3 and 2 come before party membership: a
// party member in mode 3 is red, not light blue, unless the protection branch applies first.
uint32_t CEntityInfoSpriteInWorldMgr::NameColour(const NameColourFacts& f) {
    if (f.inGuildWarZone) {
        if (f.ownGuild) return 0xFF00FF00;
        if (f.allianceGuild) return 0xFF4080FF;
        if (f.partyMember) return 0xFFFFFF00;
        if (f.observer) return 0xFF909090;
        if (f.protectionExpired) return 0xFFFF8000;
        return 0xFFFFFFFF;
    }
    // With facts from FactsFor this branch means the free battle zone after its 60 limit, because
    // outside the battle zones the fact stays false and the guild war zone has returned above.
    if (f.protectionExpired) {
        if (f.partyMember) return 0xFFA3DCF4;
        if (f.localPlayer) return 0xFFFFFFFF;
        return 0xFFFF8000;
    }
    if (f.pvpMode == 3) return 0xFFFF0000;
    if (f.pvpMode == 2) return 0xFFFF00FF;
    if (f.partyMember) return 0xFFA3DCF4;
    if (f.localPlayer) return 0xFFFFFFFF;
    // A player with this flag is red to a local player without a guild. With a guild, members of
    // the own and of alliance guilds stay white and everybody else is red.
    if (f.pvpBit0) {
        if (!f.localHasGuild) return 0xFFFF0000;
        return f.allianceGuild || f.ownGuild ? 0xFFFFFFFF : 0xFFFF0000;
    }
    return 0xFFFFFFFF;
}

CEntityInfoSpriteInWorldMgr::NameColourFacts CEntityInfoSpriteInWorldMgr::FactsFor(
    const NetEntityClass2& entity) {
    const GuildDataManager& guilds = GuildDataManager::Instance();
    const int32_t guildId = GuildOf(&entity);
    const auto* player = dynamic_cast<const CPlayer*>(&entity);
    NameColourFacts facts;
    facts.inGuildWarZone = InfoGuildWarZone(entity.GetPosition());
    facts.ownGuild = guilds.IsMyGuild(guildId);
    facts.allianceGuild = guilds.IsAllianceGuild(guildId);
    facts.partyMember = CPartyData::Instance().IsPartyMember(entity.GetID().m_ID);
    facts.observer = entity.IsObserver();
    facts.protectionExpired = InfoProtectionExpired(entity);
    facts.localPlayer = entity.IsLocalPlayer();
    // A non-player gets mode 1, which matches neither of the modes NameColour tests for. Its
    // protection fact is false for the same reason, so it falls through to the remaining tests.
    facts.pvpMode = player ? GetEntityPvPMode(player) : 1;
    facts.pvpBit0 = entity.HasPvPFlagBit0();
    facts.localHasGuild = guilds.HasGuild();
    return facts;
}

uint32_t CEntityInfoSpriteInWorldMgr::GetNameColor(const CPlayer* player) const {
    return player ? NameColour(FactsFor(*player)) : 0xFFFFFFFF;
}

// The stack from bottom to top is bars, guild tag with mark, name, caption, rank line, shop sign
// and chat bubble. Parts that do not apply take no space. The early returns also suppress the
// bubble, so a player whose head is behind the camera shows no speech.
void CEntityInfoSpriteInWorldMgr::DrawPlayerInfo(CPlayer* player, bool force) {
    HalixActorClass* actor = LoadedActor(*player);
    if (!actor) return;
    float height = 0.0f;
    if (!InfoHeadHeight(*player, *actor, true, false, &height)) return;
    // The draws receive the entity's own position as their anchor; the raised head point serves
    // just to find the screen position.
    const D3DXVECTOR3 anchor = player->GetPosition();
    const D3DXVECTOR3 head(anchor.x, anchor.y + height + 50.0f, anchor.z);
    int sx = 0, sy = 0;
    if (!InfoWorldToScreen(head, &sx, &sy)) return;

    CPlayer* local = CPlayer::GetLocalPlayer();
    const bool isLocal = player->IsLocalPlayer();
    const HalixID2 picked = Services().Targeting().PickedEntity();
    // The picked player is labelled as if the caller had forced it, which overrides the name
    // switches below. The null test keeps an empty pick from matching.
    if (!picked.IsNull() && picked == player->GetID()) force = true;
    if (local) {
        const HalixID2 target = Services().Targeting().GetTarget(local);
        if (isLocal || (!target.IsNull() && target == player->GetID())) DrawBars(player, sx, &sy, anchor);
    } else if (isLocal) {
        DrawBars(player, sx, &sy, anchor);
    }

    GuildDataManager& guilds = GuildDataManager::Instance();
    const int32_t guildId = GuildOf(player);
    const bool inWarZone = InfoGuildWarZone(anchor);
    const bool own = guilds.IsMyGuild(guildId), alliance = guilds.IsAllianceGuild(guildId);
    const bool allied = guilds.IsAlliedWithMyGuild(guildId);
    // The tests below withhold the tag from strangers: in war mode 4 inside the war zone, and when
    // either side has a PvP flag, where allied guilds are spared. The result is used again for the
    // caption further down. The name switch does not clear it, so a caption can appear although
    // the tag line itself was switched off.
    bool tag = guildId != 0;
    if (tag && !alliance && !own && local && local->GetGuildWarMode() == 4 && inWarZone) tag = false;
    if (tag && (InfoPvPBits(player) || InfoPvPBits(local)) && !alliance && !own && !allied) tag = false;
    HalixTexture* background = ControlTexture(kTextBackground);
    const std::string& guildName = player->NetEntityClass2::GetGuildName();
    // The switch for other players governs this line for the local player's own guild tag as well.
    if (tag && (InfoNameSwitch(kOtherPlayers) || force) && !guildName.empty()) {
        uint32_t colour;
        if (inWarZone)
            colour = own                              ? 0xFF00FF00
                     : alliance                       ? 0xFF4080FF
                     : InfoProtectionExpired(*player) ? 0xFFFF8000
                                                      : 0xFFFFFFFF;
        else
            colour = alliance ? 0xFFF0FF00 : allied ? 0xFFF8A269 : 0xFF00FF00;
        // The mark over the head follows the guilds' relation as it changes.
        if (allied && !player->IsGuildRelationMarkShown())
            player->ShowGuildRelationMark();
        else if (!allied && player->IsGuildRelationMarkShown())
            player->HideGuildRelationMark();
        // Holds a guild name of up to 61 bytes with both brackets. A longer one is cut by
        // snprintf, which still terminates the text, and loses the closing bracket.
        char text[64];
        std::snprintf(text, sizeof text, "<%s>", guildName.c_str());
        const int w = TextWidth(m_NameFont, text), lh = LineHeight(m_NameFont);
        // This row is 16 pixels high to match the mark, not the font's line height. With sx 400,
        // sy 300, width 100 and margin 2 the text box starts at 348 and the mark covers 331 to
        // 347, one pixel to its left; sy then becomes 282.
        const RECT rect{sx - w / 2 - m_Margin, sy - m_Margin - 16, sx - w / 2 + w, sy - 16 + lh};
        DrawText(m_NameFont, rect, colour, anchor, text, background);
        // When the text measures 0 wide, as it does without a font, the mark moves close to the
        // centre instead of standing beside a text that is not there.
        DrawGuildMark(guildId, w != 0 ? sx - w / 2 - 16 - 3 : sx - 8 - 3, sy - 16, anchor);
        sy -= 16 + m_Margin;
    }

    bool showName;
    if (isLocal) {
        showName = InfoNameSwitch(kOwnName) || force;
    } else {
        const int32_t localGuild = GuildOf(local);
        // One true condition is enough. The switch for other players covers everybody, so the
        // party and guild switches matter only while it is off.
        showName = (CPartyData::Instance().HasMemberKey(player->GetID()) && InfoNameSwitch(kPartyMembers)) ||
                   InfoNameSwitch(kOtherPlayers) ||
                   (InfoNameSwitch(kGuildMembers) && guildId == localGuild) || force;
    }
    if (showName) {
        // What the local player may know of the name: under PvP or a class-only guild war, the race.
        const std::string shown = local ? local->GetNameShownTo(player) : player->GetName();
        const std::string name = player->IsObserver() ? "[OB] " + shown : shown;
        DrawLine(m_NameFont, name.c_str(), GetNameColor(player), anchor, sx, &sy, background);
    }

    // Shown only while the player holds effect 36923. A stranger whose guild tag was withheld
    // above loses the caption too; the local player keeps it.
    const std::string& caption = player->GetExtraText();
    if ((tag || isLocal) && !caption.empty() && HoldsSkillEffect(player, 36923))
        DrawLine(m_NameFont, caption.c_str(), 0xFF4080FF, anchor, sx, &sy, background);

    const EntityInfoSpriteHooks& hooks = Hooks();
    if (CFeatureSwitch::Instance().IsEnabled(kFeatureAssassinRank) && player->HasPvPFlagBit0() &&
        hooks.assassinRank) {
        static constexpr struct {
            int32_t text;
            uint32_t colour;
        } kRankLines[] = {{2917, 0xFFFF0000}, {2918, 0xFFFF8000}, {2919, 0xFFFFFF00}};
        const int rank = hooks.assassinRank(player->GetID().m_ID);
        // The rank comes from outside through the hook, so it is checked before it indexes the
        // table. Rank 2 reads entry 1: text 2918 in orange.
        if (rank >= 1 && rank <= 3)
            DrawLine(m_NameFont, GameText(kRankLines[rank - 1].text), kRankLines[rank - 1].colour, anchor, sx,
                     &sy, background);
    }

    const std::string& sign = player->GetShopTitle();
    if (!sign.empty() && player->GetState().Get() == 0xD0006) {
        const int w9 = ControlWidth(kStoreBackground), h9 = ControlHeight(kStoreBackground);
        const RECT rect{sx - w9 / 2, sy - h9, sx - w9 / 2 + w9, sy};
        DrawText(4, rect, 0xFFF68744, anchor, sign.c_str(), ControlTexture(kStoreBackground));
        // The sign is sized by its picture, but the step up to the bubble is three name font lines
        // plus the margin: 47 pixels for a line height of 15. Changing the picture's height
        // therefore does not move the bubble.
        sy -= 3 * LineHeight(m_NameFont) + m_Margin;
    }

    DrawBubble(player, sx, sy);
}

void CEntityInfoSpriteInWorldMgr::DrawCommonInfo(NetEntityClass2* entity) {
    HalixActorClass* actor = LoadedActor(*entity);
    if (!actor) return;
    const uint32_t type = entity->GetID().m_Type & 0xFFFF;
    // These two types are measured from the bone on every draw, even with a cached height, and
    // their label floats 300 units above the head instead of 100.
    const bool tall = type == 40009 || type == 40010;
    float height = 0.0f;
    if (!InfoHeadHeight(*entity, *actor, false, tall, &height)) return;
    const D3DXVECTOR3 anchor = entity->GetPosition();
    const D3DXVECTOR3 head(anchor.x, anchor.y + height + (tall ? 300.0f : 100.0f), anchor.z);
    int sx = 0, sy = 0;
    if (!InfoWorldToScreen(head, &sx, &sy)) return;

    // Statues show their bars at all times, other entities of this routine only while they are the
    // local player's target. The owner line is drawn before the name and therefore stands below
    // it.
    const bool statue = entity->GetKind() == 71;
    CPlayer* local = CPlayer::GetLocalPlayer();
    const HalixID2 target = local ? Services().Targeting().GetTarget(local) : HalixID2();
    if (statue || (!target.IsNull() && target == entity->GetID())) DrawBars(entity, sx, &sy, anchor);

    HalixTexture* background = ControlTexture(kTextBackground);
    if (statue) {
        if (const auto* owned = dynamic_cast<const CHalixStatue*>(entity)) {
            const std::string owner = owned->GetOwnerText();
            if (!owner.empty())
                DrawLine(m_OtherFont, ("<" + owner + ">").c_str(), kNpcTextColour, anchor, sx, &sy,
                         background);
        }
    }
    if (!entity->GetName().empty())
        DrawLine(m_OtherFont, entity->GetName().c_str(), kNpcTextColour, anchor, sx, &sy, background);
}

void CEntityInfoSpriteInWorldMgr::DrawNpcInfo(CNpc* npc) {
    HalixActorClass* actor = LoadedActor(*npc);
    if (!actor) return;
    float height = 0.0f;
    if (!InfoHeadHeight(*npc, *actor, false, false, &height)) return;
    // An NPC without a script gets no label at all, not even its name.
    const EntityScript* script = EntityTemplateDb::FindScript(npc->GetID().m_Type);
    if (!script) return;
    const D3DXVECTOR3 anchor = npc->GetPosition();
    const D3DXVECTOR3 head(anchor.x, anchor.y + height + 50.0f, anchor.z);
    int sx = 0, sy = 0;
    if (!InfoWorldToScreen(head, &sx, &sy)) return;

    HalixTexture* background = ControlTexture(kTextBackground);
    const auto* npcScript = dynamic_cast<const NpcScript*>(script);
    if (npcScript && !npcScript->m_Text180.empty()) {
        // Drawn in font 8, placed by its width in the name font.
        const int lh = LineHeight(m_NameFont), w = TextWidth(m_NameFont, npcScript->m_Text180.c_str());
        const RECT rect{sx - w / 2 - m_Margin, sy - m_Margin - lh, sx - w / 2 + w, sy};
        // The same red, green and blue as kNpcTextColour with alpha 0xC8, so the title is slightly
        // translucent.
        DrawText(8, rect, 0xC8EEF87F, anchor, npcScript->m_Text180.c_str(), background);
        sy -= m_Margin + lh;
    }
    if (!npc->GetName().empty())
        DrawLine(m_NameFont, npc->GetName().c_str(), kNpcTextColour, anchor, sx, &sy, background);
    // Everything from here on, the owner line and the rate notice, depends on this feature.
    if (!CFeatureSwitch::Instance().IsEnabled(94)) return;

    const int32_t ownerGuild = npc->GetOwnerGuildId();
    if (ownerGuild > 0) {
        // The directory's name is stored on the NPC at each draw and read back just below, so it
        // shows in the same draw in which it becomes known, and a changed name follows. Until then
        // the name the NPC already holds is used.
        const GuildDirectoryRecord* record = GuildDataManager::Instance().FindGuild(ownerGuild);
        if (record && !record->name.empty()) {
            npc->SetOwnerGuildName(record->name);
        } else if (FirstOwnerGuildRequest(ownerGuild)) {
            // Asked once per guild: the name arrives in the guild directory.
            if (CDisposer* disposer = CDisposer::GetInstance())
                disposer->SendProtocol(kOwnerGuildRequest, &ownerGuild);
        }
    }
    const std::string ownerName = npc->GetOwnerGuildName();
    if (!ownerName.empty()) {
        char text[512];
        std::snprintf(text, sizeof text, "%s(%s%d%%)/(%s%d%%)", ownerName.c_str(), GameText(2290),
                      npc->GetRateA(), GameText(2291), npc->GetRateB());
        const int lh = LineHeight(m_NameFont), w = TextWidth(m_NameFont, text);
        // The shift of 8 is half the mark's width, which centres mark and text as one group. With
        // sx 400, width 100 and margin 2 the box runs from 356 to 458 and the mark from 337 to
        // 353.
        const int left = sx - w / 2 - m_Margin + 8;
        DrawText(m_NameFont, RECT{left, sy - m_Margin - lh, left + m_Margin + w, sy}, kNpcTextColour, anchor,
                 text, background);
        DrawGuildMark(ownerGuild, w != 0 ? sx - (w + 16) / 2 - m_Margin - 3 : sx - 8 - 3, sy - 16, anchor);
        sy -= m_Margin + lh;
    }
    const float changed = npc->GetRateChangeTime();
    // Zero stands for no notice, which is why expiry writes zero back. A change at 100 seconds is
    // shown up to the first draw after 106, and that draw resets it.
    if (changed != 0.0f) {
        HalixSystemClass* system = HalixSystemClass::GetInstance();
        const double now = system ? system->GetElapsedTime() : 0.0;
        // The notice shows for 6 seconds after the change; this draw is its last.
        if (now > changed + 6.0) npc->SetRateChangeTime(0.0f);
        char text[1024];
        std::snprintf(text, sizeof text, "%s%s (%s%d%%)/(%s%d%%)%s (%s%d%%)/(%s%d%%)%s",
                      npc->GetName().c_str(), GameText(2292), GameText(2290), npc->GetPreviousRateA(),
                      GameText(2291), npc->GetPreviousRateB(), GameText(2293), GameText(2290),
                      npc->GetRateA(), GameText(2291), npc->GetRateB(), GameText(2294));
        DrawLine(m_NameFont, text, kNpcTextColour, anchor, sx, &sy, background);
    }
}

void CEntityInfoSpriteInWorldMgr::DrawGroundItemName(EntityObjectClass* entity) {
    if (!LoadedActor(*entity)) return;
    const EntityCollisionBase* shape = entity->GetCollisionBase();
    if (!shape) return;
    float height = 0.0f;
    // Ground items are placed by their collision box instead of a head bone. Another kind of
    // shape, or a box without data, leaves the height at 0 and puts the name at the item's
    // position. The absolute value makes the order of the two corners irrelevant.
    if (const auto* box = dynamic_cast<const CBoxCollisionBase*>(shape); box && box->GetBox())
        height = std::fabs(box->GetBox()->maximum.y - box->GetBox()->minimum.y);
    const D3DXVECTOR3 anchor = entity->GetPosition();
    int sx = 0, sy = 0;
    if (!InfoWorldToScreen(D3DXVECTOR3(anchor.x, anchor.y + height, anchor.z), &sx, &sy)) return;
    if (!entity->GetName().empty())
        DrawLine(m_NameFont, entity->GetName().c_str(), kNpcTextColour, anchor, sx, &sy,
                 ControlTexture(kTextBackground));
}

void CEntityInfoSpriteInWorldMgr::AddBubble(int16_t chatKind, int32_t playerSerial, const char* text) {
    if (!text) return;
    // The limit matches the buffer DrawBubble cuts into, which must also hold the terminator. The
    // exception object is built but not thrown: the caller just gets no bubble.
    if (std::strlen(text) >= kMaxBubbleText) {
        HalixException(10, "it's too long char", "no function info", "Interface3\\EntityInfoSpriteInWorldMgr",
                       1538);
        return;
    }
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // A speaker outside the scene is refused here because PurgeBubbles would remove the bubble at
    // the next update anyway.
    if (!scene || !scene->FindPlayerById(static_cast<uint32_t>(playerSerial))) return;
    // A player has at most one bubble, so a new line replaces the text of the old one. The list
    // owns the bubbles, and a pointer from FindBubble stays valid until the bubble is purged.
    CUIBubbleChat* bubble = FindBubble(playerSerial);
    if (!bubble) bubble = m_Bubbles.emplace_back(std::make_unique<CUIBubbleChat>()).get();
    bubble->Set(playerSerial, chatKind, static_cast<int16_t>(GetBubbleSizeClass(text)), text);
}

CUIBubbleChat* CEntityInfoSpriteInWorldMgr::FindBubble(int32_t playerSerial) {
    for (const auto& bubble : m_Bubbles)
        if (bubble->m_PlayerSerial == playerSerial) return bubble.get();
    return nullptr;
}

void CEntityInfoSpriteInWorldMgr::Update(float elapsedSeconds) {
    std::fill(std::begin(m_LineHeights), std::end(m_LineHeights), 0);
    // Ageing comes before the purge, so a bubble that passes its time in this update is not drawn
    // again.
    for (const auto& bubble : m_Bubbles) bubble->m_Age += elapsedSeconds;
    PurgeBubbles();
}

void CEntityInfoSpriteInWorldMgr::PurgeBubbles() {
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // The test is strict, so a bubble aged exactly 8 seconds stays. Without a scene all bubbles
    // go, since no speaker can be found.
    m_Bubbles.remove_if([scene](const std::unique_ptr<CUIBubbleChat>& bubble) {
        return bubble->m_Age > kBubbleSeconds || !scene ||
               !scene->FindPlayerById(static_cast<uint32_t>(bubble->m_PlayerSerial));
    });
}

int CEntityInfoSpriteInWorldMgr::GetBubbleSizeClass(const char* text) const {
    if (!text || !*text || !m_Openable) return 0;
    // If the frames were 60, 120, 180 and 240 wide, a text of 130 pixels would give frame 2 and
    // one of 250 the long frame. DrawBubble chooses its frame again from the current widths and
    // does not read the stored class.
    const int w = TextWidth(m_NameFont, text);
    for (int frame = 0; frame < 4; ++frame)
        if (ControlWidth(frame) >= w) return frame;
    return kLongBubble;
}

void CEntityInfoSpriteInWorldMgr::DrawBubble(NetEntityClass2* player, int x, int y) {
    if (!player) return;
    const CUIBubbleChat* bubble = FindBubble(static_cast<int32_t>(player->GetID().m_ID));
    if (!bubble) return;
    const int w = TextWidth(m_NameFont, bubble->m_Text.c_str());
    char cut[kMaxBubbleText];
    const char* text = bubble->m_Text.c_str();
    int frame = 0;
    if (w > ControlWidth(3)) {
        frame = kLongBubble;
        // The long frame takes text up to twice its own width: 600 pixels for a frame of 300. A
        // result of 0 leaves the buffer unfilled, so the bubble must not be drawn from it.
        if (TruncateToWidth(m_NameFont, 2 * ControlWidth(kLongBubble), text, cut) == 0) return;
        text = cut;
    } else {
        while (frame < 3 && ControlWidth(frame) < w) ++frame;
    }
    const int wf = ControlWidth(frame), hf = ControlHeight(frame);
    const int left = x - wf / 2 + 1;
    DrawText(m_NameFont, RECT{left, y - hf, left + wf, y}, 0xFFFFFFFF, player->GetPosition(), text,
             ControlTexture(frame));
}

int CEntityInfoSpriteInWorldMgr::TruncateToWidth(int font, int maxWidth, const char* text, char* out) {
    if (maxWidth < 1 || !text || !out) return 0;
    const size_t length = std::strlen(text);
    if (length >= kMaxBubbleText) return 0;
    const FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return 0;
    std::string prefix;
    size_t start = 0;
    // Grows the prefix by one character at a time and measures it whole. A byte with its high bit
    // set counts as a pair with the byte after it, so a pair is tested as a unit. Afterwards start
    // is the length in bytes of the longest prefix that fits.
    while (start < length) {
        const size_t bytes = (static_cast<unsigned char>(text[start]) & 0x80) && start + 1 < length ? 2 : 1;
        prefix.assign(text, start + bytes);
        if (fonts->GetTextWidth(prefix.c_str(), font) > maxWidth) break;
        start += bytes;
    }
    if (start >= length) {
        std::memcpy(out, text, length + 1);
        return static_cast<int>(length);
    }
    // i: the last byte of the character that does not fit, moved back off a lead byte before it.
    const size_t bytes = (static_cast<unsigned char>(text[start]) & 0x80) && start + 1 < length ? 2 : 1;
    // For "abcdefgh" with five characters fitting, start and i are 5 and kept is 4: "abcd" is
    // copied and its last two bytes become dots, giving "ab..". The dots replace characters that
    // fitted, which makes room for them.
    long i = static_cast<long>(start + bytes - 1);
    if (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0x80)) --i;
    // With a single one-byte character fitting, i is 1 and the result is 0. With two, kept is 1
    // and the output is a lone dot.
    if (i - 1 < 1) return 0;
    const long kept = i - 1;
    std::memcpy(out, text, static_cast<size_t>(kept));
    out[kept] = '\0';
    out[kept - 1] = '.';
    if (kept >= 2) out[kept - 2] = '.';
    // The second dot may have overwritten the trailing half of a pair. For two-byte characters
    // with three fitting, kept is 5 and the lead byte left at index 2 becomes a third dot, so the
    // output is one whole character and three dots.
    if (kept >= 3 && (static_cast<unsigned char>(out[kept - 3]) & 0x80)) out[kept - 3] = '.';
    return static_cast<int>(kept);
}
