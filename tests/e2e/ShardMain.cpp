// The end-to-end binary's own main: run as one of several shards (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX),
// it splits the tests by their cost instead of by their place in the list, so that the slowest runs spread
// over the shards and the shards end together. Each test still runs in exactly one shard. With a filter of
// the caller's own, or without shards, it runs as any test binary does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Seconds each test took in a passing run of the three shards side by side (a loaded machine: only the
// proportions count; a failed run's times are those of its waits). A test not listed counts as the median of
// those listed.
const std::unordered_map<std::string, int>& MeasuredSeconds() {
    // The map is built on the first call and every caller gets a reference to that one object, so
    // iterators from separate calls can be compared with each other. A key must equal the suite
    // name, a dot and the test name, exactly as main joins them: a renamed test no longer matches
    // its entry and quietly counts as the median.
    static const std::unordered_map<std::string, int> seconds = {
        {"AnyScreen.AWindowDraggedTo2048By1536ShowsTheFrameTwiceAsLargeAndTheMouseLandsOnItsPlaces", 19},
        {"AnyScreen.FullScreenOnA1920By1080DesktopKeepsTheFramesShapeWithBarsThatTakeNoClicks", 25},
        {"DisplayOptionsEndToEnd.ShadowsShoreAndScreenshotsInTheWorld", 60},
        {"EndToEnd.ABadugiRoomMadeWithAPasswordPlaysItsThreeExchangeSteps", 34},
        {"EndToEnd.AClassChangeOfTheOtherPlayerShowsItsEffectOnIt", 23},
        {"EndToEnd.AClickOnTheGrassShowsTheDestinationMarker", 17},
        {"EndToEnd.AFallenMonstersLootBoxHandsItsRingToTheBagAndSettlesItsRecord", 23},
        {"EndToEnd.AGrowingPetTakesOffItsYoungLookAtOnce", 28},
        {"EndToEnd.APersonalShopSellsTheSwordThenTheMarketBuysOne", 30},
        {"EndToEnd.ARaiseButtonSpendsAStatPointAndTheServersStatUpdateShows", 22},
        {"EndToEnd.AStaffNoticeAndATestMoveLeaveByteForByteAndTheNoticeComesBackInChat", 63},
        {"EndToEnd.AWarZoneTicketMovesThePlayerThroughTheChosenGate", 23},
        {"EndToEnd.AWhisperFromTheFriendListGoesOutAsAWhisper", 27},
        {"EndToEnd.AreaWarAppliedAtTheHeraldStartedAndEntered", 32},
        {"EndToEnd.AreaWarScoreBoardFollowsTheWarInsideTheZone", 30},
        {"EndToEnd.BaccaratOpensFromTheCardGameChannelAndPlaysOneRound", 32},
        {"EndToEnd.InventoryKeyShowsTheBagWhereADoubleClickDrinksAndADragMoves", 20},
        {"EndToEnd.JoiningThePartnersGuildShowsItsTagAndMemberTree", 22},
        {"EndToEnd.KeysWalkTheCharacterAndTheAutomaticModeSendsTheQueuedStrikeOnTheWay", 31},
        {"EndToEnd.LoginThroughTheCodeAndTheServerListToTheGate", 22},
        {"EndToEnd.OneClickSelectsTheBoarWhereItAppeared", 19},
        {"EndToEnd.PvPKillListRecallsTheCharacterToItsKiller", 24},
        {"EndToEnd.QuickSlotKeysDrinkAPotionWithItsCoolDownAndSwapTheWeapon", 27},
        {"EndToEnd.RightClickingAPotionExplainsIt", 19},
        {"EndToEnd.RightClickingTheInnkeeperOpensItsConversationWindow", 23},
        {"EndToEnd.SelectionThroughTheMapLoginChainIntoTheWorld", 51},
        {"EndToEnd.SkillItemsAndAResetScrollAreUsedAndTheHuntKillsAndLootsTheWolf", 37},
        {"EndToEnd.TheBankerNearTheStartOpensTheBank", 18},
        {"EndToEnd.TheBankerStoresTheSwordAndSomeMoneyAndGivesThemBack", 34},
        {"EndToEnd.TheBoarsLootIsPickedUpThroughTheBasicActionWindow", 24},
        {"EndToEnd.TheBoosterRaisesASocketAndTheTicketerMovesThePlayer", 35},
        {"EndToEnd.TheCardGameMallSellsTheCharmForItsPriceInCardMoney", 21},
        {"EndToEnd.TheCardGameOpensFromTheMinimapAndASutdaRoundEndsWithItsRankedResult", 25},
        {"EndToEnd.TheCharacterKeyOpensTheStatusPageWithTheEquipmentPageUnderIt", 18},
        {"EndToEnd.TheCharacterWalksOntoTheTrapAndItStrikes", 28},
        {"EndToEnd.TheClientStartsAgainstTheSampleAndClosesCleanly", 4},
        {"EndToEnd.TheCrafterProducesTheRecipesBladeFromTheMaterialsInTheBag", 38},
        {"EndToEnd.TheDeadCharacterRevivesThroughTheRespawnWindow", 22},
        {"EndToEnd.TheEnchanterLowersTheStrengthOfASwordDroppedFromTheBag", 33},
        {"EndToEnd.TheFerrymansWarpMovesThePlayerAndReportsIt", 21},
        {"EndToEnd.TheGuildMasterLearnsAGuildSkill", 22},
        {"EndToEnd.TheGuildMasterOpensTheMessagePage", 23},
        {"EndToEnd.TheGuildMasterSeesTheMembersInTheMasterView", 18},
        {"EndToEnd.TheGuildMasterStoresTheSwordInTheGuildWarehouse", 26},
        {"EndToEnd.TheInventoryAndThePartyWindowHideWhatStandsBehindThem", 18},
        {"EndToEnd.TheLootPetIsSummonedFedFollowsLootsAndIsSentAway", 66},
        {"EndToEnd.TheMinimapShowsTheGroundAndTheCharacterAndTheWorldMapKeyOpensIt", 190},
        {"EndToEnd.TheMouseWalksTheCharacterFightsTheBoarToItsDeathZoomsAndTurnsTheCamera", 42},
        {"EndToEnd.TheOpenedSiegeCastleAppearsItsDoorOpensAndBreaks", 23},
        {"EndToEnd.TheOptionWindowOpensWithItsKeyAndCancelLeavesTheClientAsItOpened", 23},
        {"EndToEnd.TheOtherPlayerBowsAndThePlayerMenuFollowsIt", 30},
        {"EndToEnd.TheOtherPlayerShowsItsGuildTagAndName", 17},
        {"EndToEnd.ThePartnerBecomesAFriendJoinsThePartyTalksAndIsSilencedByABlock", 52},
        {"EndToEnd.ThePartnersSocketedBladeShowsItsSocketLineInTheTrade", 22},
        {"EndToEnd.ThePlayerMenuTradesWithTheOtherPlayerThenTheCharacterSitsAndStands", 30},
        {"EndToEnd.TheQuickSlotKeyUsesTheSkillRefusedWithoutATargetAndSentOnTheSelectedBoar", 39},
        {"EndToEnd.TheRecoveryScrollWinsBackLostExperienceAndIsUsedUp", 20},
        {"EndToEnd.TheSelectionPanelLeavesTheCharactersAndTheirNamesInSight", 12},
        {"EndToEnd.TheSitKeySitsDownAndStandsUpBesideASellerSeatedAtItsStore", 24},
        {"EndToEnd.TheSkillKeyOpensTheClassPageWithTheLearnedSkillsWhoseIconsCanBePickedUp", 29},
        {"EndToEnd.TheSmithComposesABladeFromTwoMaterialsPlacedFromTheBag", 28},
        {"EndToEnd.TheTileMapKeepsTheNpcNameUnderThePointer", 18},
        {"EndToEnd.TheTradeSearchLetsEscapeCloseItOnceEnterHandsTheKeysBackAndRestartCancelsByItsButton", 31},
        {"EndToEnd.TheWatchLevelUpNoticeKeyHelpAndCostumePreviewShow", 19},
        {"EndToEnd.TheWorldShowsTheStartUpInterfaceChatGoesBothWaysAndTheExitWindowQuits", 39},
        {"EndToEnd.TwoClicksOnTheOreGatherItOnceWithTheStartAndEndAtTheServer", 22},
        {"FishingEndToEnd.FishingCatchesAFishStrikesWithSpaceAndTheRouletteDeliversThePrize", 50},
        {"GameFolderEndToEnd.AReadOnlyGameFolderIsPlayedAndTheUsersFilesGoToTheirFolders", 21},
        {"GatheringTool.EveryGatheringSpendsAUseOfThePickAndTheWornPickIsRefused", 23},
        {"HelpPageEndToEnd.TheHelpPageWrapsItsLongLineAndItsLinkOpensTheLinkedPage", 20},
        {"QuestEndToEnd.TheInnkeepersQuestIsAcceptedTheBoarSlainAndARewardChosen", 51},
        {"QuestEndToEnd.TheJournalListsTheAcceptedQuestAndGivesItUp", 22},
        {"QuestRewardsEndToEnd.ARecallRechargeQuestCompletesAfterARechargeAtAnotherNpc", 30},
        {"QuestRewardsEndToEnd.TheJournalsCountMovesWhileItIsOpen", 22},
        {"RidingEndToEnd.TheVehicleKeySummonsTheMountRidesItAndSendsItAway", 20},
        {"UnreachableHelpEndToEnd.TheHelpWindowSaysThePageIsNotAvailableWhenItsHostIsUnreachable", 19},
    };
    return seconds;
}

