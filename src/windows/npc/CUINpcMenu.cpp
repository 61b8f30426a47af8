/*
 * Builds the NPC conversation menu in one list box, while two parallel vectors record the function
 * code and entry number of each selectable row. OpenNpcMenuFromWorld is the way in from the world:
 * type 8 NPCs first send a check request, and Unflat_1A1F opens the menu once a reply with result
 * 0 arrives; other types open directly. OpenForNpc clears the old content and fills the rows
 * before it opens the window. A release on the list box runs the chosen entry, and Update takes
 * the menu down when the player or NPC is gone or too far away. Quest, war and PIN state come in
 * through one shared set of hooks.
 */
#include "windows/npc/CUINpcMenu.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/FormatText.h"
#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "net/CDisposer.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindows.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kTargetWindow = 20;
constexpr int32_t kWorldMapWindow = 13;
constexpr int32_t kBlockingWindow = 320;
constexpr int32_t kBlockedText = 6525;
constexpr int32_t kLevelRangeText = 1500298;
constexpr int32_t kQuestNameSuffixText = 600026;
// Tested as a bit, not as a range, so it also matches larger types: 1281 is 0x501 and 2306 is
// 0x902, and both contain 0x100.
constexpr uint32_t kMerchantBit = 0x100;
// NPCs of this menu type need the server's answer before their menu opens, because the reply
// carries the level range.
constexpr int32_t kEntryCheckType = 8;
constexpr uint32_t kEntryCheckFeature = 42;
constexpr int32_t kQuestCode = 9;
constexpr int32_t kQuestNameCode = 62;
// Compared with the upper 16 bits of an entity's type word, so an NPC type word has the form
// 0x0005xxxx and a player's 0x0003xxxx.
constexpr uint32_t kNpcKind = 5;
constexpr uint32_t kPlayerKind = 3;
// A range of exactly 30 to 99 prints no level line in the greeting; any other pair does.
constexpr int32_t kOpenLevelMin = 30;
constexpr int32_t kOpenLevelMax = 99;
constexpr uint16_t kPinStateRequest = 0x1D18;

bool NpcMenuFeature(uint32_t n) {
    return CFeatureSwitch::Instance().IsEnabled(n);
}

// Turns a missing text into an empty string, so callers can append the result to a std::string,
// where a null pointer would be undefined behaviour.
const char* NpcMenuText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void NpcMenuChat(int32_t textId, int kind) {
    Services().Chat().AddSystemMessage(NpcMenuText(textId), kind);
}

// Null when there is no scene or no local player yet; callers have to test it.
NetEntityClass2* NpcMenuLocalPlayer() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->GetLocalPlayer()) : nullptr;
}

// A null key is answered with null without searching the scene, so callers need one test for no
// NPC, no scene and NPC not found.
NetEntityClass2* NpcMenuFindEntity(const HalixID2& key) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph && !key.IsNull() ? dynamic_cast<NetEntityClass2*>(graph->FindEntity(key)) : nullptr;
}

// Also null when the type has a script of another class, since the cast fails then.
const NpcScript* NpcMenuScript(uint32_t typeWord) {
    return dynamic_cast<const NpcScript*>(EntityTemplateDb::FindScript(typeWord));
}

