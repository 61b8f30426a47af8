// The end-to-end binary's own main: run as one of several shards (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX),
// it splits the tests by their cost instead of by their place in the list, so that the slowest runs spread
// over the shards and the shards end together. Each test still runs in exactly one shard. With a filter of
// the caller's own, or without shards, it runs as any test binary does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Seconds each test took in a run of the three shards side by side (a loaded machine: only the proportions
// count). A test not listed counts as the median of those listed.
const std::unordered_map<std::string, int>& MeasuredSeconds() {
    static const std::unordered_map<std::string, int> seconds = {
        {"AnyScreen.AWindowDraggedTo2048By1536ShowsTheFrameTwiceAsLargeAndTheMouseLandsOnItsPlaces", 21},
        {"AnyScreen.FullScreenOnA1920By1080DesktopKeepsTheFramesShapeWithBarsThatTakeNoClicks", 21},
        {"DisplayOptionsEndToEnd.ShadowsShoreAndScreenshotsInTheWorld", 185},
        {"EndToEnd.ABadugiRoomMadeWithAPasswordPlaysItsThreeExchangeSteps", 32},
        {"EndToEnd.AClassChangeOfTheOtherPlayerShowsItsEffectOnIt", 27},
        {"EndToEnd.AClickOnTheGrassShowsTheDestinationMarker", 26},
        {"EndToEnd.AFallenMonstersLootBoxHandsItsRingToTheBagAndSettlesItsRecord", 77},
        {"EndToEnd.AGrowingPetTakesOffItsYoungLookAtOnce", 34},
        {"EndToEnd.APersonalShopSellsTheSwordThenTheMarketBuysOne", 83},
        {"EndToEnd.ARaiseButtonSpendsAStatPointAndTheServersStatUpdateShows", 19},
        {"EndToEnd.AStaffNoticeAndATestMoveLeaveByteForByteAndTheNoticeComesBackInChat", 112},
        {"EndToEnd.AWarZoneTicketMovesThePlayerThroughTheChosenGate", 60},
        {"EndToEnd.AWhisperFromTheFriendListGoesOutAsAWhisper", 65},
        {"EndToEnd.AreaWarAppliedAtTheHeraldStartedAndEntered", 33},
        {"EndToEnd.AreaWarScoreBoardFollowsTheWarInsideTheZone", 26},
        {"EndToEnd.BaccaratOpensFromTheCardGameChannelAndPlaysOneRound", 38},
        {"EndToEnd.InventoryKeyShowsTheBagWhereADoubleClickDrinksAndADragMoves", 51},
        {"EndToEnd.JoiningThePartnersGuildShowsItsTagAndMemberTree", 33},
        {"EndToEnd.KeysWalkTheCharacterAndTheAutomaticModeSendsTheQueuedStrikeOnTheWay", 75},
        {"EndToEnd.LoginThroughTheCodeAndTheServerListToTheGate", 24},
        {"EndToEnd.OneClickSelectsTheBoarWhereItAppeared", 39},
        {"EndToEnd.PvPKillListRecallsTheCharacterToItsKiller", 41},
        {"EndToEnd.QuickSlotKeysDrinkAPotionWithItsCoolDownAndSwapTheWeapon", 54},
        {"EndToEnd.RightClickingAPotionExplainsIt", 48},
        {"EndToEnd.RightClickingTheInnkeeperOpensItsConversationWindow", 53},
        {"EndToEnd.SelectionThroughTheMapLoginChainIntoTheWorld", 63},
        {"EndToEnd.SkillItemsAndAResetScrollAreUsedAndTheHuntKillsAndLootsTheWolf", 110},
        {"EndToEnd.TheBankerNearTheStartOpensTheBank", 19},
        {"EndToEnd.TheBankerStoresTheSwordAndSomeMoneyAndGivesThemBack", 62},
        {"EndToEnd.TheBoarsLootIsPickedUpThroughTheBasicActionWindow", 43},
        {"EndToEnd.TheBoosterRaisesASocketAndTheTicketerMovesThePlayer", 67},
        {"EndToEnd.TheCardGameMallSellsTheCharmForItsPriceInCardMoney", 22},
        {"EndToEnd.TheCardGameOpensFromTheMinimapAndASutdaRoundEndsWithItsRankedResult", 24},
        {"EndToEnd.TheCharacterKeyOpensTheStatusPageWithTheEquipmentPageUnderIt", 21},
        {"EndToEnd.TheCharacterWalksOntoTheTrapAndItStrikes", 21},
        {"EndToEnd.TheClientStartsAgainstTheSampleAndClosesCleanly", 5},
        {"EndToEnd.TheCrafterProducesTheRecipesBladeFromTheMaterialsInTheBag", 30},
        {"EndToEnd.TheDeadCharacterRevivesThroughTheRespawnWindow", 27},
        {"EndToEnd.TheEnchanterLowersTheStrengthOfASwordDroppedFromTheBag", 31},
        {"EndToEnd.TheFerrymansWarpMovesThePlayerAndReportsIt", 20},
        {"EndToEnd.TheGuildMasterLearnsAGuildSkill", 29},
        {"EndToEnd.TheGuildMasterOpensTheMessagePage", 39},
        {"EndToEnd.TheGuildMasterSeesTheMembersInTheMasterView", 21},
        {"EndToEnd.TheGuildMasterStoresTheSwordInTheGuildWarehouse", 74},
        {"EndToEnd.TheInventoryAndThePartyWindowHideWhatStandsBehindThem", 19},
        {"EndToEnd.TheLootPetIsSummonedFedFollowsLootsAndIsSentAway", 102},
        {"EndToEnd.TheMinimapShowsTheGroundAndTheCharacterAndTheWorldMapKeyOpensIt", 210},
        {"EndToEnd.TheMouseWalksTheCharacterFightsTheBoarToItsDeathZoomsAndTurnsTheCamera", 72},
        {"EndToEnd.TheOpenedSiegeCastleAppearsItsDoorOpensAndBreaks", 47},
        {"EndToEnd.TheOptionWindowOpensWithItsKeyAndCancelLeavesTheClientAsItOpened", 58},
        {"EndToEnd.TheOtherPlayerBowsAndThePlayerMenuFollowsIt", 49},
        {"EndToEnd.TheOtherPlayerShowsItsGuildTagAndName", 18},
        {"EndToEnd.ThePartnerBecomesAFriendJoinsThePartyTalksAndIsSilencedByABlock", 164},
        {"EndToEnd.ThePartnersSocketedBladeShowsItsSocketLineInTheTrade", 26},
        {"EndToEnd.ThePlayerMenuTradesWithTheOtherPlayerThenTheCharacterSitsAndStands", 45},
        {"EndToEnd.TheQuickSlotKeyUsesTheSkillRefusedWithoutATargetAndSentOnTheSelectedBoar", 174},
        {"EndToEnd.TheRecoveryScrollWinsBackLostExperienceAndIsUsedUp", 23},
        {"EndToEnd.TheSelectionPanelLeavesTheCharactersAndTheirNamesInSight", 25},
        {"EndToEnd.TheSitKeySitsDownAndStandsUpBesideASellerSeatedAtItsStore", 62},
        {"EndToEnd.TheSkillKeyOpensTheClassPageWithTheLearnedSkillsWhoseIconsCanBePickedUp", 131},
        {"EndToEnd.TheSmithComposesABladeFromTwoMaterialsPlacedFromTheBag", 35},
        {"EndToEnd.TheTileMapKeepsTheNpcNameUnderThePointer", 48},
        {"EndToEnd.TheTradeSearchLetsEscapeCloseItOnceEnterHandsTheKeysBackAndRestartCancelsByItsButton", 59},
        {"EndToEnd.TheVehicleKeySummonsTheMountRidesItAndSendsItAway", 28},
        {"EndToEnd.TheWatchLevelUpNoticeKeyHelpAndCostumePreviewShow", 66},
        {"EndToEnd.TheWorldShowsTheStartUpInterfaceChatGoesBothWaysAndTheExitWindowQuits", 67},
        {"EndToEnd.TwoClicksOnTheOreGatherItOnceWithTheStartAndEndAtTheServer", 28},
        {"FishingEndToEnd.FishingCatchesAFishStrikesWithSpaceAndTheRouletteDeliversThePrize", 47},
        {"GameFolderEndToEnd.AReadOnlyGameFolderIsPlayedAndTheUsersFilesGoToTheirFolders", 22},
        {"GatheringTool.EveryGatheringSpendsAUseOfThePickAndTheWornPickIsRefused", 25},
        {"HelpPageEndToEnd.TheHelpPageWrapsItsLongLineAndItsLinkOpensTheLinkedPage", 23},
        {"QuestEndToEnd.TheInnkeepersQuestIsAcceptedTheBoarSlainAndARewardChosen", 41},
        {"QuestEndToEnd.TheJournalListsTheAcceptedQuestAndGivesItUp", 28},
        {"QuestRewardsEndToEnd.ARecallRechargeQuestCompletesAfterARechargeAtAnotherNpc", 42},
        {"QuestRewardsEndToEnd.TheJournalsCountMovesWhileItIsOpen", 40},
        {"UnreachableHelpEndToEnd.TheHelpWindowSaysThePageIsNotAvailableWhenItsHostIsUnreachable", 33},
    };
    return seconds;
}

