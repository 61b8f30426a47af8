#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemTextsKit.h"
#include "ItemUseKit.h"
#include "item/AidItemCount.h"
#include "world/SceneGraphClass.h"

namespace aiditemcounttest {

constexpr uint32_t kArrows = 0x1D0001;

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
    EXPECT_EQ(chat.lines, std::vector<std::string>{"ArrowsT3306"});
    EXPECT_EQ(chat.kinds, std::vector<int>{12});
}

}  // namespace aiditemcounttest
