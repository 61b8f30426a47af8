#include "shell/CompositionRoot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "core/HalixID2.h"
#include "core/HalixResourceManager.h"
#include "core/LoginState.h"
#include "core/ServiceHub.h"
#include "effect/GameEffectServices.h"
#include "entity/ActorCache.h"
#include "entity/ActorCacheManager.h"
#include "entity/ActorModelPort.h"
#include "entity/CEntityFactory.h"
#include "entity/CLightEntity.h"
#include "entity/CNpcInfoManager.h"
#include "entity/CPlayer.h"
#include "entity/CharacterStatusMessages.h"
#include "entity/EntityAppearance.h"
#include "entity/EntityAppearanceMessages.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityMovement.h"
#include "entity/EntityMovementMessages.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/ProjectileHandOff.h"
#include "entity/ZeravAniMixingControlValueManager.h"
#include "frontend/GateMessages.h"
#include "frontend/WebLogin.h"
#include "item/CItemStorages.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemUseBoxes.h"
#include "item/ItemUseLinks.h"
#include "item/PlayerItemHooks.h"
#include "item/SkillAnimationItemLinks.h"
#include "item/SkillTables.h"
#include "net/CDisposer.h"
#include "net/EntityRecords.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SharedWriters.h"
#include "platform/win32/Messages.h"
#include "render/Halix3DClass.h"
#include "shell/AreaWarWiring.h"
#include "shell/AutoPlayWiring.h"
#include "shell/BaccaratWiring.h"
#include "shell/BankWiring.h"
#include "shell/BasicActionWiring.h"
#include "shell/CGameOptionStore.h"
#include "shell/CardGameWiring.h"
#include "shell/CharacterWindowWiring.h"
#include "shell/CompositionWindowWiring.h"
#include "shell/CraftServiceWiring.h"
#include "shell/DisplayCommandWiring.h"
#include "shell/DisplayOptionsWiring.h"
#include "shell/DocFrameManagerClass.h"
#include "shell/EnchantWiring.h"
#include "shell/EntityExtrasWiring.h"
#include "shell/ExchangeWiring.h"
#include "shell/FishingWiring.h"
#include "shell/FrameScreens.h"
#include "shell/GameClientManagerClass.h"
#include "shell/GameDocFrameClass.h"
#include "shell/GameKeyboardPartner.h"
#include "shell/GuildWiring.h"
#include "shell/InventoryWiring.h"
#include "shell/ItemExplainWiring.h"
#include "shell/ItemMallWiring.h"
#include "shell/ItemResultWiring.h"
#include "shell/ItemRuleWiring.h"
#include "shell/ItemStorageWiring.h"
#include "shell/ItemTooltipWiring.h"
#include "shell/MainWindowProc.h"
#include "shell/MapLoginMessages.h"
#include "shell/MapWiring.h"
#include "shell/MsgBoxAnswerWiring.h"
#include "shell/NpcMenuWiring.h"
#include "shell/NpcStyleWiring.h"
#include "shell/OptionWindowWiring.h"
#include "shell/PartyWiring.h"
#include "shell/PetWiring.h"
#include "shell/PlayerStoreWiring.h"
#include "shell/PointResetWiring.h"
#include "shell/ProductionWiring.h"
#include "shell/PvPWiring.h"
#include "shell/QuestWiring.h"
#include "shell/QuickSlotWiring.h"
#include "shell/RespawnWiring.h"
#include "shell/RestartWiring.h"
#include "shell/SiegeWiring.h"
#include "shell/SkillAutomationWiring.h"
#include "shell/SkillLearnWiring.h"
#include "shell/SkillUseWiring.h"
#include "shell/SmallWindowWiring.h"
#include "shell/SoundSystemWiring.h"
#include "shell/TargetingServicesImpl.h"
#include "shell/TradeWiring.h"
#include "shell/TutorialWiring.h"
#include "shell/WarpWiring.h"
#include "shell/ZoneMusicWiring.h"
#include "skill/ClientSkillServices.h"
#include "skill/SkillLearnMessages.h"
#include "skill/SkillRecordMessages.h"
#include "skill/SkillUseMessages.h"
#include "sound/MinimalSoundServices.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CMouseCursor.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/FontClass.h"
#include "windows/chat/CChannelChatWindows.h"
#include "windows/chat/CChatWindow.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/CUIChatBaseWindow.h"
#include "windows/chat/CharacterNoticeMessages.h"
#include "windows/chat/ChatMessages.h"
#include "windows/chat/ChatWindowServices.h"
#include "windows/chat/MinimalChatServices.h"
#include "windows/chat/OperatorMessages.h"
#include "windows/chat/PartyMessages.h"
#include "windows/craft/CompositionMessages.h"
#include "windows/guild/GuildServerMessages.h"
#include "windows/guild/GuildSkillMessages.h"
#include "windows/guildwar/AreaOccupyMessages.h"
#include "windows/hud/CCharacterMiniStatus.h"
#include "windows/hud/CEntityInfoSpriteInWorldMgr.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CMainMenuBar.h"
#include "windows/hud/CTargetWindow.h"
#include "windows/hud/CUIAutoCheckSystemMgr.h"
#include "windows/hud/CUIAutoSystem.h"
#include "windows/hud/CUIClientTrade.h"
#include "windows/hud/CUIExchangeWindows.h"
#include "windows/hud/CUIExitWindow.h"
#include "windows/hud/CUIGMBlackPoint.h"
#include "windows/hud/CUIGMNoticeBox.h"
#include "windows/hud/CUIGMWebRequest.h"
#include "windows/hud/CUIMagicBox.h"
#include "windows/hud/CUIMoneyExchange.h"
#include "windows/hud/CUIMyDemeritManager.h"
#include "windows/maps/CWorldMapManager.h"
#include "windows/market/CDownEnchantMgr.h"
#include "windows/market/CUIConsignmentSellMgr.h"
#include "windows/market/CUIDownEnchant.h"
#include "windows/market/CUIDownEnchantItem.h"
#include "windows/market/CUIMallItemInven.h"
#include "windows/market/InventoryMessages.h"
#include "windows/market/InventoryWindowServices.h"
#include "windows/minigames/BaccaratMessages.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUIRoomChat.h"
#include "windows/minigames/CardGameMessages.h"
#include "windows/minigames/FishingMessages.h"
#include "windows/minigames/WolnampongMessages.h"
#include "windows/npc/CUIBankBase.h"
#include "windows/npc/CUIBankPin.h"
#include "windows/npc/CUINpcGuildManager.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/npc/CUIOtherClientStore.h"
#include "windows/npc/CUIStyleShop.h"
#include "windows/npc/CUIStyleShopPet.h"
#include "windows/npc/CUITicketWindow.h"
#include "windows/npc/CUITradeSearch.h"
#include "windows/npc/NpcShopWiring.h"
#include "windows/npc/TeleportMessages.h"
#include "windows/pets/ItemPetMessages.h"
#include "windows/pvp/PvPRecordMessages.h"
#include "windows/quest/QuestMessages.h"
#include "windows/siege/SiegeCastleMessages.h"
#include "windows/skill/CUIEraseAbility.h"
#include "windows/skill/CUIRaceSkillWindows.h"
#include "windows/skill/SocialMotionMessages.h"
#include "world/EntityCollisionBase.h"
#include "world/HCamera.h"
#include "world/HalixWorldClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// The world sits below the entity layer: it reaches the actor cache and the entity factory through
// these hooks, and the loader threads build terrain pages with the world's page reader.
void InstallWorldStreamingHooks() {
    WorldStreamingHooks& hooks = HalixWorldClass::Hooks();
    hooks.requestTerrainPage = [](int32_t x, int32_t z) -> uint32_t {
        ActorCacheManager* cache = ActorCacheManager::GetInstance();
        return cache ? cache->RequestTerrainPage(x, z) : 0;
    };
    hooks.releaseTerrainPage = [](uint32_t handle) {
        if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) cache->ReleaseTerrainPage(handle);
    };
    hooks.suspendLoading = [](bool on, bool wait) {
        if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) cache->SuspendLoading(on, wait);
    };
    hooks.isLoadingSuspended = [] {
        ActorCacheManager* cache = ActorCacheManager::GetInstance();
        return cache && cache->IsLoadingSuspended();
    };
    hooks.getResumeTime = [] {
        ActorCacheManager* cache = ActorCacheManager::GetInstance();
        return cache ? cache->GetResumeTime() : -1000.0;
    };
    hooks.createPlacedEntity = [](const HalixID2& key, const D3DXVECTOR3& position,
                                  const D3DXVECTOR3& rotation,
                                  const D3DXVECTOR3& scale) -> SceneGraphEntity* {
        CEntityFactory* factory = CEntityFactory::GetInstance();
        if (!factory) return nullptr;
        EntityCreateInfo info;
        info.m_ID = key;
        info.m_Position = position;
        info.m_Rotation = rotation;
        info.m_Scale = scale;
        EntityObjectClass* entity = factory->CreateWorldEntity(&info, nullptr);
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        // A light joins the scene once its range is known (placeLight).
        if (entity && graph && !entity->GetSceneNode() && SceneGraphEntity::KindOf(key) != 13)
            graph->AddEntity(entity);
        return entity;
    };
    hooks.placeLight = [](SceneGraphEntity* entity, const int32_t(&values)[4]) {
        auto* light = dynamic_cast<CLightEntity*>(entity);
        if (!light) return;
        light->SetLightParams(values[0], values[1], values[2], values[3]);
        // Its sphere reaches as far as it lights, so it is in view whenever the ground it lights is.
        if (EntityCollisionBase* collision = light->GetCollisionBase()) {
            collision->SetSphereRadius(static_cast<float>(std::max(values[0], 0)) + 100.0f);
            collision->m_bPending = 0;
        }
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        if (graph && !light->GetSceneNode()) graph->AddEntity(light);
    };
    hooks.releaseEntity = [](SceneGraphEntity* entity) {
        CEntityFactory* factory = CEntityFactory::GetInstance();
        if (auto* object = dynamic_cast<EntityObjectClass*>(entity); object && factory)
            factory->ReleaseEntity(object);
    };
    hooks.reloadPlacements = [] {
        if (CNpcInfoManager* npcs = CNpcInfoManager::GetInstance()) npcs->LoadAll(true);
        if (CStatueInfoManager* statues = CStatueInfoManager::GetInstance()) statues->LoadAll(true);
    };
    ActorCache::SetPageBuilder(&HalixWorldClass::BuildTerrainPage);
}