// Height counts too, so an NPC far above or below the player can be out of range even when it is
// close on the map.
float NpcMenuDistance(const NetEntityClass2& a, const NetEntityClass2& b) {
    const D3DXVECTOR3& p = a.GetPosition();
    const D3DXVECTOR3& q = b.GetPosition();
    const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The runtime's generator, seeded as the runtime seeds it.
int32_t NpcMenuRuntimeRandom() {
    // The state lasts for the whole run and is shared by every greeting. From seed 1 the first
    // step gives 2745024, and shifted right by 16 that is 41, which AddGreeting reduces to text 2.
    // The multiplication is meant to wrap, which is well defined for unsigned values.
    static uint32_t state = 1;
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

// Callers append a path that begins with a backslash. Without a texture manager the module's own
// folder is used.
std::string NpcMenuProgramFolder() {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
}

#pragma pack(push, 1)
// Body of the entry check request: 8 bytes, type before serial, the same order in which the reply
// returns them. Packing keeps the layout fixed, because the struct is sent as raw bytes.
struct NpcKeyBody {
    uint32_t type;
    uint32_t serial;
};
#pragma pack(pop)

}  // namespace

// One object for the whole program, created on the first call. It is returned by reference, so a
// hook installed here is seen by every later caller.
CUINpcMenuHooks& CUINpcMenu::Hooks() {
    static CUINpcMenuHooks hooks;
    return hooks;
}

CUINpcMenu* CUINpcMenu::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUINpcMenu*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// An installed send hook replaces the dispatcher completely. The dispatcher is not given the size,
// so the body must already have the layout that belongs to the message id. With no dispatcher the
// result is 1, which callers read as not sent.
int CUINpcMenu::Send(uint16_t id, const void* body, size_t size) {
    CUINpcMenuHooks& hooks = Hooks();
    if (hooks.send) return hooks.send(id, body, size);
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer ? disposer->SendProtocol(id, body) : 1;
}

CUINpcMenu::CUINpcMenu(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    LoadWindowLayout(*this, "NpcTalk.ui");
    // The other methods address the title, close button and list box by index 0, 1 and 2. A layout
    // with another number of controls therefore marks the window as not openable, and CanOpen then
    // refuses it.
    if (GetControlCount() != kControlCount) {
        m_Openable = 0;
        return;
    }
    if (CUIControlListBox* box = GetListBox()) {
        box->SetFont(7);
        box->SetRowGap(5);
    }
    ArrangeControls();
}

CUINpcMenu::~CUINpcMenu() = default;

// Null when control 2 is absent or is not a list box, which is why the callers test the result.
CUIControlListBox* CUINpcMenu::GetListBox() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(kListBox));
}

// Empties the key, the rows and both vectors together, since a row left without its code would
// break the row-to-code match. The level range is left alone; Hide resets it.
void CUINpcMenu::ClearMenu() {
    m_NpcKey.Reset();
    if (CUIControlListBox* box = GetListBox()) {
        box->Clear();
        box->SetSelectedIndex(-1);
    }
    m_Codes.clear();
    m_EntryOfRow.clear();
}

void CUINpcMenu::AddRowsOfEntry(int32_t code, int rows) {
    // Entries of one code are numbered in row order; every row of an entry carries its number.
    int32_t entry = 0;
    // Entry numbers of one code rise along the vector, so the last match holds the highest. If
    // code 9 already has entries 0, 0, 1, the new rows get 2; a code not yet present starts at 0.
    for (size_t i = 0; i < m_Codes.size(); ++i)
        if (m_Codes[i] == code) entry = m_EntryOfRow[i] + 1;
    for (int i = 0; i < rows; ++i) {
        m_Codes.push_back(code);
        m_EntryOfRow.push_back(entry);
    }
}

// Long text can wrap into several rows, and each of them gets the code, so a click on any of them
// means the same entry. Selectable rows should be added through here or followed by
// AddRowsOfEntry, otherwise later rows shift against their codes.
int CUINpcMenu::AddMenuEntry(int32_t code, const char* text) {
    CUIControlListBox* box = GetListBox();
    if (!box) return 0;
    const int rows = box->AddText(text ? text : "", kEntryColour, 1);
    AddRowsOfEntry(code, rows);
    return rows;
}