// Takes the element at position size / 2 of the sorted order, which for an even count is the upper
// of the two middle values: 10, 20, 30, 40 gives 30. The map's iteration order is unspecified, but
// the result depends on the values alone, so each shard's process arrives at the same number.
int MedianSeconds() {
    std::vector<int> all;
    for (const auto& [name, seconds] : MeasuredSeconds()) all.push_back(seconds);
    // With an empty table every test weighs 1, not 0: zero costs would leave all loads tied at 0,
    // and the tie rule would then put every test in shard 0.
    if (all.empty()) return 1;
    // Only the middle element has to reach its sorted place, so a partial ordering is enough.
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2), all.end());
    return all[all.size() / 2];
}

// The shard (0 .. shards - 1) of each test: the costliest first, each to the shard with the least so far
// (the lowest index on a tie). Every shard works out the same split from the same list.
std::vector<int> SplitByCost(const std::vector<std::string>& names, int shards) {
    const int median = MedianSeconds();
    // Each pair holds a cost and the test's position in names, so that sorting by cost does not
    // lose which test it belongs to.
    std::vector<std::pair<int, size_t>> order;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto found = MeasuredSeconds().find(names[i]);
        order.emplace_back(found != MeasuredSeconds().end() ? found->second : median, i);
    }
    // Equal costs are ordered by name because std::sort does not keep equal elements in their
    // former order. The shards are separate processes that never compare notes, so a tie left open
    // could put a test in two shards or in none.
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : names[a.second] < names[b.second];
    });
    // Seconds given to each shard so far. There must be at least one shard, since an empty vector
    // has no lightest element to index; main calls this only with more than one.
    std::vector<long> load(static_cast<size_t>(shards), 0);
    std::vector<int> shardOf(names.size(), 0);
    for (const auto& [cost, index] : order) {
        // min_element returns the first of equal minima, which gives the tie to the lowest index.
        // Costs 60, 50, 30, 20 over two shards: 60 goes to shard 0, 50 to shard 1, 30 to shard 1
        // (50 against 60), 20 to shard 0 (60 against 80), and both end at 80.
        const size_t lightest =
            static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        load[lightest] += cost;
        // Stored under the test's position in names, not its rank by cost, so the caller can read
        // both vectors with one index.
        shardOf[index] = static_cast<int>(lightest);
    }
    return shardOf;
}