// The local player relocated by the server: the boxes and windows of the place it left close.
void InstallEntityRelocationLinks() {
    GetEntityAppearanceServices().closeRelocationBoxes = [] {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
            boxes->CloseBoxes(0, 21, false);
            boxes->CloseBoxes(0, 22, false);
        }
    };
    GetEntityAppearanceServices().closeRelocationWindows = [] {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            for (int32_t id : {82, 83})
                if (windows->IsWindowOpen(id)) windows->CloseWindowById(id);
    };
}

// The 3D system's scene flush draws the terrain's water between the opaque and the alpha meshes.
void InstallWorldDrawHooks() {
    Halix3DClass::Hooks().drawWater = [](TerrainSystemClass* terrain, float step) {
        terrain->RenderWater(step);
    };
}

// The camera keeps its collision near the ground however high it is while the world stands in its
// special map tile.
void InstallCameraWorldLinks() {
    HCamera::World().specialArea = [] {
        const HalixWorldClass* world = HalixWorldClass::GetInstance();
        return world && world->IsInSpecialTile();
    };
}

}  // namespace

void InstallServices() {
    // Stand-ins live for the whole process: services may be asked for during the exit.
    static MinimalSoundServices* sound = new MinimalSoundServices;
    static MinimalChatServices* chat = new MinimalChatServices;
    static ClientSkillServices* skills = new ClientSkillServices;
    static GameEffectServices* effects =
        new GameEffectServices([](EntityObjectClass* e) { return e->GetEffectList(); });
    static InventoryWindowServices* itemWindows = new InventoryWindowServices;
    Services().SetSound(sound);
    Services().SetChat(chat);
    Services().SetSkills(skills);
    Services().SetEffects(effects);
    Services().SetTargeting(&TargetingServicesImpl::Instance());
    Services().SetItemWindows(itemWindows);
    Services().SetScreens(&FrameScreens::Instance());
}