// Returns true when a file was found, even if the resulting text is empty; false means there was
// nothing to load. Text ends at the first zero byte in both branches.
bool CUINpcMenu::LoadNpcScriptText(const std::string& path, std::string& text) {
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    // A loose file in the translation folder takes precedence over the packed one, but just when
    // TRANSMODE is non-zero. Its name is the last part of the path with the backslash kept, so a
    // path ending in \a.txt is looked up as \a.txt under that folder's NpcScript directory.
    const char* transDir = features.GetInt("TRANSMODE") != 0 ? features.GetString("TRANSMODEDIR") : nullptr;
    const size_t slash = path.rfind('\\');
    if (transDir && slash != std::string::npos) {
        const std::string loose =
            std::string(transDir) + "\\bitmaps\\interface4\\NpcScript" + path.substr(slash);
        if (FILE* file = std::fopen(win32::HostPath(loose).c_str(), "rb")) {
            char buffer[kMaxGreetingBytes + 1] = {};
            // A longer loose file is cut to its first 2047 bytes, while the packed branch below
            // treats an oversized file as empty text.
            const size_t got = std::fread(buffer, 1, kMaxGreetingBytes, file);
            std::fclose(file);
            text.assign(buffer, strnlen(buffer, got));
            const std::string line = "[TRANSMODE] Open File [" + path.substr(slash + 1) + "]";
            Services().Chat().AddSystemMessage(line.c_str(), 12);
            return true;
        }
    }
    EngineMemoryFile file;
    if (!file.Load(path)) return false;
    const int size = file.GetSize();
    const auto* data = reinterpret_cast<const char*>(file.GetData());
    if (size > 0 && static_cast<size_t>(size) <= kMaxGreetingBytes && data)
        text.assign(data, strnlen(data, static_cast<size_t>(size)));
    else
        text.clear();
    file.Close();
    return true;
}

void CUINpcMenu::AddGreeting(CUIControlListBox& box, const NpcScript& script) {
    CUINpcMenuHooks& hooks = Hooks();
    int32_t r = hooks.random ? hooks.random() : NpcMenuRuntimeRandom();
    // The hook may return a negative number, and the C++ remainder keeps its sign. Adding 3 and
    // reducing again brings it into 0 to 2: -1 gives -1, then 2.
    r = ((r % 3) + 3) % 3;
    const std::string& name = script.m_Texts239[static_cast<size_t>(r)];
    // Names of four characters or fewer count as no greeting, and the menu then starts directly
    // with its entries.
    if (name.size() <= 4) return;
    std::string text;
    if (!LoadNpcScriptText(NpcMenuProgramFolder() + "\\bitmaps\\interface4\\NpcScript\\" + name, text))
        return;
    // Greeting rows are added as not selectable, so they get no code and do not count when rows
    // are matched with codes.
    box.AddText(text.c_str(), kGreetingColour, 0);
    box.AddText("\n", kGreetingColour, 0);
}