int MedianSeconds() {
    std::vector<int> all;
    for (const auto& [name, seconds] : MeasuredSeconds()) all.push_back(seconds);
    if (all.empty()) return 1;
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2), all.end());
    return all[all.size() / 2];
}

// The shard (0 .. shards - 1) of each test: the costliest first, each to the shard with the least so far
// (the lowest index on a tie). Every shard works out the same split from the same list.
std::vector<int> SplitByCost(const std::vector<std::string>& names, int shards) {
    const int median = MedianSeconds();
    std::vector<std::pair<int, size_t>> order;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto found = MeasuredSeconds().find(names[i]);
        order.emplace_back(found != MeasuredSeconds().end() ? found->second : median, i);
    }
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : names[a.second] < names[b.second];
    });
    std::vector<long> load(static_cast<size_t>(shards), 0);
    std::vector<int> shardOf(names.size(), 0);
    for (const auto& [cost, index] : order) {
        const size_t lightest =
            static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        load[lightest] += cost;
        shardOf[index] = static_cast<int>(lightest);
    }
    return shardOf;
}

bool ReadNumber(const char* text, int* value) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (*end != '\0' || number < 0 || number > 1000) return false;
    *value = static_cast<int>(number);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int shards = 0, index = 0;
    if (ReadNumber(std::getenv("GTEST_TOTAL_SHARDS"), &shards) &&
        ReadNumber(std::getenv("GTEST_SHARD_INDEX"), &index) && shards > 1 && index < shards &&
        GTEST_FLAG_GET(filter) == "*" && !GTEST_FLAG_GET(list_tests)) {
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        std::vector<std::string> names;
        for (int s = 0; s < unit.total_test_suite_count(); ++s) {
            const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t)
                names.push_back(std::string(suite.name()) + "." + suite.GetTestInfo(t)->name());
        }
        const std::vector<int> shardOf = SplitByCost(names, shards);
        std::string filter;
        for (size_t i = 0; i < names.size(); ++i)
            if (shardOf[i] == index) filter += (filter.empty() ? "" : ":") + names[i];
        // Google Test's own split (by place in the list) must not cut this shard's share again.
        unsetenv("GTEST_TOTAL_SHARDS");
        unsetenv("GTEST_SHARD_INDEX");
        // A shard left with nothing runs nothing (a filter naming no test).
        GTEST_FLAG_SET(filter, filter.empty() ? "-*" : filter);
    }
    return RUN_ALL_TESTS();
}