void InstallWorldWiring() {
    InstallDisplayOptionsWiring();
    InstallWorldStreamingHooks();
    InstallWorldDrawHooks();
    InstallCameraWorldLinks();
}

// What the items and the hit results read or reset of the local player's own record: the most it may
// carry, the experience still to win back (below 0 after a loss), and the time since it was last hit.
static void InstallLocalPlayerRecordLinks() {
    GetItemSlotHooks().localMaxCarryWeight = []() -> int32_t {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
        return stats ? stats->m_W3 : 0;
    };
    GetItemUseLinks().recoverableExperience = []() -> float {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
        return stats ? stats->m_ExperiencePercent : 0.0f;
    };
    GetProjectileHandOffHooks().resetTimeSinceHit = [](NetEntityClass2& target) {
        if (auto* player = dynamic_cast<CPlayer*>(&target)) player->ResetOutOfCombatTime();
    };
}

void InstallItemWiring() {
    InstallPlayerItemHooks();
    InstallLocalPlayerRecordLinks();
    InstallSkillAnimationItemLinks();
    InstallItemRules();
    InstallItemResultWiring();
    InstallItemUseBoxes();
    InstallItemStorageLinks();
    // The pursuit waits while the local player's use request is out.
    GetNetEntityPursuitHooks().isUseRequestPending = [] {
        const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
        return items && items->IsUseRequestPending();
    };
    // An item request written by the shared writers marks the local player's slots busy.
    GetSharedWriterHooks().setItemBusyState = [](int32_t state) {
        CPlayer* player = CPlayer::GetLocalPlayer();
        if (HalixItemSlotManager* items = player ? player->GetItemSlots() : nullptr)
            items->SetBusyState(state);
    };
}