void CUINpcMenu::OpenForNpc(const HalixID2& npc, int32_t minLevel, int32_t maxLevel) {
    // Anything but an NPC leaves the current menu untouched. Past this test the old content is
    // gone, and a missing entity, script or list box ends the call with an empty menu and no
    // window opened.
    if ((npc.m_Type >> 16) != kNpcKind) return;
    ClearMenu();
    NetEntityClass2* entity = NpcMenuFindEntity(npc);
    if (!entity) return;
    const NpcScript* script = NpcMenuScript(npc.m_Type);
    if (!script) return;
    CUIControlListBox* box = GetListBox();
    if (!box) return;
    AddGreeting(*box, *script);
    const int32_t type = script->GetFunctionCode();
    // Just this type stores the level range; for the others the two arguments have no effect.
    if (type == kEntryCheckType && NpcMenuFeature(kEntryCheckFeature)) {
        box->AddText("\n", kGreetingColour, 0);
        m_MinLevel = minLevel;
        m_MaxLevel = maxLevel;
        if (minLevel != kOpenLevelMin || maxLevel != kOpenLevelMax) {
            // Zero-filled, so the line added below is empty, not random memory, when the text
            // table is absent.
            char line[512] = {};
            if (g_pTextTable)
                g_pTextTable->FormatText(kLevelRangeText, line, sizeof line, "%d, %d", minLevel, maxLevel);
            box->AddText(line, kLevelColour, 0);
            box->AddText("\n", kGreetingColour, 0);
        }
    }
    // ClearMenu reset the key, so it has to be stored again before RunWarEntranceRule passes it on
    // to the service window.
    m_NpcKey = npc;
    NetEntityClass2* player = NpcMenuLocalPlayer();
    AddEntriesForType(type, player);
    // Type 16 has no entry of its own in AddEntriesForType. With feature 94 the rule either opens
    // window 195 or prints a refusal, and the menu window itself is not opened; without the
    // feature the menu opens with its greeting.
    if (type == 16 && NpcMenuFeature(94)) {
        RunWarEntranceRule(player);
        return;
    }
    CUINpcMenuHooks& hooks = Hooks();
    auto* npcEntity = dynamic_cast<CNpc*>(entity);
    // The hook puts its rows into the box itself and reports how many each quest took. A result of
    // {2, 1} yields codes 9, 9, 9 with entry numbers 0, 0, 1.
    if (npcEntity && npcEntity->HasQuestMenu() && hooks.addQuestRows) {
        // Each quest's rows carry its code, so a wrapped quest row still runs its own quest.
        for (int rows : hooks.addQuestRows(npc.m_Type, *box))
            if (rows > 0) AddRowsOfEntry(kQuestCode, rows);
        // Rows and codes must stay one to one: a count that disagrees with the rows added is corrected.
        const size_t selectable = static_cast<size_t>(box->CountSelectableAbove(box->GetRowCount()));
        if (m_Codes.size() != selectable) {
            ClientLogOnce("npcmenu.quest-rows", "npc menu: quest rows (%zu) and their codes (%zu) disagree",
                          selectable, m_Codes.size());
            // Surplus codes are dropped from the end, and both vectors are cut to the same length
            // because they are indexed by the same row.
            if (m_Codes.size() > selectable) {
                m_Codes.resize(selectable);
                m_EntryOfRow.resize(selectable);
            } else {
                // The missing codes become one further quest entry: with 5 selectable rows and 3
                // codes, the last two rows share a single new entry number.
                AddRowsOfEntry(kQuestCode, static_cast<int>(selectable - m_Codes.size()));
            }
        }
    }
    // Each name becomes its own entry of code 62, numbered from 0 in list order, so the number
    // identifies the name even if an earlier one wraps.
    if (NpcMenuFeature(69) && hooks.questNames) {
        for (const std::string& name : hooks.questNames(npc.m_Type)) {
            const std::string text = name + NpcMenuText(kQuestNameSuffixText);
            AddMenuEntry(kQuestNameCode, text.c_str());
        }
    }
    // The NPC becomes the player's target before window 20 is opened, so the target is already set
    // at that point.
    if (player) CPlayerTarget(player->GetBioticTarget()).SetTarget(entity);
    if (m_pWindows) {
        m_pWindows->OpenWindowById(kTargetWindow, 0);
        m_pWindows->OpenWindowById(kWindowId, 0);
    }
    Services().Sound().PlayInterfaceSound("openwindow.wav");
    box->SetRect(box->m_X, box->m_Y, box->m_Width, box->m_Height);
    // The world map window just has to exist here; it need not be open.
    if (m_pWindows && m_pWindows->FindWindowById(kWorldMapWindow) && hooks.clearMapMarker)
        hooks.clearMapMarker(npc.m_Type);
}

// Adds at most one entry per matching step, and none unless the player's type word contains
// raceBit, feature 37 is on and the step hook is installed. For menu type 513 the bit is 0x100:
// step 0 offers code 26, step 4 offers code 27, and any other step, including -1 for no quest,
// offers nothing.
void CUINpcMenu::AddClassChangeEntries(NetEntityClass2* player, uint32_t raceBit, int32_t stepA,
                                       int32_t codeA, int32_t textA, int32_t stepB, int32_t codeB,
                                       int32_t textB) {
    if (!player || (player->GetID().m_Type >> 16) != kPlayerKind || !(player->GetID().m_Type & raceBit))
        return;
    if (!NpcMenuFeature(37) || !Hooks().classChangeStep) return;
    const int32_t step = Hooks().classChangeStep();
    if (step == stepA) AddMenuEntry(codeA, NpcMenuText(textA));
    if (step == stepB) AddMenuEntry(codeB, NpcMenuText(textB));
}

