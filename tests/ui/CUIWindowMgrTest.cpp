/*
 * Checks the window manager: which windows it builds, how it opens, queues and closes them, how it
 * routes mouse input and how it reacts to a new screen size. SetUp registers a factory under each
 * class name of the window table, so the manager builds recording windows; Build switches features
 * and then constructs the manager. Tests drive the manager by window id and read the counters and
 * event lists of those windows. Window classes, hooks and the version key are global, so TearDown
 * destroys the manager first and then clears or restores them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "support/RecordingServices.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIGameWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/CUIWindowTable.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"

namespace {

// The window table as written: #, id, class, subsystem, created when feature, rectangle passed.
struct ExpectedRow {
    // The order counts from 1 and only labels failures. An id may occur twice, as 224 does, so a
    // row is matched by its position and not by its id.
    int order, id;
    const char* className;
    int subsystem;
    // Either "always" or a list of feature numbers joined by " and " or a comma, each with an
    // optional "on" or "off". ExpectedBuilt evaluates it.
    const char* feature;
    // Either "none" or "x, y, width, height". Only x and y may refer to the screen, x through SW
    // and y through SH; width and height are plain numbers.
    const char* rect;
};

// Rows stand in the order in which the manager creates the windows. The table test compares by
// position, so one row in the wrong place makes its neighbours fail too. Rows that share an id
// have conditions that exclude each other, such as "73 and 156" against "73, 156 off".
const ExpectedRow kExpectedTable[] = {
    {1, 1, "CItemInventory", 19, "always", "SW - 257, 200, 256, 300"},
    {2, 0, "CMainMenuBar", 15, "always", "0, SH - 36, 91, 36"},
    {3, 2, "CChatWindow", 16, "always", "0, SH - 175, 250, 150"},
    {4, 15, "CUIPartyWindow", 16, "always", "SW - 240, 160, 240, 493"},
    {5, 6, "CSystemChatWindow", 16, "always", "SW - 240, 160, 240, 493"},
    {6, 34, "CNpcTrade", 18, "always", "none"},
    {7, 7, "CUICharacterInfoWindow", 15, "always", "0, 70, 300, 510"},
    {8, 8, "CCharacterMiniStatus", 15, "always", "0, 0, 297, 41"},
    {9, 20, "CTargetWindow", 15, "always", "SW / 2 - 99, 0, 198, 42"},
    {10, 40, "CUIExitWindow", 15, "always", "SW / 2 - 100, SH / 2 - 100, 202, 110"},
    {11, 11, "CUIQuickSlotMgr", 15, "always", "SW - 50, 200, 40, 395"},
    {12, 12, "CUIMiniMap", 24, "always", "none"},
    {13, 13, "CWorldMapManager", 24, "always", "SW - 100, 0, 700, 600"},
    {14, 75, "CUIWorldMap_GuildWar", 24, "102", "none"},
    {15, 275, "CWorldMapManager2", 24, "101", "SW - 100, 0, 700, 600"},
    {16, 84, "CUIInfoBox", 15, "always", "100, 100, 100, 100"},
    {17, 82, "CUIRespawn", 15, "always", "SW / 2 - 100, SH / 2 - 100, 202, 110"},
    {18, 173, "CNpcFloatMenu", 15, "always", "200, 200, 200, 200"},
    {19, 80, "CUIMiniPartyMemberStatus", 15, "always", "-100, -100, 0, 0"},
    {20, 81, "CUIPartyKillCount", 16, "18", "-100, -100, 0, 0"},
    {21, 28, "CUIRestart", 15, "always", "SW / 2 - 100, SH / 2 - 100, 202, 110"},
    {22, 3, "CPartyChatWindow", 16, "always", "251, SH - 175, 250, 150"},
    {23, 4, "CGuildChatWindow", 16, "always", "251, SH - 175, 250, 150"},
    {24, 5, "CAllianceChatWindow", 16, "always", "251, SH - 175, 250, 150"},
    {25, 24, "CUISkillStateMgr", 20, "always", "0, 0, 32, 32"},
    {26, 29, "CUIGMWebRequest", 15, "always", "none"},
    {27, 33, "CUIClientTrade", 15, "always", "none"},
    {28, 17, "CUIBasicActionTab", 20, "always", "none"},
    {29, 133, "CUIPvPWindow", 23, "always", "none"},
    {30, 46, "CUITradeSearch", 18, "always", "none"},
    {31, 136, "CUINpcQuest", 17, "always", "0, 200, 0, 0"},
    {32, 26, "CUIQuestTimer", 17, "12", "0, 200, 0, 0"},
    {33, 25, "CUIQuestWindow", 17, "12", "0, 200, 0, 0"},
    {34, 27, "CUIQuestTimer2", 17, "12 and 13", "0, 200, 0, 0"},
    {35, 36, "CCompositionWindowMgr", 21, "always", "none"},
    {36, 37, "CUIDownEnchant", 19, "always", "none"},
    {37, 262, "CGuildWindowMgr3", 22, "93", "none"},
    {38, 295, "CUINewGuildViewUserLink", 22, "93", "none"},
    {39, 18, "CGuildWindowMgr2", 22, "93 off", "none"},
    {40, 171, "CPlayerFloatMenu", 15, "always", "none"},
    {41, 127, "CUINpcGuildManager", 18, "always", "none"},
    {42, 16, "CUIOptionMgr", 15, "always", "none"},
    {43, 35, "CUIGMNoticeBox", 15, "always", "none"},
    {44, 79, "CUICoolingTimeImage", 15, "always", "none"},
    {45, 31, "CUIMyClientStore", 18, "always", "none"},
    {46, 32, "CUIOtherClientStore", 18, "always", "none"},
    {47, 78, "CEntityInfoSpriteInWorldMgr", 15, "always", "none"},
    {48, 291, "CUIBankMgr", 18, "135", "none"},
    {49, 30, "CUINpcBanker", 18, "135 off", "none"},
    {50, 41, "CUIConsignmentSellMgr", 19, "always", "none"},
    {51, 170, "CUINpcMenu", 18, "always", "none"},
    {52, 39, "CUIMagicBox", 15, "always", "none"},
    {53, 83, "CUIMurdererRevive", 15, "always", "none"},
    {54, 42, "CItemExplain", 19, "always", "none"},
    {55, 43, "CSkillExplain", 19, "always", "none"},
    {56, 44, "CMenuExplain", 19, "always", "none"},
    {57, 45, "CPetExplain", 19, "44", "none"},
    {58, 23, "CUIOneToOneChatMgr", 16, "always", "none"},
    {59, 116, "CUIPvPRecallRecharge", 23, "always", "none"},
    {60, 77, "CRankSign", 22, "always", "none"},
    {61, 38, "CDownEnchantMgr", 19, "always", "none"},
    {62, 347, "CUIMiniPetStatus", 25, "4 and 191", "none"},
    {63, 48, "CUIPetMgr", 25, "4", "none"},
    {64, 49, "CNpcPetRevivalTrade", 25, "always", "none"},
    {65, 47, "CPlayerFindMgr", 16, "8", "none"},
    {66, 212, "CUISkillStatInitMgr", 20, "5 and 76", "none"},
    {67, 209, "CUIPointResetMgr", 20, "5, 76 off", "none"},
    {68, 22, "CPointResetItemUse", 20, "5", "none"},
    {69, 19, "CRankChatWindow", 16, "always", "0, 200, 0, 0"},
    {70, 218, "CUIBaccaratMgr", 26, "29", "none"},
    {71, 217, "CUIEffect_SF", 15, "always", "none"},
    {72, 174, "CUIGuildWarNpcMgr", 22, "always", "none"},
    {73, 180, "CUINpcGuildWareHouseMgr", 22, "always", "none"},
    {74, 222, "CUISkillPointInit", 20, "always", "none"},
    {75, 223, "CUIEventItemInven", 19, "always", "none"},
    {76, 251, "CUITicketWindow", 18, "always", "none"},
    {77, 340, "CUITicketWindow2", 18, "always", "none"},
    {78, 252, "CUIHomePortalWindow", 15, "always", "none"},
    {79, 165, "CUIPortalWarp", 20, "always", "none"},
    {80, 224, "CUIMallItemInvenExt", 19, "73 and 156", "none"},
    {81, 224, "CUIMallItemInven", 19, "73, 156 off", "none"},
    {82, 225, "CUIStyleShop", 18, "43", "none"},
    {83, 226, "CUIStyleShopPet", 18, "44", "none"},
    {84, 227, "CUIFishing", 26, "53", "none"},
    {85, 228, "CUIFishingRoulette", 26, "53", "none"},
    {86, 229, "CUIFishingHelp", 26, "53", "none"},
    {87, 230, "CUIJukeBox", 15, "26", "none"},
    {88, 231, "CUIKeyHelp", 15, "51", "none"},
    {89, 232, "CUIAutoCheckWindow", 15, "54 on, 134 off", "none"},
    {90, 233, "CUIAutoSystem", 15, "54 on, 134 off", "none"},
    {91, 232, "CUIAutoCheckWindow", 15, "134", "none"},
    {92, 233, "CUIAutoSystem2", 15, "134", "none"},
    {93, 348, "CUIAutoCheckSystemMgr", 15, "192", "none"},
    {94, 248, "CUIMyDemeritManager", 15, "192 off, 61 on", "0, 200, 0, 0"},
    {95, 250, "CUIGMBlackPoint", 15, "71", "none"},
    {96, 254, "CUIPetLootPickOpt", 25, "77", "none"},
    {97, 182, "CUIAreaOccupyGuildWarNpcMgr", 23, "94", "none"},
    {98, 193, "CUIAreaOccupyGuildWarAllianceReqDlg", 23, "94", "none"},
    {99, 195, "CUIAreaOccupyGuildWarEntrance", 23, "94", "none"},
    {100, 197, "CUIAreaOccupyGuildWarEntranceStep2", 23, "94", "none"},
    {101, 194, "CUIAreaOccupyGuildWarItemRegister", 23, "94", "none"},
    {102, 192, "CUIAreaOccupyGuildWarCurPoint", 23, "94", "none"},
    {103, 196, "CUIAreaOccupyGuildWarInfo", 23, "94", "100, 100, 212, 179"},
    {104, 282, "CUIAreaOccupyGuildWarScore", 23, "94", "SW / 2 - 99, 43, 256, 154"},
    {105, 283, "CUIAreaOccupyGuildWar_StateDisplayer", 23, "94", "SW / 2 - 99, 43, 256, 154"},
    {106, 198, "CUIObserverGuildWarMgr", 23, "123", "none"},
    {107, 199, "CUIObserverGuildWarState", 23, "123", "none"},
    {108, 200, "CUIObserver_GuildWar_CurState", 23, "123", "none"},
    {109, 201, "CUIObserverGuildWarBoard", 23, "122", "none"},
    {110, 272, "CUIGuildMemberSearch", 22, "93", "none"},
    {111, 273, "CUIGuildMemberSearchHelp", 22, "93", "none"},
    {112, 274, "CUIGuildSkillMessageManager", 22, "98", "none"},
    {113, 278, "CUIGuildSkillHelp", 22, "98", "none"},
    {114, 166, "CUIEraseAbility", 20, "99", "none"},
    {115, 276, "CUIMoneyExchange", 15, "100", "none"},
    {116, 277, "CUIMoneyExchangeWeb", 15, "100", "none"},
    {117, 279, "CUICronChangeWindow", 15, "103", "none"},
    {118, 284, "CUIDownEnchantItem", 19, "88", "none"},
    {119, 286, "CUIMiniMapSub", 15, "113", "none"},
    {120, 285, "CBeginAdviser", 15, "132", "none"},
    {121, 288, "CUIMeetPlace", 15, "133", "none"},
    {122, 287, "CUIZeravGuideWindow", 15, "115", "none"},
    {123, 289, "CUIWarterTemple_Enter", 18, "128", "none"},
    {124, 290, "CUIPartyMatchingMgr", 16, "129", "none"},
    {125, 296, "CUIBank_SecretNumAdjustment", 18, "140", "none"},
    {126, 297, "CUIBank_SecretNum", 18, "140", "none"},
    {127, 298, "CUITutorialMouse", 17, "153", "none"},
    {128, 299, "CUITutorialHelpChange", 17, "153", "none"},
    {129, 300, "CUITutorialHelpMark", 17, "153", "none"},
    {130, 301, "CUITutorialWorld", 17, "153", "none"},
    {131, 302, "CUITutorialScreenDlg1", 17, "153", "none"},
    {132, 303, "CUITutorialScreenDlg2", 17, "153", "none"},
    {133, 304, "CUITutorialScreenDlg3", 17, "153", "none"},
    {134, 305, "CUITutorialMacroMouse", 17, "153", "none"},
    {135, 307, "CUILevelUp", 15, "153", "none"},
    {136, 76, "CUIWorldMap_Tutorial", 24, "153", "none"},
    {137, 308, "CUITutorialConfirm", 17, "153", "none"},
    {138, 306, "CUICardGame", 26, "149", "none"},
    {139, 310, "CAutoBattleMgr", 20, "151", "none"},
    {140, 313, "CCharacterWindowManager", 15, "always", "none"},
    {141, 314, "CCharacterCostumePreview", 15, "always", "none"},
    {142, 317, "CUIStyleShopItem", 18, "164", "none"},
    {143, 318, "CUIStyleShopPetItem", 18, "164", "none"},
    {144, 319, "CUIWatch", 15, "166", "none"},
    {145, 315, "CUIBootyMgr", 21, "146", "none"},
    {146, 316, "CUIRobber", 21, "179", "none"},
    {147, 324, "CUIEquipmentExtraction", 21, "always", "none"},
    {148, 323, "CUIEquipMentReinforce", 21, "always", "none"},
    {149, 326, "CUIRecipeInfo", 21, "always", "none"},
    {150, 320, "CUIProductionGage", 21, "always", "none"},
    {151, 321, "CUIProductionAction", 21, "always", "none"},
    {152, 322, "CUIProductionItem", 21, "always", "none"},
    {153, 333, "CUIProcessingInfo", 21, "always", "none"},
    {154, 334, "CUIProcessingList", 21, "always", "none"},
    {155, 335, "CUIRecipeSortList", 21, "always", "none"},
    {156, 336, "CUISlotBooster", 21, "always", "none"},
    {157, 341, "CItemSocketExplain", 19, "always", "none"},
    {158, 346, "CUIProductEffect", 21, "always", "none"},
    {159, 337, "CUIExchangeInven1", 15, "183", "none"},
    {160, 338, "CUIExchangeInven2", 15, "183", "none"},
    {161, 339, "CUIExchangeMsgBox", 15, "183", "none"},
    {162, 349, "CUIAssassinKillPoint", 15, "194", "none"},
    {163, 350, "CUIPetRebirthCountUp", 25, "198", "none"},
};

// "12 and 13", "93 off", "192 off, 61 on" under a set of switched-on features.
bool ExpectedBuilt(const std::string& condition, const std::set<int>& on) {
    // This word holds no feature number, so it has to be answered before the number parsing below.
    if (condition == "always") return true;
    std::string text = condition;
    // Rewrites " and " (five characters) as a comma, so both spellings of a conjunction split the
    // same way: "12 and 13" becomes "12,13".
    for (size_t p; (p = text.find(" and ")) != std::string::npos;) text.replace(p, 5, ",");
    std::stringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');) {
        std::stringstream words(part);
        int feature = 0;
        // A part without a second word leaves this default in place, because the extraction meets
        // the end of the stream and does not touch the string.
        std::string state = "on";
        words >> feature >> state;
        // The parts must all hold, so the first mismatch decides. For "192 off, 61 on" with only
        // 61 switched on, 192 is off as asked and 61 is on as asked, and the row is built; with
        // both on, the first part already fails.
        if ((on.count(feature) != 0) != (state == "on")) return false;
    }
    return true;
}

// One coordinate of the written rectangle: "SW - 257", "SH / 2 - 100", "-100", "0".
int ExpectedCoord(const std::string& text, int screen) {
    // Reading word by word skips the blank that splitting at commas leaves in front of a
    // coordinate.
    std::stringstream words(text);
    std::string first;
    words >> first;
    // Anything that does not start with a screen name is a plain number, possibly negative like
    // "-100".
    if (first != "SW" && first != "SH") return std::stoi(first);
    std::string op;
    int value = 0;
    words >> op;
    if (op == "/") {
        int divisor = 0;
        // The operator is read a second time only to step over the minus sign. "SW / 2 - 99" on a
        // 1024 wide screen gives 1024 / 2 - 99 = 413.
        words >> divisor >> op >> value;
        return screen / divisor - value;
    }
    words >> value;
    // Without a division the operator is taken to be a minus: "SW - 257" gives 1024 - 257 = 767.
    return screen - value;
}

CUIWindowMgr::WindowRect ExpectedRect(const std::string& text, int sw, int sh) {
    if (text == "none") return {};
    std::vector<std::string> parts;
    std::stringstream s(text);
    for (std::string part; std::getline(s, part, ',');) parts.push_back(part);
    // The leading true marks the rectangle as given. "SW - 257, 200, 256, 300" on a 1024 wide
    // screen becomes x 767, y 200, width 256, height 300.
    return {true, ExpectedCoord(parts[0], sw), ExpectedCoord(parts[1], sh), std::stoi(parts[2]),
            std::stoi(parts[3])};
}

// A window that records what the manager asks of it.
class RecordingWindow : public CUIGameWindow {
public:
    // Keeps the rectangle exactly as the manager passed it and applies it only when the row gives
    // one; a window without one stays where its base class puts it.
    RecordingWindow(CUIWindowMgr* manager, int32_t id, const std::string& className,
                    const CUIWindowMgr::WindowRect& rect, uint32_t typeCode)
        : CUIGameWindow(manager, id, className), builtWith(rect) {
        m_TypeCode = typeCode;
        if (rect.given) SetRect(rect.x, rect.y, rect.width, rect.height);
    }
    bool OnLButtonDown() override {
        if (onLeftDown) {
            // May delete this window: nothing of it is touched afterwards.
            const std::function<void()> action = onLeftDown;
            // Runs a local copy of the action: deleting the window destroys the onLeftDown member,
            // which would otherwise be in the middle of its own call. The result is a constant for
            // the same reason, and such a click is not logged.
            action();
            return true;
        }
        return Log("ldown", takeLeft);
    }
    // Shares takeLeft with the press, so one flag makes a window refuse both.
    bool OnLButtonUp() override { return Log("lup", takeLeft); }
    bool OnLButtonDblClk() override { return Log("ldbl", takeDouble); }
    bool OnRButtonDown() override { return Log("rdown", true); }
    bool OnRButtonUp() override { return Log("rup", true); }
    // Refuses the move, so the manager goes on to the windows below; that lets a test see that
    // each open window got it.
    bool OnMouseMove() override { return Log("move", false); }
    bool OnMouseWheel(int) override { return Log("wheel", true); }
    // Calls the base behaviour as well as counting, so visibility stays real while the count shows
    // whether a window was shown again or merely raised.
    void Show() override {
        CUIBase::Show();
        ++shows;
    }
    void Hide() override {
        CUIBase::Hide();
        ++hides;
    }
    void Draw() override {
        ++draws;
        // The callback runs inside the manager's draw pass, which lets a test open a window in the
        // middle of a frame.
        if (onDraw) onDraw();
    }
    void Update(float) override {
        ++updates;
        // The callback comes last, after the count, and runs while the manager is still inside its
        // update pass.
        if (onUpdate) onUpdate();
    }
    // This handler and the three after it only count and leave out the base behaviour, so a test
    // sees that the manager called them but no window changes because of it.
    void OnDeactivate() override { ++deactivations; }
    void ClosePages() override { ++pageCloses; }
    void KeepPositionOnResize() override { ++rescales; }
    void ResetToLayoutPosition() override { ++resets; }

    bool Log(const char* what, bool result) {
        events.push_back(what);
        return result;
    }

    // Kept apart from the window's current rectangle, because Place and the manager may move the
    // window later.
    CUIWindowMgr::WindowRect builtWith;
    std::function<void()> onUpdate;
    std::function<void()> onLeftDown;
    std::vector<std::string> events;
    // By default a window takes single left clicks and refuses double clicks; tests flip these
    // flags to follow what the manager does with a refusal.
    bool takeLeft = true;
    bool takeDouble = false;
    std::function<void()> onDraw;
    int shows = 0, hides = 0, draws = 0, updates = 0, deactivations = 0, pageCloses = 0, rescales = 0,
        resets = 0;
};

class CUIWindowMgrTest : public ::testing::Test {
protected:
    // Serves both as the version the features are set for and as the index of the key that selects
    // that version. The two must agree, or the switched features would not apply.
    static constexpr int kVersion = 15;

    void SetUp() override {
        // The feature switch is shared by the whole process, so its key is kept here and put back
        // in TearDown.
        m_OldKey = CFeatureSwitch::Instance().GetVersionKey();
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        // Zero lets the first manager of the test adopt the current screen as its reference size;
        // a value left from an earlier test would be kept instead.
        g_UIReferenceScreenWidth = 0;  // as at start-up
        g_UIReferenceScreenHeight = 0;
        size_t count = 0;
        const CUIWindowTableRow* rows = GetWindowTable(&count);
        for (size_t i = 0; i < count; ++i) {
            const std::string name = rows[i].className;
            // Each factory holds its own copy of the class name, since the loop variable is gone
            // by the time the manager builds a window. The name later shows which table row was
            // built.
            CUIWindowMgr::RegisterWindowClass(
                name, [name](CUIWindowMgr& m, int32_t id, const CUIWindowMgr::WindowRect& r, uint32_t) {
                    return new RecordingWindow(&m, id, name, r, 0);
                });
        }
        // The race skill classes are not rows of the table. Their windows report "race" as class
        // name and keep the type code, so a test can tell which call built the present one.
        for (const char* race : {"CUIHumanSkill", "CUIElfSkill", "CUIDekanSkill"})
            CUIWindowMgr::RegisterWindowClass(
                race, [](CUIWindowMgr& m, int32_t id, const CUIWindowMgr::WindowRect& r, uint32_t code) {
                    return new RecordingWindow(&m, id, "race", r, code);
                });
        // Starts from empty hooks, so that only those set below or by the test itself are in
        // effect.
        CUIWindowMgr::Hooks() = {};
        // The manager's neighbours, recorded: the scene graph's local player and the cursor (the shell
        // installs both), the inventory's weight (item windows) and the mini-game state (mini-games).
        CUIWindowMgr::Hooks().localPlayerExists = [this] { return playerExists; };
        // The hooks read the fixture's members at the time of the call, so a test can change the
        // state while the manager is running.
        CUIWindowMgr::Hooks().baccaratRunning = [this] { return baccarat; };
        CUIWindowMgr::Hooks().getCursorKind = [this] { return cursorKind; };
        CUIWindowMgr::Hooks().setCursorKind = [this](int kind) { cursorKind = kind; };
    }
    void TearDown() override {
        // The manager goes first, while the hooks and the members declared after it still exist.
        // The hooks hold a pointer to this fixture and therefore have to be cleared before it is
        // destroyed.
        manager.reset();
        CUIWindowMgr::ClearWindowClasses();
        CUIWindowMgr::Hooks() = {};
        CFeatureSwitch::Instance().SetVersionKey(m_OldKey);
        g_UIReferenceScreenWidth = 0;  // as at start-up
        g_UIReferenceScreenHeight = 0;
    }

    static void SetFeatures(const std::set<int>& on) {
        CFeatureSwitch& features = CFeatureSwitch::Instance();
        // Writes each feature from 1 to 200 as on or off, not just the requested ones, so nothing
        // switched on by an earlier Build remains.
        for (int f = 1; f <= 200; ++f) features.SetFeatureForVersions(f, on.count(f) ? 1 : 0, {kVersion});
        features.SetVersionKey(CFeatureSwitch::kVersionKeys[kVersion]);
    }

    void Build(const std::set<int>& features = {}) {
        // Features have to be set before the constructor runs, because it decides there which
        // table rows to build.
        SetFeatures(features);
        // The new manager is constructed before the assignment would destroy an old one, so tests
        // that build twice reset the manager in between.
        manager = std::make_unique<CUIWindowMgr>();
    }

    // The cast holds only while the registered factories build the windows. The test that clears
    // them looks its windows up with dynamic_cast instead. An unknown id gives null.
    RecordingWindow* Win(int32_t id) { return static_cast<RecordingWindow*>(manager->FindWindowById(id)); }
    // Gives a window a rectangle and opens it on top.
    RecordingWindow* Place(int32_t id, int x, int y, int w = 100, int h = 100) {
        // The window must exist, as the pointer is used unchecked. A window that is already open
        // is only raised by the call below.
        RecordingWindow* w0 = Win(id);
        w0->SetRect(x, y, w, h);
        manager->OpenWindowById(id, 0);
        return w0;
    }
    // Lists the open windows from bottom to top, so the last id belongs to the window that is
    // drawn over the others.
    std::vector<int32_t> OpenIds() const {
        std::vector<int32_t> ids;
        for (CUIBase* w : manager->GetOpenWindows()) ids.push_back(w->GetId());
        return ids;
    }
    void Mouse(int x, int y) { input.SetMousePosition(x, y); }

    InputDeviceClass input;
    CMouseHandler mouse{nullptr};
    std::unique_ptr<CUIWindowMgr> manager;
    // The hooks installed in SetUp read these three values, and the cursor hook also writes the
    // last one; tests change them to play the rest of the game.
    bool playerExists = true;
    bool baccarat = false;
    int cursorKind = 0;
    int weightUpdates = 0;
    // Stands in for the inventory window, which recounts the carried weight.
    struct CarriedWeight : testsupport::FakeItemWindows {
        // Holds a reference to the fixture's counter, so weightUpdates shows the calls without
        // asking the fake.
        explicit CarriedWeight(int& n) : updates(n) {}
        void UpdateCarriedWeight() override { ++updates; }
        int& updates;
    } carriedWeight{weightUpdates};
    testsupport::RecordingSound sound;
    // A shorter name for the list inside the recorder, declared after it because the reference is
    // bound to that object.
    std::vector<std::string>& sounds = sound.sounds;

private:
    std::string m_OldKey;
};

TEST_F(CUIWindowMgrTest, TableBuildsRowsInOrderByFeatureSwitch) {
    std::set<int> allFeatures;
    for (int f = 1; f <= 200; ++f) allFeatures.insert(f);
    // The mixed sets aim at rows with two conditions. The third has 12 without 13, which builds
    // CUIQuestTimer and CUIQuestWindow but not CUIQuestTimer2. The fourth has 73 without 156 and 5
    // without 76, which picks CUIMallItemInven and CUIPointResetMgr.
    const std::vector<std::set<int>> configurations = {
        {},
        allFeatures,
        {93, 135, 192, 61, 156, 73, 5, 76, 12},
        {61, 73, 5, 4, 191, 54, 134, 94, 153},
    };
    // Two sizes with different proportions show that positions follow the screen: "SH / 2 - 100"
    // is 284 at a height of 768 and 350 at 900.
    for (int sw : {1024, 1600}) {
        g_UIScreenWidth = sw;
        g_UIScreenHeight = sw == 1024 ? 768 : 900;
        for (const std::set<int>& on : configurations) {
            Build(on);
            std::vector<const ExpectedRow*> expected;
            for (const ExpectedRow& row : kExpectedTable)
                if (ExpectedBuilt(row.feature, on)) expected.push_back(&row);
            const auto& all = manager->GetAllWindows();
            // This has to stop the test on failure, because the loop below takes one expected row
            // for each window and would otherwise run past the end of the list.
            ASSERT_EQ(all.size(), expected.size()) << on.size() << " features on";
            size_t i = 0;
            for (CUIBase* window : all) {
                const ExpectedRow& row = *expected[i++];
                auto* recorded = dynamic_cast<RecordingWindow*>(window);
                ASSERT_NE(recorded, nullptr);
                EXPECT_EQ(window->GetId(), row.id) << "row " << row.order;
                EXPECT_EQ(recorded->GetClassName(), row.className) << "row " << row.order;
                const CUIWindowMgr::WindowRect rect =
                    ExpectedRect(row.rect, g_UIScreenWidth, g_UIScreenHeight);
                EXPECT_EQ(recorded->builtWith.given, rect.given) << "row " << row.order;
                EXPECT_EQ(std::vector<int>({recorded->builtWith.x, recorded->builtWith.y,
                                            recorded->builtWith.width, recorded->builtWith.height}),
                          std::vector<int>({rect.x, rect.y, rect.width, rect.height}))
                    << "row " << row.order;
            }
            // The menu bar has a getter of its own, which must lead to the same window as a lookup
            // by id 0.
            EXPECT_EQ(manager->GetMainMenuBar(), manager->FindWindowById(0));
            // Destroys the manager before the next round changes the features and the screen size.
            manager.reset();
        }
    }
    // Comparing both row counts catches a new table row whose condition holds in none of the
    // configurations and which the loops above would therefore miss.
    EXPECT_EQ(std::size(kExpectedTable), 163u);
    size_t count = 0;
    GetWindowTable(&count);
    EXPECT_EQ(count, 163u);
}

TEST_F(CUIWindowMgrTest, FeatureChoicesBetweenWindowsOfOneId) {
    // With 93 on, window 18 gives way to 262 and 295. With 192 on, 348 is built and 248 is not,
    // although 61 is on too.
    Build({93, 192, 61, 54, 134});
    EXPECT_EQ(Win(18), nullptr);
    EXPECT_NE(Win(262), nullptr);
    EXPECT_NE(Win(295), nullptr);
    EXPECT_NE(Win(348), nullptr);
    EXPECT_EQ(Win(248), nullptr);
    EXPECT_EQ(Win(233)->GetClassName(), "CUIAutoSystem2") << "with both question features, only the newer";
    size_t questionWindows = 0;
    // Id 233 stands in two table rows, so it takes a count to show that just one of them was
    // built; a lookup would find the first and hide a second.
    for (const CUIBase* window : manager->GetAllWindows()) questionWindows += window->GetId() == 233;
    EXPECT_EQ(questionWindows, 1u);
    manager.reset();
    // The reverse choice: 93 off brings window 18 back, and 61 without 192 brings 248.
    Build({61});
    EXPECT_NE(Win(18), nullptr);
    EXPECT_EQ(Win(262), nullptr);
    EXPECT_NE(Win(248), nullptr);
    EXPECT_EQ(manager->FindWindowById(9999), nullptr);
}

TEST_F(CUIWindowMgrTest, StubWindowsStandInForUnregisteredClasses) {
    // Takes away the factories SetUp registered, so the manager has to fall back on its own plain
    // windows. They must still carry the class name, the rectangle and the type code.
    CUIWindowMgr::ClearWindowClasses();
    Build();
    auto* inventory = dynamic_cast<CUIGameWindow*>(manager->FindWindowById(1));
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->GetClassName(), "CItemInventory");
    EXPECT_EQ(inventory->m_X, 1024 - 257);
    EXPECT_EQ(inventory->GetManager(), manager.get());
    manager->CreateRaceSkillWindow(0x3803D);
    auto* race = dynamic_cast<CUIGameWindow*>(manager->FindWindowById(14));
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetClassName(), "CUIDekanSkill");
    EXPECT_EQ(race->m_TypeCode, 0x3803Du);
    EXPECT_EQ(race->m_Y, 161);
}

// Of several windows under one id the first registered is found; when it goes, the next one is.
TEST_F(CUIWindowMgrTest, WindowsSharingAnIdAreFoundInTheirOrder) {
    Build();
    // Three windows outside the table, two of them under id 14, which no table row uses.
    auto* first = new RecordingWindow(manager.get(), 14, "first", {}, 0);
    auto* second = new RecordingWindow(manager.get(), 14, "second", {}, 0);
    auto* other = new RecordingWindow(manager.get(), 9000, "other", {}, 0);
    manager->RegisterWindow(first);
    manager->RegisterWindow(second);
    manager->RegisterWindow(other);
    // A null window must not be stored: the counting loop below calls GetId on each entry.
    manager->RegisterWindow(nullptr);
    EXPECT_EQ(manager->FindWindowById(14), first);
    EXPECT_EQ(manager->FindWindowById(9000), other);
    // The race skill window replaces every window of its id, one after the other.
    manager->CreateRaceSkillWindow(0x30105);
    ASSERT_NE(Win(14), nullptr);
    EXPECT_EQ(Win(14)->GetClassName(), "race");
    int count = 0;
    for (CUIBase* w : manager->GetAllWindows()) count += w->GetId() == 14;
    // Both windows of id 14 are gone and one new one took their place, while the window under 9000
    // was left alone.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(manager->FindWindowById(9000), other);
}

TEST_F(CUIWindowMgrTest, RaceSkillWindowIsReplacedAndForgottenEverywhere) {
    Build();
    manager->CreateRaceSkillWindow(0x30105);
    manager->CreateRaceSkillWindow(0x30289);
    int count = 0;
    for (CUIBase* w : manager->GetAllWindows()) count += w->GetId() == 14;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Win(14)->GetClassName(), "race");
    // The type code belongs to the second call, which proves that the first window was replaced
    // and not kept.
    EXPECT_EQ(Win(14)->m_TypeCode, 0x30289u);

    // The old window is open, under the mouse and in both queues when it is replaced.
    Place(14, 0, 0);
    Mouse(10, 10);
    // The move makes window 14 the hovered one, so the manager holds one more pointer to it that
    // the replacement has to clear.
    manager->OnMouseMove();
    ASSERT_EQ(manager->GetHoveredWindow(), Win(14));
    // Queues the same window for closing and for opening, so that a pointer left in either queue
    // would be used by the Update below.
    manager->RequestCloseWindow(14);
    manager->RequestOpenWindow(14);
    manager->CreateRaceSkillWindow(0x3100A);  // outside the table: no new window
    EXPECT_EQ(manager->FindWindowById(14), nullptr);
    EXPECT_EQ(manager->GetHoveredWindow(), nullptr);
    EXPECT_FALSE(manager->IsWindowOpen(14));
    manager->Update(0.1f);  // the queues no longer hold it
    manager->Draw();
    EXPECT_FALSE(manager->IsWindowOpen(14));
}

TEST_F(CUIWindowMgrTest, AWindowReplacedFromAnotherWindowsHandlerIsNotCalledAgain) {
    Build();
    manager->CreateRaceSkillWindow(0x30105);
    Place(1, 0, 0);
    Place(14, 500, 500);
    // Window 1 replaces window 14 while the manager is still walking through the open windows, so
    // the pass may not rely on a pointer it picked up earlier.
    Win(1)->onUpdate = [this] { manager->CreateRaceSkillWindow(0x30105); };
    manager->Update(0.1f);
    EXPECT_FALSE(manager->IsWindowOpen(14));
    // The new window 14 was built but not opened, so the same pass must not update it.
    EXPECT_EQ(Win(14)->updates, 0);
    // A window that replaces itself from its own click.
    Place(14, 500, 500);
    // Here the clicked window is deleted during its own handler, so once the handler returns the
    // manager may no longer use the pointer it called.
    Win(14)->onLeftDown = [this] { manager->CreateRaceSkillWindow(0x30105); };
    Mouse(510, 510);
    EXPECT_TRUE(manager->OnLButtonDown());
    EXPECT_EQ(manager->GetTopWindow(), Win(14)) << "the raise opens the new window by its id";
    // The counter starts at zero in the new window, so 1 means that the raise really opened it.
    EXPECT_EQ(Win(14)->shows, 1);
}

TEST_F(CUIWindowMgrTest, OpeningClosingAndQueues) {
    Build();
    RecordingWindow* a = Win(1);
    // The second argument is stored when the window opens. The later call with 9 merely raises the
    // window, so 7 stays and the window is not shown a second time.
    manager->OpenWindowById(1, 7);
    manager->OpenWindowById(7, 0);
    EXPECT_EQ(OpenIds(), (std::vector<int32_t>{1, 7}));
    manager->OpenWindowById(1, 9);  // raised only
    EXPECT_EQ(OpenIds(), (std::vector<int32_t>{7, 1}));
    EXPECT_EQ(a->shows, 1);
    EXPECT_TRUE(manager->IsWindowOpenWithParam(1, 7));
    EXPECT_FALSE(manager->IsWindowOpenWithParam(1, 9));

    // Two refusals that must leave the open list untouched: a window marked as not openable and an
    // id that does not exist.
    Win(8)->m_Openable = 0;
    manager->OpenWindowById(8, 0);
    manager->OpenWindowById(9999, 0);
    EXPECT_EQ(OpenIds(), (std::vector<int32_t>{7, 1}));

    manager->ToggleWindowById(7);
    manager->ToggleMenuBar();
    EXPECT_EQ(OpenIds(), (std::vector<int32_t>{1, 0}));
    // One toggle closed window 7 and the other opened the menu bar; both play the same sound,
    // while the direct opens above played none.
    EXPECT_EQ(sounds, (std::vector<std::string>{"openwindow.wav", "openwindow.wav"}));

    manager->RequestCloseWindow(1);
    // A second request for the same window must not close it twice, which the count of one hide
    // confirms after the Update.
    manager->RequestCloseWindow(1);
    manager->RequestCloseWindow(13);  // not open: dropped
    manager->RequestOpenWindow(2);
    manager->RequestOpenWindow(9999);
    // The requests change nothing by themselves. The next Update carries them out, removing window
    // 1 and putting window 2 on top.
    EXPECT_EQ(OpenIds(), (std::vector<int32_t>{1, 0}));
    manager->Update(0.1f);
    EXPECT_EQ(OpenIds(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(a->hides, 1);

    // The information box drawn in the frame it was opened in, then closed.
    manager->OpenWindowById(84, 0);
    manager->Draw();
    EXPECT_EQ(Win(84)->draws, 1);
    EXPECT_FALSE(manager->IsWindowOpen(84));
    EXPECT_EQ(Win(0)->draws, 1);
    // Opened by a window while it draws (the tooltip of what the mouse rests on): drawn on top that frame.
    Win(0)->onDraw = [&] { manager->OpenWindowById(84, 0); };
    manager->Draw();
    EXPECT_EQ(Win(84)->draws, 2);
    // The menu bar is drawn once in each of the two frames: drawing the box that was opened late
    // must not draw the other windows again.
    EXPECT_EQ(Win(0)->draws, 2);
    EXPECT_FALSE(manager->IsWindowOpen(84));
    Win(0)->onDraw = nullptr;

    playerExists = false;
    manager->Update(0.1f);
    EXPECT_EQ(Win(2)->updates, 1);

    manager->CloseAllWindows();
    EXPECT_TRUE(OpenIds().empty());
    // Makes window 8 openable again, as it belongs to the expected start-up list.
    Win(8)->m_Openable = 1;
    manager->OpenStartupWindows();
    EXPECT_EQ(OpenIds(), (std::vector<int32_t>{0, 2, 6, 8, 12, 24, 11, 78, 23})) << "22 needs feature 5";
}

// The watch exists with feature 166 but is not one of the start-up windows.
TEST_F(CUIWindowMgrTest, StartupWindowsWithMiniMapSubButNotTheWatch) {
    // Feature 113 adds window 286, which is expected on top of the start-up windows; feature 166
    // only makes the watch exist.
    Build({113, 166});
    ASSERT_NE(manager->FindWindowById(319), nullptr);
    manager->OpenStartupWindows();
    const std::vector<int32_t> open = OpenIds();
    // Stops here on an empty list, because calling back() on it would be undefined.
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(open.back(), 286);
    EXPECT_EQ(std::count(open.begin(), open.end(), 319), 0);
}

TEST_F(CUIWindowMgrTest, EscapeQueuesTheTopWindowItMayClose) {
    // Feature 5 provides window 209 and feature 194 window 349, both of which occur in the cases
    // below.
    Build({5, 194});
    struct Case {
        std::vector<int32_t> open;  // bottom to top
        std::vector<int32_t> busy;
        // In {7, 0, 2, 24} the three upper windows are passed over and 7 is closed, while {0, 2,
        // 6, 349} offers nothing to close. A busy window is passed over as well: with 336 and 323
        // busy, the search goes down to 7.
        int32_t closed;  // -1: nothing
    } cases[] = {
        {{1, 7}, {}, 7},   {{7, 0, 2, 24}, {}, 7}, {{0, 2, 6, 349}, {}, -1}, {{1, 36}, {36}, 1},
        {{1, 37}, {}, 37}, {{7, 209}, {209}, 7},   {{7, 209}, {}, 209},      {{7, 336, 323}, {336, 323}, 7},
        {{1, 16}, {}, 16},
    };
    for (const Case& c : cases) {
        manager->CloseAllWindows();
        // The same windows serve all the cases, so a busy mark from the previous case has to be
        // removed first.
        for (CUIBase* w : manager->GetAllWindows()) static_cast<RecordingWindow*>(w)->m_Busy = 0;
        for (int32_t id : c.open) manager->OpenWindowById(id, 0);
        for (int32_t id : c.busy) Win(id)->m_Busy = 1;
        manager->CloseTopWindowOnEscape();
        manager->CloseTopWindowOnEscape();  // once per key: queued twice, closed once
        manager->Update(0.0f);
        std::vector<int32_t> expected = c.open;
        // Only the named window may leave the list; the others must keep their order.
        if (c.closed >= 0) expected.erase(std::find(expected.begin(), expected.end(), c.closed));
        EXPECT_EQ(OpenIds(), expected) << "top " << c.open.back();
    }
    // Window 16 is on top only in the last case, where Escape is sent twice, and each time it is
    // asked to close its pages.
    EXPECT_EQ(Win(16)->pageCloses, 2);
}

TEST_F(CUIWindowMgrTest, ModalWindowsSwallowButtons) {
    // Feature 133 is needed for window 288; the other two modal windows are built without any
    // feature.
    Build({133});
    RecordingWindow* inventory = Place(1, 0, 0);
    for (int32_t modal : {28, 40, 288}) {
        RecordingWindow* dialog = Place(modal, 500, 500);
        inventory->events.clear();
        dialog->events.clear();
        Mouse(10, 10);
        // The click misses the dialog and lands on the inventory. It still counts as handled and
        // the mouse as taken, so it does not go further, but no window receives it.
        EXPECT_TRUE(manager->OnLButtonDown());
        EXPECT_TRUE(mouse.IsUITookMouse());
        EXPECT_TRUE(manager->OnLButtonUp());
        EXPECT_TRUE(manager->OnRButtonDown());
        EXPECT_TRUE(manager->OnRButtonUp());
        EXPECT_TRUE(manager->OnLButtonDblClk());
        EXPECT_TRUE(inventory->events.empty()) << modal;
        EXPECT_EQ(manager->GetTopWindow(), dialog) << "nothing raised";
        // Wheel and right double click ignore the modal rule.
        EXPECT_TRUE(manager->OnMouseWheel(120));
        EXPECT_EQ(inventory->events, (std::vector<std::string>{"wheel"}));
        // Inside the modal window clicks work as usual.
        Mouse(510, 510);
        EXPECT_TRUE(manager->OnLButtonDown());
        EXPECT_EQ(dialog->events, (std::vector<std::string>{"ldown"}));
        // Closes the dialog so that the next round has just one modal window.
        manager->CloseWindowById(modal);
    }
}

TEST_F(CUIWindowMgrTest, ClicksReachTheTopWindowUnderTheMouseAndRaiseIt) {
    Build();
    // The two rectangles overlap from 100 to 200 in both directions, so (150, 150) lies in both
    // windows and (50, 50) only in the first.
    RecordingWindow* bottom = Place(1, 0, 0, 200, 200);
    RecordingWindow* top = Place(7, 100, 100, 200, 200);
    Mouse(150, 150);
    EXPECT_TRUE(manager->OnLButtonDown());
    EXPECT_EQ(top->events, (std::vector<std::string>{"ldown"}));
    EXPECT_TRUE(bottom->events.empty());
    Mouse(50, 50);
    EXPECT_TRUE(manager->OnLButtonDown());
    EXPECT_EQ(manager->GetTopWindow(), bottom);
    // Raising the lower window tells the one that had been on top that it is no longer active.
    EXPECT_EQ(top->deactivations, 1);

    Mouse(900, 700);  // over no window
    mouse.SetUITookMouse(false);
    // Away from the windows the manager neither handles the click nor takes the mouse, which
    // leaves it to the game behind.
    EXPECT_FALSE(manager->OnLButtonDown());
    EXPECT_FALSE(manager->OnLButtonUp());
    EXPECT_FALSE(mouse.IsUITookMouse());

    // A window that takes the release updates the carried weight; the hold is dropped after it.
    Mouse(50, 50);
    manager->OnLButtonUp();
    EXPECT_EQ(weightUpdates, 1);
    EXPECT_EQ(manager->GetHoveredWindow(), nullptr);
    // A release that the window refuses must not recount the weight, but it still sets the cursor
    // kind from 18 back to 1.
    cursorKind = 18;
    bottom->takeLeft = false;
    manager->OnLButtonUp();
    EXPECT_EQ(weightUpdates, 1);
    EXPECT_EQ(cursorKind, 1);

    // Popups close when another window is clicked.
    manager->OpenWindowById(42, 0);
    manager->OpenWindowById(165, 0);
    manager->OnLButtonDown();
    // The click only queues the popups for closing, so it takes an Update before they are gone.
    manager->Update(0.0f);
    EXPECT_FALSE(manager->IsWindowOpen(42));
    EXPECT_FALSE(manager->IsWindowOpen(165));

    // Moves reach every open window from the top; the mouse is taken over a window only.
    bottom->events.clear();
    top->events.clear();
    mouse.SetUITookMouse(false);
    EXPECT_FALSE(manager->OnMouseMove());
    // The result is false because each window let the move pass, yet the mouse counts as taken
    // since it is over a window.
    EXPECT_TRUE(mouse.IsUITookMouse());
    EXPECT_EQ(bottom->events, (std::vector<std::string>{"move"}));
    EXPECT_EQ(top->events, (std::vector<std::string>{"move"}));

    // With the interface switched off, no window is found under the mouse, clicks fall through and
    // Draw leaves the windows out, although they are still open.
    manager->SetUIActive(false);
    EXPECT_EQ(manager->GetWindowUnderMouse(), nullptr);
    EXPECT_FALSE(manager->OnLButtonDown());
    manager->Draw();
    EXPECT_EQ(bottom->draws, 0);
}

TEST_F(CUIWindowMgrTest, DoubleClickGoesToWindow24First) {
    Build();
    // This window is not opened or placed. It is asked first all the same, wherever the mouse is.
    RecordingWindow* skills = Win(24);
    RecordingWindow* inventory = Place(1, 0, 0);
    Mouse(10, 10);
    skills->takeDouble = true;
    EXPECT_TRUE(manager->OnLButtonDblClk());
    EXPECT_EQ(skills->events, (std::vector<std::string>{"ldbl"}));
    EXPECT_TRUE(inventory->events.empty());
    skills->takeDouble = false;
    // After the refusal of window 24 the double click goes on to the window under the mouse, and a
    // refusal there makes the whole call return false.
    EXPECT_FALSE(manager->OnLButtonDblClk()) << "the clicked window refuses it";
    inventory->takeDouble = true;
    EXPECT_TRUE(manager->OnLButtonDblClk());
    // Only the double click taken by the inventory recounts the weight; the earlier one taken by
    // window 24 did not.
    EXPECT_EQ(weightUpdates, 1);
}

TEST_F(CUIWindowMgrTest, RunningGamesTakeTheLeftButtonExclusively) {
    struct Case {
        const char* name;
        std::set<int> features;
        int32_t exclusive;
    } cases[] = {{"card game", {149}, 306}, {"baccarat", {29}, 218}};
    for (const Case& c : cases) {
        Build(c.features);
        RecordingWindow* game = Place(c.exclusive, 500, 500);
        RecordingWindow* inventory = Place(1, 0, 0);
        // The card game tells through its window that it is running, while baccarat tells through
        // the hook.
        if (c.exclusive == 306)
            game->m_GameRunning = 1;
        else
            baccarat = true;
        Mouse(10, 10);
        mouse.SetUITookMouse(false);
        // The click is over the inventory but outside the game's window. It is reported as not
        // handled, and neither the inventory nor the mouse flag notices it.
        EXPECT_FALSE(manager->OnLButtonDown()) << c.name;
        EXPECT_FALSE(manager->OnLButtonDblClk()) << c.name;
        EXPECT_FALSE(mouse.IsUITookMouse()) << c.name;
        EXPECT_TRUE(inventory->events.empty()) << c.name;
        EXPECT_TRUE(manager->OnRButtonDown()) << "the right button is not exclusive";
        EXPECT_EQ(inventory->events, (std::vector<std::string>{"rdown"}));

        Mouse(510, 510);
        EXPECT_TRUE(manager->OnLButtonDown());
        EXPECT_TRUE(mouse.IsUITookMouse());
        game->takeLeft = false;  // the game passes it on: the normal steps follow
        EXPECT_TRUE(manager->OnLButtonDown());
        // Three entries from two clicks: the first is taken at once, the second is offered to the
        // game, refused, and then offered again as the normal click on the window under the mouse.
        EXPECT_EQ(game->events, (std::vector<std::string>{"ldown", "ldown", "ldown"}));
        // Ends the game before the manager goes, so the flag does not reach into the part below.
        baccarat = false;
        manager.reset();
    }

    // Both games running: a card-game window that passes the click on still meets the baccarat rule.
    Build({149, 29});
    RecordingWindow* cards = Place(306, 500, 500);
    Place(218, 0, 0);
    cards->m_GameRunning = 1;
    cards->takeLeft = false;
    baccarat = true;
    Mouse(510, 510);
    mouse.SetUITookMouse(false);
    // The card window refuses the click, and the baccarat rule then ends the handling because the
    // mouse is not over window 218. Hence the single entry in the card window's list: the normal
    // steps are not reached.
    EXPECT_FALSE(manager->OnLButtonDown());
    EXPECT_FALSE(mouse.IsUITookMouse());
    EXPECT_EQ(cards->events, (std::vector<std::string>{"ldown"}));
    baccarat = false;
}

TEST_F(CUIWindowMgrTest, TheFirstManagerAdoptsTheScreenAsItsReference) {
    g_UIScreenWidth = 1600;
    g_UIScreenHeight = 1200;
    Build();
    EXPECT_EQ(g_UIReferenceScreenWidth, 1600);
    EXPECT_EQ(g_UIReferenceScreenHeight, 1200);
    // A later manager keeps the size the windows were laid out at.
    manager.reset();
    // The screen shrinks but the reference size is no longer zero, so the second manager must
    // leave it as it is.
    g_UIScreenWidth = 800;
    g_UIScreenHeight = 600;
    Build();
    EXPECT_EQ(g_UIReferenceScreenWidth, 1600);
    EXPECT_EQ(g_UIReferenceScreenHeight, 1200);
}

TEST_F(CUIWindowMgrTest, QueriesAndScreenChanges) {
    Build({195, 132});
    Place(1, 10, 20, 100, 50);
    EXPECT_EQ(manager->GetWindowScreenPos(1, false), (std::pair<int, int>{10, 20}));
    // The flag asks for the centre: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(manager->GetWindowScreenPos(1, true), (std::pair<int, int>{60, 45}));
    // Window 7 exists but is not open, which gives -1 for both coordinates; a control that is not
    // found, as in the next check, gives 0 instead.
    EXPECT_EQ(manager->GetWindowScreenPos(7, true), (std::pair<int, int>{-1, -1}));
    EXPECT_EQ(manager->GetNamedControlScreenPos(1, "CO_NONE", false), (std::pair<int, int>{0, 0}));

    std::vector<int32_t> chatCalls;
    // Stand in for the chat windows (chat and social, not built yet).
    CUIWindowMgr::Hooks().relayoutChatWindow = [&](CUIBase& w) { chatCalls.push_back(w.GetId()); };
    CUIWindowMgr::Hooks().placeSystemChatWindow = [&](CUIBase& w) { chatCalls.push_back(w.GetId()); };
    manager->OpenWindowById(3, 0);
    manager->OpenWindowById(5, 0);
    // Window 6 would be the one for placeSystemChatWindow; as its feature is off, only id 2 may
    // show up in chatCalls.
    Win(6)->m_X = 0;
    g_UIScreenWidth = 1600;
    g_UIScreenHeight = 900;
    // Has to follow the change of the screen size: it adapts the windows to the new size, closes
    // windows 3 and 5 and makes the new size the reference.
    manager->RelayoutWindows();
    EXPECT_EQ(g_UIReferenceScreenWidth, 1600);
    EXPECT_FALSE(manager->IsWindowOpen(3));
    EXPECT_FALSE(manager->IsWindowOpen(5));
    EXPECT_EQ(chatCalls, std::vector<int32_t>{2}) << "the system chat places itself only with feature 191";
    // Just the windows that keep their place relative to the screen are asked to do so, whether
    // open or not; window 285 is there because feature 132 is on.
    for (int32_t id : {13, 16, 23, 285}) EXPECT_EQ(Win(id)->rescales, 1) << id;
    EXPECT_EQ(Win(1)->rescales, 0);
    manager->ResetWindowPositions();
    EXPECT_EQ(Win(13)->resets, 1);

    manager->RecentreFixedWindows();
    // Half of the new width of 1600 less 99 gives 701, the table's "SW / 2 - 99" worked out again
    // for the new screen.
    EXPECT_EQ(Win(20)->m_X, 800 - 99);
    EXPECT_EQ(Win(20)->m_Y, 0);
}

}  // namespace