// A suspension of loading that waits fades the screen out first, through the document frames.
static void InstallActorCacheFade() {
    ActorCache::FadeOut() = [] {
        if (DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance()) frames->WaitForFadeOut();
    };
}

// A player's automatic action turns its upper body by the mixing table's twist.
static void InstallPlayerAnimationLinks() {
    GetPlayerHooks().findTwist = [](int32_t raceSexIndex, uint32_t key, float* twist) {
        const ZeravAniMixingRecord* record =
            ZeravAniMixingControlValueManager::Instance().Find(raceSexIndex, key);
        if (record && twist) *twist = record->twistDegrees;
        return record != nullptr;
    };
    // The automatic action's overlay goes through id -1, so a twist found above is not applied: the
    // turn is switched off whether the action plays or stops.
    GetPlayerHooks().upperBody = [](CPlayer* player, bool play, float yaw) {
        if (HalixActorClass* actor = player ? player->GetActor() : nullptr)
            actor->PlayUpperBodyAnimation(-1, play ? yaw : 0.0f);
    };
}

// The entities' chat lines: the PvP switch, the remote bank's refusal, a skill command without extra
// targets ("<skill name> <text 9038>").
static void InstallEntityChatLines() {
    GetPlayerHooks().chatText = [](int32_t textId, int32_t kind) {
        Services().Chat().AddSystemMessage(GameText(textId), kind);
    };
    ProjectileHandOffHooks& handOff = GetProjectileHandOffHooks();
    handOff.skillName = [](uint16_t skillId) {
        const SkillInfo* info = FindSkillInfo(skillId);
        return info ? std::string(info->textA, strnlen(info->textA, sizeof(info->textA))) : std::string();
    };
    handOff.text = [](int32_t textId) { return std::string(GameText(textId)); };
    handOff.addSystemMessage = [](const std::string& line, int kind) {
        Services().Chat().AddSystemMessage(line.c_str(), kind);
    };
}

// What the movement and state rules read of a player: its grade, guild-war phase and vehicle model.
static void InstallPlayerFieldLinks() {
    EntityMovementHooks& movement = GetEntityMovementHooks();
    movement.playerGrade = [](NetEntityClass2& entity) {
        const auto* player = dynamic_cast<const CPlayer*>(&entity);
        return player ? static_cast<int32_t>(player->GetGrade()) : 0;
    };
    movement.guildWarPhase = [](NetEntityClass2& entity) {
        const auto* player = dynamic_cast<const CPlayer*>(&entity);
        return player ? player->GetGuildWarPhase() : 0;
    };
    GetNetEntityStateHooks().isRiding = [](const NetEntityClass2* entity) {
        const auto* player = dynamic_cast<const CPlayer*>(entity);
        return player && player->GetVehicleModel() != nullptr;
    };
}

// A mounted player's vehicle: an instance of the mount's model core that the actor cache preloaded
// (the mount's model id is its type word), with a projected shadow of its own.
static void InstallVehicleModelLinks() {
    GetPlayerHooks().createVehicleModel = [](int32_t modelId) -> HalixActorInst* {
        ActorCacheManager* cache = ActorCacheManager::GetInstance();
        ActorModelPort* port = ActorModelPort::Get();
        ActorCoreHolder* holder = cache ? cache->FindCoreHolder(static_cast<uint32_t>(modelId), 0) : nullptr;
        HalixActorCoreClass* core = holder ? holder->GetCore() : nullptr;
        return core && port ? port->CreateInstance(core, static_cast<uint32_t>(modelId), true) : nullptr;
    };
    GetPlayerHooks().destroyVehicleModel = [](HalixActorInst* vehicle) {
        if (ActorModelPort* port = ActorModelPort::Get(); port && vehicle) port->DestroyInstance(vehicle);
    };
}

void InstallEntityWiring() {
    InstallEntityRelocationLinks();
    InstallVehicleModelLinks();
    InstallEntityChatLines();
    InstallPlayerFieldLinks();
    // Made here so that the wiring check sees them from the start, not only once the first entity asks.
    GetEntityKindHooks();
    InstallActorCacheFade();
    InstallPlayerAnimationLinks();
    InstallSiegeWiring();
}

namespace {

int CursorKindNow() {
    CMouseCursor* cursor = CMouseCursor::GetInstance();
    return cursor ? cursor->GetKind() : CMouseCursor::kNoKind;
}

void SetCursorKindNow(int kind) {
    if (CMouseCursor* cursor = CMouseCursor::GetInstance()) cursor->SetCursorKind(kind);
}

}  // namespace