// The order of the add calls is the order of the rows. A type with no case and no merchant bit
// adds nothing, which leaves just the greeting.
void CUINpcMenu::AddEntriesForType(int32_t type, NetEntityClass2* player) {
    auto fs = [](uint32_t n) { return NpcMenuFeature(n); };
    auto add = [this](int32_t code, int32_t textId) { AddMenuEntry(code, NpcMenuText(textId)); };
    // This runs before the switch, so a type can collect entries from both: 1281 gets code 2 here
    // and code 17 below.
    if (type & kMerchantBit) {
        if (type == 267) {
            // Types 257 to 260 lose the plain code 2 entry when feature 27 is on and get 48
            // instead, preceded by 47 with feature 162. With feature 27 off they fall through to
            // the ordinary entry.
            if (fs(102)) add(2, 140001);
        } else if (type >= 257 && type <= 260 && fs(27)) {
            if (fs(162)) add(47, 140019);
            add(48, 140020);
        } else {
            add(2, 140001);
        }
    }
    switch (type) {
        case 1025:
            add(14, 140002);
            if (fs(36)) add(53, 140022);
            break;
        case 1026:
            add(15, 140003);
            if (fs(36)) add(54, 140023);
            break;
        case 1029:
            add(16, 140004);
            break;
        case 1281:
            add(17, 140005);
            break;
        case 1:
            add(18, 140007);
            if (fs(140)) add(76, 70399);
            break;
        case 1027:
            add(19, 140008);
            break;
        case 1028:
            add(38, 140008);
            if (fs(36)) add(55, 140024);
            break;
        case 1030:
            add(20, 140009);
            break;
        case 513:
            AddClassChangeEntries(player, 0x100, 0, 26, 6103, 4, 27, 6104);
            break;
        case 516:
            AddClassChangeEntries(player, 0x200, 1, 28, 6109, 5, 29, 6110);
            break;
        case 519:
            AddClassChangeEntries(player, 0x400, 2, 30, 6115, 6, 31, 6116);
            break;
        case 522:
            AddClassChangeEntries(player, 0x800, 3, 32, 6122, 7, 33, 6123);
            break;
        case 4:
            add(34, 6124);
            break;
        case 2306:
            add(35, 6125);
            break;
        case 5:
            add(36, 404);
            break;
        case 6:
            add(37, 140013);
            break;
        case 1031:
            add(39, 140004);
            break;
        case 1038:
            if (fs(130)) add(75, 621);
            if (fs(178)) add(105, 627);
            break;
        case 24:
            if (fs(148)) add(78, 4315);
            break;
        case 263:
            if (fs(46)) add(49, 5063);
            break;
        case 1032:
            if (fs(5)) add(40, fs(76) ? 2818 : 140008);
            break;
        case 1033:
            if (fs(6)) add(41, 140015);
            break;
        case 1034:
            add(42, 140016);
            break;
        case 1035:
            if (fs(9)) add(43, 1400014);
            break;
        case 7:
            add(46, 140017);
            if (fs(140)) {
                add(76, 70399);
                // Building this menu already asks for the PIN state, ahead of any click. The hook
                // is told just when the request went out, so its state is not marked as pending
                // for a reply that cannot come. Type 1 offers the same code 76 without asking
                // here.
                const uint8_t body = 0;
                if (Send(kPinStateRequest, &body, sizeof body) == 0 && Hooks().pinStateRequested)
                    Hooks().pinStateRequested();
            }
            break;
        case 267:
            // Type 267 also has the merchant bit, so with feature 102 the code 2 entry stands
            // above these.
            if (fs(94)) {
                add(66, 70300);
                add(69, 70372);
                if (fs(123)) add(71, 70389);
            } else {
                add(45, 140018);
            }
            break;
        case 19:
            if (fs(122)) add(70, 70376);
            break;
        case 8:
            if (fs(42)) add(50, 1800001);
            if (fs(146)) add(104, 3700);
            break;
        case 9:
            if (fs(42)) add(51, 1800002);
            break;
        case 10:
            if (fs(55)) add(56, 1900100);
            break;
        case 11:
            if (fs(55)) add(57, 1900101);
            break;
        case 1036:
            if (fs(43)) {
                add(52, 140021);
                if (fs(44)) add(61, 1901101);
            }
            break;
        case 12:
            if (fs(53)) add(58, 1900200);
            add(117, 6539);
            break;
        case 13:
            if (fs(53)) add(59, 1900201);
            break;
        case 14: {
            // A null player gives a null cast, and the entry then uses text 1900040, as it does
            // when no timed stay is left.
            const auto* local = dynamic_cast<CPlayer*>(player);
            add(60, local && local->GetTimedStaySeconds() > 0 ? 1900047 : 1900040);
            break;
        }
        case 1037:
            add(63, 1901102);
            break;
        case 15:
            add(64, 1901103);
            break;
        case 18:
            if (fs(128))
                add(65, 1905299);
            else
                add(64, 1901103);
            break;
        case 17:
            if (fs(103)) add(68, 1901115);
            break;
        case 20:
            if (fs(131)) {
                add(72, 601001);
                add(73, 601002);
            }
            break;
        case 21:
            if (fs(131)) add(74, 601003);
            break;
        case 22:
            if (fs(153)) add(77, 601004);
            break;
        case 27:
            if (fs(109)) add(106, 7680);
            break;
        case 28:
            if (fs(109)) add(107, 7682);
            break;
        case 25:
            if (fs(155)) add(79, 601005);
            break;
        case 26:
            if (fs(155)) add(80, 601006);
            break;
        case 29:
            if (fs(180)) add(108, 11500);
            break;
        case 30:
            if (fs(180)) add(109, 11503);
            break;
        case 31:
            if (fs(180)) add(110, 11501);
            break;
        case 32:
            if (fs(180)) add(111, 11503);
            break;
        case 33:
            if (fs(180)) add(112, 11502);
            break;
        case 34:
            if (fs(180)) add(113, 11503);
            break;
        case 1039:
            add(81, 6413);
            add(82, 6414);
            add(83, 6415);
            add(84, 6416);
            break;
        case 1040:
            add(85, 6417);
            add(86, 6418);
            add(87, 6419);
            if (fs(187)) {
                add(88, 6420);
                add(89, 6421);
            }
            break;
        case 1041:
            add(93, 6424);
            break;
        case 1042:
            add(94, 6425);
            break;
        case 1043:
            add(95, 6426);
            break;
        case 1044:
            add(96, 6427);
            break;
        case 1045:
            add(97, 6428);
            break;
        case 1046:
            add(103, 6429);
            break;
        case 1047:
            add(114, 11504);
            break;
        case 1048:
            add(115, 11505);
            break;
        case 1049:
            add(116, 11506);
            break;
        case 1050:
            add(118, 11507);
            break;
        default:
            break;
    }
}