// Accepts a whole decimal number from 0 to 1000 and leaves *value untouched on failure. Null, as
// getenv gives for an unset variable, is a failure too.
bool ReadNumber(const char* text, int* value) {
    // An empty string needs its own check: strtol would stop at once on the terminator and the
    // text would pass as 0.
    if (!text || !*text) return false;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // Text left after the digits, as in "3x", is refused. A number too large for long comes back
    // from strtol as its limit and fails the range check, which also makes the cast to int
    // lossless.
    if (*end != '\0' || number < 0 || number > 1000) return false;
    *value = static_cast<int>(number);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int shards = 0, index = 0;
    // Flags are read only after InitGoogleTest has parsed them. If one condition fails, the
    // environment stays as it was and Google Test handles the shard variables itself; this also
    // covers an index outside the shard count. Listing is left out so that it still names the
    // tests of all shards' shares as Google Test would.
    if (ReadNumber(std::getenv("GTEST_TOTAL_SHARDS"), &shards) &&
        ReadNumber(std::getenv("GTEST_SHARD_INDEX"), &index) && shards > 1 && index < shards &&
        GTEST_FLAG_GET(filter) == "*" && !GTEST_FLAG_GET(list_tests)) {
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        std::vector<std::string> names;
        // The totals include disabled tests, so these take a place in the split as well; whether
        // they run remains Google Test's decision.
        for (int s = 0; s < unit.total_test_suite_count(); ++s) {
            const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t)
                names.push_back(std::string(suite.name()) + "." + suite.GetTestInfo(t)->name());
        }
        const std::vector<int> shardOf = SplitByCost(names, shards);
        // Full names joined by colons, such as "A.x:B.y", form a filter that selects just these
        // tests.
        std::string filter;
        for (size_t i = 0; i < names.size(); ++i)
            if (shardOf[i] == index) filter += (filter.empty() ? "" : ":") + names[i];
        // Google Test's own split (by place in the list) must not cut this shard's share again.
        unsetenv("GTEST_TOTAL_SHARDS");
        // Both variables have to go, and before RUN_ALL_TESTS reads them: Google Test treats an
        // index without a total as an error and exits.
        unsetenv("GTEST_SHARD_INDEX");
        // A shard left with nothing runs nothing (a filter naming no test).
        GTEST_FLAG_SET(filter, filter.empty() ? "-*" : filter);
    }
    return RUN_ALL_TESTS();
}