namespace {

bool LocalPlayerExists() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph && graph->GetLocalPlayer();
}

// The local player, the chosen server and the camera as the shell, the interface and the dispatcher
// ask for them.
void InstallLocalPlayerLinks() {
    // The game frame builds the window manager later; a display-mode change re-centres its windows then.
    GameClientManagerClass::Hooks().relayoutWindows = [](int, int) {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->RecentreFixedWindows();
    };
    WindowProcHooks().localPlayerExists = &LocalPlayerExists;
    WindowProcHooks().swingCamera = [] {
        if (HCamera* camera = HCamera::GetInstance()) camera->TurnBehindPlayer();
    };
    CUIWindowMgr::Hooks().localPlayerExists = &LocalPlayerExists;
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SetLocalPlayerCheck(&LocalPlayerExists);
    CUIMsgBoxMgrHooks& boxes = CUIMsgBoxMgr::Hooks();
    boxes.findPlayer = [](uint32_t playerId, HalixID2* key, std::string* name) {
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        auto* player = dynamic_cast<NetEntityClass2*>(graph ? graph->FindPlayerById(playerId) : nullptr);
        if (!player) return false;
        if (key) *key = player->GetID();
        const CPlayer* local = CPlayer::GetLocalPlayer();
        if (name) *name = local ? local->GetNameShownTo(player) : player->GetName();
        return true;
    };
    boxes.gateFrameWithKindOneServer = [] {
        const DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
        return g_LoginState.serverType == 1 && frames && frames->HasCurrentFrame() &&
               frames->GetFrameId() == DocFrameManagerClass::kGateFrame;
    };
    EditTextInputPoolClass::GetHooks().dispatchEditReturn = [](HWND window) {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->DispatchEditReturn(window);
    };
    // The camera's test mode and free camera poll keys as the window messages left them.
    HCamera::World().keyHeld = [](unsigned key) {
        return (win32::GetKeyState(static_cast<int>(key)) & 0x8000) != 0;
    };
    HCamera::World().toggleUiActive = [] {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->SetUIActive(!windows->IsUIActive());
    };
    HCamera::World().drawDebugLine = [](int y, const std::string& text) {
        if (FontClass* fonts = FontClass::GetInstance()) fonts->PutStringText(2, 200, y, 2, text.c_str());
    };
    HCamera::World().testModeMoved = [](SceneGraphEntity* followed, const D3DXVECTOR3& position) {
        auto* entity = dynamic_cast<NetEntityClass2*>(followed);
        if (!entity) return;
        entity->SetMoveTarget(position, 0, 1);
        const D3DXVECTOR3 drift = position - entity->GetServerPosition();
        if (entity->IsLocalPlayer() &&
            std::sqrt(drift.x * drift.x + drift.y * drift.y + drift.z * drift.z) > 1000.0f)
            entity->SendEntityReport(0x1207);
    };
}

}  // namespace

void InstallInterfaceWiring() {
    InstallLocalPlayerLinks();
    // The login screens' failed posts (login, code request, console-variable login) show the box.
    weblogin::SetWebErrorHook([](int result) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowWebError(result);
    });
    CUIWindowMgrHooks& windows = CUIWindowMgr::Hooks();
    windows.getCursorKind = &CursorKindNow;
    windows.setCursorKind = &SetCursorKindNow;
    // The baccarat room data, while its game channel is open, takes the left button to its window.
    windows.baccaratRunning = [] {
        const CUIBaccaratData* room = CUIBaccaratData::GetInstance();
        return room && room->IsInGameChannel();
    };
    CIconHooks& icons = CIconBase::Hooks();
    icons.setCursorKind = &SetCursorKindNow;
    // The cursor takes its own reference on the picture.
    icons.setCursorImage = [](const ResHandle& image) {
        CMouseCursor* cursor = CMouseCursor::GetInstance();
        HalixResourceManager* resources = HalixResourceManager::GetInstance();
        if (cursor && resources && !image.IsNull())
            cursor->SetCursorImage(resources->FindOrReloadResource(image));
    };
    // The hidden edit windows measure with the font object's GDI font, doubled in its half-size mode.
    EditTextInputPoolClass::Hooks& edits = EditTextInputPoolClass::GetHooks();
    edits.fontHandle = [] {
        const FontClass* fonts = FontClass::GetInstance();
        return fonts ? fonts->GetSmallGdiFont() : WPARAM{0};
    };
    edits.fontHalfSize = [] {
        const FontClass* fonts = FontClass::GetInstance();
        return fonts && fonts->IsDoubleSize();
    };
    // A channel (a server other than its group's own record) lets names carry an "@server" suffix.
    FontClass::SetChannelServerCheck([] { return g_LoginState.serverNumber != g_LoginState.groupNumber; });
}