// The tests form a ladder: the first one that fails prints its message and ends the rule, so the
// player sees a single reason. True is returned when window 195 was requested.
bool CUINpcMenu::RunWarEntranceRule(NetEntityClass2* player) {
    const auto* local = dynamic_cast<CPlayer*>(player);
    const CUIWindowMgr* windows = m_pWindows;
    // A missing player or missing stats count as level 0, which feature 126 refuses. With that
    // feature, level 29 is turned away and level 30 goes on.
    const int32_t level = player && player->GetStats() ? player->GetStats()->m_Level : 0;
    if (NpcMenuFeature(126) && level < 30) {
        NpcMenuChat(70388, 6);
    } else if (windows && windows->FindWindowById(182) && Hooks().occupyWarState &&
               Hooks().occupyWarState() != 2 && Hooks().occupyWarState() != 3) {
        NpcMenuChat(70318, 6);
    } else if (!local || local->GetGuildName().empty()) {
        NpcMenuChat(70299, 6);
    } else if (!Hooks().guildWarEntryValue || Hooks().guildWarEntryValue() == 0) {
        NpcMenuChat(70305, 6);
    } else if (m_pWindows) {
        // Closed first so that the window is opened afresh with the new NPC key; the reopen
        // argument below can therefore stay false.
        m_pWindows->CloseWindowById(195);
        OpenNpcServiceWindow(*m_pWindows, 195, m_NpcKey, 0, false, false);
        return true;
    }
    return false;
}

