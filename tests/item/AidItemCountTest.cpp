/*
 * Sets ammunition counts on the player's arrows and checks what follows: a count above zero is
 * stored in the stack, while zero removes the item, equips another stack and renews the target, or
 * writes a chat notice when no stack is left. The fixture registers the arrow script and makes the
 * player the local one in its own scene graph before each test. For the second test a recorder
 * stands in for the installed targeting services and keeps the targets chosen through them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemTextsKit.h"
#include "ItemUseKit.h"
#include "core/NeutralServices.h"
#include "core/ServiceHub.h"
#include "item/AidItemCount.h"
#include "world/SceneGraphClass.h"

namespace aiditemcounttest {

constexpr uint32_t kArrows = 0x1D0001;

// The local player's mark and selected targets as the targeting services keep them; what the ammunition
// count asks of them is recorded.
class MarkedTargets final : public NeutralTargetingServices {
public:
    // The services installed before are kept and put back by the destructor, so nested instances
    // must be destroyed in reverse order of creation.
    MarkedTargets() : m_Previous(Services().InstalledTargeting()) { Services().SetTargeting(this); }
    ~MarkedTargets() override { Services().SetTargeting(m_Previous); }
    MarkedTargets(const MarkedTargets&) = delete;
    MarkedTargets& operator=(const MarkedTargets&) = delete;
    HalixID2 GetMarkTarget(const NetEntityClass2*) override { return mark; }
    HalixID2 GetSelectedTarget(const NetEntityClass2*) override { return selected; }
    void ClearTargets(NetEntityClass2*) override {}
    void SetTarget(NetEntityClass2*, const HalixID2& id) override { current = id; }
    void SetSelectedTarget(NetEntityClass2*, const HalixID2& id) override { selected = id; }
    void SelectTargetChecked(NetEntityClass2*, NetEntityClass2* target) override {
        // A null target is recorded as a default HalixID2, so a call with null still shows up in
        // the list.
        checked.push_back(target ? target->GetID() : HalixID2());
    }
    HalixID2 mark, selected, current;
    std::vector<HalixID2> checked;

private:
    TargetingServices* m_Previous;
};

class AidItemCountTest : public itemtest::ItemUseFixture {
protected:
    void SetUp() override {
        ItemUseFixture::SetUp();
        kit.AddScript(kArrows, 29, {{10, 250}}, "Arrows");
        SceneGraphClass::SetInstance(&graph);
        graph.AddEntity(&player);
        graph.SetLocalPlayerKey(player.GetID());
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the player leaves the graph and the graph stops being the
        // instance before the base fixture tears down.
        graph.RemoveEntity(&player);
        SceneGraphClass::SetInstance(nullptr);
        ItemUseFixture::TearDown();
    }
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    itemtest::ScopedTexts texts{{3306}};
};

TEST_F(AidItemCountTest, ACountIsStoredAndTheLastArrowTakesTheItem) {
    HalixItem* quiver = Put(kArrows, 1, 1, 0, 40);
    SetAidItemCount(1, 5);
    EXPECT_EQ(quiver->GetAttribute(kItemAttrStack), 5);
    SetAidItemCount(99, 0);  // an unknown id changes nothing
    EXPECT_EQ(items.FindItemByID(1), quiver);

    HalixItem* spare = Put(kArrows, 2, 1, 1, 40);
    SetAidItemCount(1, 0);
    EXPECT_EQ(items.FindItemByID(1), nullptr) << "used up";
    EXPECT_EQ(items.FindItemByID(2), spare);
    EXPECT_TRUE(chat.lines.empty()) << "a replacement follows: no notice";

    SetAidItemCount(2, 0);
    EXPECT_EQ(items.FindItemByID(2), nullptr);
    // The notice is the script name "Arrows" followed at once by T3306, the entry for text 3306 in
    // texts.
    EXPECT_EQ(chat.lines, std::vector<std::string>{"ArrowsT3306"});
    EXPECT_EQ(chat.kinds, std::vector<int>{12});
}

// The spare is equipped in the ammunition slot and the living marked target becomes the selected one,
// chosen again with the player's checks; the current target is left to that choice.
TEST_F(AidItemCountTest, TheSpareIsEquippedAndTheMarkedTargetChosenAgain) {
    MarkedTargets targets;
    itemtest::UsePlayer other;
    other.SetKey(HalixID2(kPlayerType, 88));
    other.ForceState(0x60006);
    graph.AddEntity(&other);
    targets.mark = other.GetID();
    Put(kArrows, 1, 1, 0, 40);
    Put(kArrows, 2, 1, 1, 40);
    SetAidItemCount(1, 0);
    EXPECT_EQ(targets.selected, other.GetID());
    EXPECT_TRUE(targets.current.IsNull());
    EXPECT_EQ(targets.checked, std::vector<HalixID2>{other.GetID()});
    // The graph is a fixture member and outlives this local entity, so the pointer must come out
    // before other is destroyed.
    graph.RemoveEntity(&other);
}

}  // namespace aiditemcounttest