namespace {

// The option window's NPC name switch: while it is on every NPC in range shows its info, not only the
// selected one.
void InstallNameDisplayLinks() {
    GetEntityKindHooks().nameDisplayFlag = [] {
        const CGameOptionStore* options = CGameOptionStore::GetInstance();
        return options && options->m_ShowFlags[1] != 0;
    };
}

// Window 78 draws what floats over an entity; the entities and the scene graph ask it as they render.
void DrawEntityInfoSprite(EntityObjectClass* entity) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    auto* info = windows ? dynamic_cast<CEntityInfoSpriteInWorldMgr*>(
                               windows->FindWindowById(CEntityInfoSpriteInWorldMgr::kWindowId))
                         : nullptr;
    if (info) info->DrawForEntity(entity, false);
}

bool GameOptionShowFlag(size_t flag) {
    const CGameOptionStore* options = CGameOptionStore::GetInstance();
    return !options || flag >= options->m_ShowFlags.size() || options->m_ShowFlags[flag] != 0;
}

// Names, guild tags and bars over the entities: window 78 is built by the window manager and asked by the
// entities' render operations; its name switches are the game options' display switches.
void InstallEntityInfoSpriteWiring() {
    static const uint16_t kSent[] = {0x1C16, 0x212A};
    MarkSentMessages("names over entities", kSent);
    CUIWindowMgr::RegisterWindowClass(
        "CEntityInfoSpriteInWorldMgr",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new CEntityInfoSpriteInWorldMgr(&manager);
        });
    SceneGraphClass::Hooks().drawInfoSprite = [](SceneGraphEntity* entity) {
        DrawEntityInfoSprite(dynamic_cast<EntityObjectClass*>(entity));
    };
    GetEntityKindHooks().drawInfoSprite = &DrawEntityInfoSprite;
    GetEntityKindHooks().showAllMonsterInfo = [] { return GameOptionShowFlag(3); };
    CEntityInfoSpriteInWorldMgr::Hooks().nameSwitch = [](int flag) {
        return flag >= 0 && GameOptionShowFlag(static_cast<size_t>(flag));
    };
}

// A window class the manager builds with its table rectangle.
template <typename Window>
void RegisterRectWindow(const char* className) {
    CUIWindowMgr::RegisterWindowClass(
        className, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) {
            return new Window(&manager, rect.x, rect.y, rect.width, rect.height);
        });
}

// The main menu bar (window 0) and the exit window it opens (window 40).
void InstallMenuBarWindows() {
    RegisterRectWindow<CMainMenuBar>("CMainMenuBar");
    RegisterRectWindow<CUIExitWindow>("CUIExitWindow");
}

// Saving the options saves the window layout of the character in play.
void InstallLayoutSaveLink() {
    CGameOptionStore::SetLayoutSaveHook([] {
        if (CMainInterface* ui = CMainInterface::GetInstance()) ui->SaveCurrentLayout();
    });
}

}  // namespace

namespace {

// The hub's chat slot while no chat window set exists (front-end screens, after the game interface).
ChatServices* g_pChatStandIn = nullptr;
ChatWindowServices* g_pChatWindowServices = nullptr;
// The set this wiring made: a set someone else made and owns is never freed here.
CChatWindows* g_pChatWindowSet = nullptr;

void DestroyChatWindowSet() {
    if (g_pChatWindowServices && Services().InstalledChat() == g_pChatWindowServices)
        Services().SetChat(g_pChatStandIn);
    delete g_pChatWindowServices;
    g_pChatWindowServices = nullptr;
    // The windows are the manager's: the set only lists them.
    if (CChatWindows* set = std::exchange(g_pChatWindowSet, nullptr)) {
        set->clear();
        delete set;
    }
}

}  // namespace

void InstallGmWindows() {
    RegisterRectWindow<CUIGMNoticeBox>("CUIGMNoticeBox");
    RegisterRectWindow<CUIGMBlackPoint>("CUIGMBlackPoint");
    RegisterRectWindow<CUIGMWebRequest>("CUIGMWebRequest");
}

void InstallHudWiring() {
    InstallEntityInfoSpriteWiring();
    InstallNameDisplayLinks();
    InstallLayoutSaveLink();
    RegisterRectWindow<CUIInfoBox>("CUIInfoBox");
    InstallMenuBarWindows();
    // The local player's panel and the target panel.
    RegisterRectWindow<CCharacterMiniStatus>("CCharacterMiniStatus");
    RegisterRectWindow<CTargetWindow>("CTargetWindow");
}