bool CUINpcMenu::OnLButtonDown() {
    return PressFirstControl(kTitle, m_DragX, m_DragY) >= 0;
}

// A release taken by any control counts as handled, including the title bar, which has no action
// of its own here.
bool CUINpcMenu::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released >= 0) {
        if (released == kCloseButton) {
            Services().Sound().PlayInterfaceSound("click.wav");
            Close();
        } else if (released == kListBox) {
            Services().Sound().PlayInterfaceSound("openwindow.wav");
            ExecuteNpcFunction();
        }
        return true;
    }
    return false;
}

bool CUINpcMenu::OnMouseMove() {
    CUIControlBase* title = GetControl(kTitle);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // While the title is held, the window follows the mouse at the stored grab offset: a mouse at
    // 210 with an offset of 10 asks for x 200. Moving comes before the hover pass, so the controls
    // are tested at their new places.
    if (title && title->m_Pressed && input)
        SetPosition(input->GetMouseX() - m_DragX, input->GetMouseY() - m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUINpcMenu::OnMouseWheel(int delta) {
    CUIControlListBox* box = GetListBox();
    return box ? box->OnMouseWheel(delta) : false;
}

// Runs its check just while the window is visible. A distance of exactly 1000 still counts as in
// range.
void CUINpcMenu::Update(float) {
    if (!IsVisible()) return;
    NetEntityClass2* npc = NpcMenuFindEntity(m_NpcKey);
    NetEntityClass2* player = NpcMenuLocalPlayer();
    if (npc && player && NpcMenuDistance(*npc, *player) <= kRange) return;
    if (m_pWindows)
        m_pWindows->RequestCloseWindow(kWindowId);
    else
        Hide();
    ClearMenu();
}

void CUINpcMenu::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUINpcMenu::Show() {
    m_Visible = 1;
}

// Clears the level range but keeps the key and rows; those stay until the next ClearMenu.
void CUINpcMenu::Hide() {
    m_Visible = 0;
    m_MinLevel = 0;
    m_MaxLevel = 0;
}

// The position is fitted to the screen before it is stored, so a drag past the edge does not end
// up in m_X or m_Y. The controls are arranged last because they follow the window.
void CUINpcMenu::SetPosition(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void CUINpcMenu::Close() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

// An NPC that is the target of an active sub-quest gets no menu. The paths that open directly pass
// 0, 0 as levels, since the range matters for type 8 alone.
void OpenNpcMenuFromWorld(const HalixID2& npc) {
    CUINpcMenuHooks& hooks = CUINpcMenu::Hooks();
    if (hooks.isQuestTarget && hooks.isQuestTarget(npc)) return;
    CUINpcMenu* menu = CUINpcMenu::Find();
    const NpcScript* script = NpcMenuScript(npc.m_Type);
    // OpenForNpc looks the script up as well, so this call opens no window; for an NPC key it
    // still empties the previous menu.
    if (!script) {
        if (menu) menu->OpenForNpc(npc, 0, 0);
        return;
    }
    if (script->GetFunctionCode() != kEntryCheckType) {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        // The refusal while window 320 is open applies to the direct path; type 8 goes on to its
        // request without this test.
        if (windows && windows->IsWindowOpen(kBlockingWindow)) {
            NpcMenuChat(kBlockedText, 6);
            return;
        }
        if (menu) menu->OpenForNpc(npc, 0, 0);
        return;
    }
    // With feature 42 off, a type 8 NPC does not react to the click at all.
    if (!NpcMenuFeature(kEntryCheckFeature)) return;
    const NpcKeyBody body{npc.m_Type, npc.m_ID};
    CUINpcMenu::Send(CUINpcMenu::kEntryCheckRequest, &body, sizeof body);
}

namespace {

// Reads a fixed 17-byte reply: result at 0, type at 1, serial at 5, lowest level at 9 and highest
// at 13. Each outcome returns 0, also a short or refused one.
int Unflat_1A1F(CPacketReader* reader) {
    size_t received = 0;
    const std::vector<uint8_t> body = ReadSocialBlock(reader, 17, &received);
    if (received < 17) {
        ClientLogOnce("npcmenu.1a1f", "npc menu: entry check reply cut short (%zu of 17 bytes); ignored",
                      received);
        return 0;
    }
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t serial = r.U32();
    const int32_t minLevel = r.I32();
    const int32_t maxLevel = r.I32();
    // A non-zero result is a refusal code; it is printed as a server notice and no menu opens.
    if (result != 0) {
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->PrintServerNotice(result);
        return 0;
    }
    if (CUINpcMenu* menu = CUINpcMenu::Find()) menu->OpenForNpc(HalixID2(type, serial), minLevel, maxLevel);
    return 0;
}

}  // namespace

int RegisterNpcMenuMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1A1F, nullptr, nullptr, "Unflat_1A1F", Unflat_1A1F},
    };
    // 0x1A1F is listed here and in the table above because the request and its reply share one
    // number.
    static const uint16_t kSent[] = {0x180B, 0x180D, 0x182B, 0x1514, 0x1A13, 0x1A1F,
                                     0x1D18, 0x1D2A, 0x1D2B, 0x222C, 0x2307};
    MarkSentMessages("NPC menu and shop", kSent);
    return RegisterMessageFunctions(kFunctions);
}