void InstallChatWindowClasses() {
    RegisterChatWindowClass(
        "CChatWindow", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) {
            return new CChatWindow(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    CUIWindowMgr::Hooks().relayoutChatWindow = [](CUIBase& window) {
        if (auto* chat = dynamic_cast<CChatWindow*>(&window)) chat->LayoutTabButtons();
    };
    EditTextInputPoolClass::Hooks& edits = EditTextInputPoolClass::GetHooks();
    edits.submitChatEditText = [](HWND editWindow) {
        CChatWindow* chat = CChatWindow::Find();
        const EditControlClass* input = chat ? chat->GetInputControl() : nullptr;
        if (GameDocFrameClass::GetInstance() && input && input->GetWindow() == editWindow)
            chat->SubmitEditText();
    };
    edits.chatHistory = [](bool previous) {
        if (CChatWindow* chat = CChatWindow::Find()) previous ? chat->HistoryPrev() : chat->HistoryNext();
    };
    edits.ownerKeyHandler = [](EditTextInputClass* input, bool activateKey) {
        const auto* edit = dynamic_cast<EditControlClass*>(input);
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        if (!edit || edit->GetOwnerWindowId() < 0 || !windows) return false;
        auto* owner = dynamic_cast<CUIChatBaseWindow*>(windows->FindWindowById(edit->GetOwnerWindowId()));
        // The room chats of the mini-games are not windows of the window manager.
        if (!owner) owner = CUIRoomChat::FindByInput(edit);
        if (!owner) return false;
        return activateKey ? owner->OnBackslashKey() : owner->OnSpaceKey();
    };
}

void InstallGameKeyboardPartner() {
    static GameKeyboardPartner partner;
    CKeyboardGamePartner::Set(&partner);
}

void InstallChatWiring() {
    CUIWindowMgrHooks& windows = CUIWindowMgr::Hooks();
    windows.createChatWindows = [](CUIWindowMgr&) {
        DestroyChatWindowSet();
        auto* set = new CChatWindows;
        g_pChatWindowSet = set;
        g_pChatWindowServices = new ChatWindowServices(*set);
        g_pChatStandIn = Services().InstalledChat();
        Services().SetChat(g_pChatWindowServices);
    };
    windows.destroying = [](CUIWindowMgr&) { DestroyChatWindowSet(); };
}

void RegisterChatWindowClass(const std::string& className, CUIWindowMgr::WindowFactory factory) {
    CUIWindowMgr::RegisterWindowClass(
        className, [factory = std::move(factory)](CUIWindowMgr& manager, int32_t id,
                                                  const CUIWindowMgr::WindowRect& rect, uint32_t flags) {
            CUIBase* window = factory(manager, id, rect, flags);
            if (auto* chat = dynamic_cast<CUIChatBaseWindow*>(window))
                if (CChatWindows* set = CChatWindows::GetInstance()) set->Register(chat);
            return window;
        });
}

namespace {

using WindowMgrStep = std::function<void(CUIWindowMgr&)>;

// The window manager's creation and deletion steps of the slash-command processor, run around what the
// chat wiring put in the same hooks (its own step first on creation, last on deletion). A second install
// finds its own step in place and keeps what that one wraps.
struct SlashProcessorCreated {
    WindowMgrStep chat;
    void operator()(CUIWindowMgr& manager) const {
        if (chat) chat(manager);
        if (!CSlashCommandMgr::GetInstance()) new CSlashCommandMgr(&manager);
    }
};

struct SlashProcessorDestroying {
    WindowMgrStep chat;
    void operator()(CUIWindowMgr& manager) const {
        delete CSlashCommandMgr::GetInstance();
        if (chat) chat(manager);
    }
};

template <class Step>
void WrapWindowMgrHook(Hook<WindowMgrStep>& hook) {
    const WindowMgrStep& current = hook;
    if (current.target<Step>()) return;
    hook = Step{current};
}

// A channel window joins the chat window set as the manager builds it, in table order.
template <class Window>
void RegisterChannelWindow(const char* className) {
    RegisterChatWindowClass(
        className, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

}  // namespace

void InstallSlashWiring() {
    CUIWindowMgrHooks& hooks = CUIWindowMgr::Hooks();
    WrapWindowMgrHook<SlashProcessorCreated>(hooks.created);
    WrapWindowMgrHook<SlashProcessorDestroying>(hooks.destroying);
    hooks.placeSystemChatWindow = [](CUIBase& window) {
        if (auto* system = dynamic_cast<CSystemChatWindow*>(&window)) system->SetPlacement(system->IsFree());
    };
    RegisterChannelWindow<CSystemChatWindow>("CSystemChatWindow");
    RegisterChannelWindow<CPartyChatWindow>("CPartyChatWindow");
    RegisterChannelWindow<CGuildChatWindow>("CGuildChatWindow");
    RegisterChannelWindow<CAllianceChatWindow>("CAllianceChatWindow");
    RegisterChannelWindow<CRankChatWindow>("CRankChatWindow");
}

void InstallGameWindowWiring() {
    InstallHudWiring();
    InstallGmWindows();
    InstallChatWindowClasses();
    InstallChatWiring();
    InstallSlashWiring();
    InstallSkillUseWiring();
    InstallSkillLearnWiring();
    InstallQuickSlotWiring();
    InstallItemTooltipWiring();
    InstallRespawnWiring();
    InstallWarpWiring();
    InstallNpcMenuWiring();
    InstallItemExplainWiring();
    InstallSkillWindows();
    InstallSkillAutomationWiring();
    InstallNpcShopWindows();
    // The message boxes' kinds and what their answers send.
    InstallMsgBoxAnswers();
    InstallCharacterWindowWiring();
    InstallOptionWindowWiring();
    InstallSmallWindowWiring();
    InstallMapWiring();
    InstallAutoPlayWiring();
    InstallGuildWiring();
    InstallInventoryWindows();
    InstallEntityExtrasWiring();
    InstallTradeWiring();
    InstallExchangeWiring();
    InstallItemMallWiring();
    InstallCompositionWindowWiring();
    InstallCraftServiceWiring();
    InstallProductionWiring();
    InstallPointResetWiring();
    InstallBankWiring();
    InstallPlayerStoreWiring();
    InstallEnchantWiring();
    InstallNpcStyleWiring();
    InstallPetWiring();
    InstallBasicActionWiring();
    InstallPlayerMenuWiring();
    InstallQuestWiring();
    InstallTutorialWiring();
    InstallRestartWiring();
    InstallDisplayCommandWiring();
    InstallPartyWiring();
    InstallFriendWiring();
    InstallCardGameWiring();
    InstallBaccaratWiring();
    InstallFishingWiring();
    InstallAreaWarWiring();
    InstallPvPWiring();
    InstallZoneMusicWiring();
}

void InstallMessageReaders() {
    RegisterEntityAppearanceMessages();
    RegisterEntityMovementMessages();
    RegisterMapLoginMessages();
    RegisterGateMessages();
    RegisterChatMessages();
    RegisterOperatorMessages();
    RegisterSkillUseMessages();
    RegisterItemMessages();
    // The inventory window's own answers: the guild money transfer.
    RegisterInventoryMessages();
    RegisterSkillLearnMessages();
    RegisterSkillRecordMessages();
    RegisterCharacterStatusMessages();
    RegisterTeleportMessages();
    RegisterNpcMenuMessages();
    RegisterTradeMessages();
    RegisterExchangeMessages();
    RegisterItemMallMessages();
    RegisterCompositionMessages();
    RegisterCraftServiceWindowMessages();
    RegisterResetWindowMessages();
    RegisterMoneyExchangeMessages();
    RegisterAutoQuestionMessages();
    RegisterQuestMessages();
    RegisterPartyMessages();
    RegisterBankMessages();
    RegisterGuildWareHouseMessages();
    RegisterPlayerStoreMessages();
    RegisterTradeSearchMessages();
    RegisterConsignmentMessages();
    RegisterEnchantMessages();
    RegisterLevelDownMessages();
    RegisterEnchantPointMessages();
    RegisterExplainWindowMessages();
    RegisterProductionWindowMessages();
    RegisterBankPinMessages();
    RegisterGuildFoundMessages();
    RegisterGuildMessages();
    RegisterGuildSkillMessages();
    RegisterTicketMessages();
    RegisterStyleShopMessages();
    RegisterPetStyleMessages();
    RegisterItemPetMessages();
    RegisterDemeritMessages();
    RegisterAutoCheckMessages();
    RegisterMagicBoxMessages();
    RegisterCharacterNoticeMessages();
    RegisterMiniGameMessages();
    RegisterWorldMapMemoMessages();
    RegisterSiegeCastleMessages();
    RegisterAreaOccupyMessages();
    RegisterPvPRecordMessages();
    RegisterSocialMotionMessages();
}

void RemoveWiring() {
    // The window manager goes after its hooks, so its "destroying" never runs: the chat set that lists
    // its windows goes now, before they do.
    DestroyChatWindowSet();
    SceneGraphClass::Hooks() = SceneGraphHooks{};
    // A window manager made after the client has gone must not build the game's chat windows over
    // whatever chat the hub holds then.
    CUIWindowMgr::Hooks() = CUIWindowMgrHooks{};
    // Nor the game's windows, nor answer its questions with the gone client's actions.
    CUIWindowMgr::ClearWindowClasses();
    CUIMsgBox::ClearKindAnswers();
    RemoveSoundSystemHook();
}