void CUINpcMenu::OfferLostExperience(int64_t lost, float percent) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    // The menu must be open, not just exist, because the box is keyed by the NPC that the menu
    // currently shows.
    auto* menu = windows && windows->IsWindowOpen(kWindowId)
                     ? dynamic_cast<CUINpcMenu*>(windows->FindWindowById(kWindowId))
                     : nullptr;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!menu || !boxes) return;
    // Returns a std::string so that the c_str() pointers handed over below stay valid until the
    // full call has ended; a missing table or text becomes empty.
    auto text = [](int32_t id) {
        const char* t = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
        return std::string(t ? t : "");
    };
    CUIMsgBox* box = boxes->ShowMessageBox(0, kLostExperienceBoxKind, menu->GetNpcKey(), 0, 0, 0, 0,
                                           text(2901).c_str(), true, true, 0.0f);
    if (!box) return;
    // The price for one point of lost experience. With 1000 points lost and a value of 5, the box
    // shows 5000.
    const int64_t unit = g_pReservedDefTable ? g_pReservedDefTable->GetInt(15, 21) : -1;
    // The price wraps as the unsigned figure it is printed as.
    const uint64_t price = static_cast<uint64_t>(lost) * static_cast<uint64_t>(unit);
    // The box prints its text as it stands, so the figure is followed by four percent signs.
    const std::string line = FormatText("%s %.04f%%%%%%%% %s %s %llu %s", text(2913).c_str(),
                                        static_cast<double>(percent), text(2914).c_str(), text(2915).c_str(),
                                        static_cast<unsigned long long>(price), text(2903).c_str());
    box->SetText(line.c_str(), 13);
    box->SetText(text(2904).c_str(), 13);
    box->CenterOnUpperScreen();
}
