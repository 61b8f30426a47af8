#include <gtest/gtest.h>

#include "core/GemFileSystem.h"
#include "core/HalixResFactory.h"
#include "core/HalixResourceManager.h"
#include "support/TempDir.h"

using testsupport::TempDir;

namespace {

class FakeTexture : public HalixResource {
public:
    bool Create(ResHandle handle, const ResourceRequest& request) override {
        if (!HalixResource::Create(handle, request)) return false;
        return HalixResourceManager::GetInstance()->AddResource(handle, this);
    }
    bool Recreate() override { return true; }
    bool IsUnloaded() override { return true; }
};

class ResFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        HalixResourceManager::RegisterPoolClass<FakeTexture>(HalixResourceManager::kPoolTexture);
        HalixResFactory::RegisterCategory(50, [] {
            return std::make_unique<HalixPooledCategoryFactory<FakeTexture>>(
                50, HalixResourceManager::kPoolTexture);
        });
        manager = std::make_unique<HalixResourceManager>();
        ASSERT_TRUE(manager->SetBudgets(0x1400000, 0x1E00000, 0xA00000, 0xA00000));
        dir.Write("ui/Button.gtx", "0123456789");
        dir.Write("other/button.gtx", "0123");
        dir.Write("ui/upper.GTX", "01");
    }
    ResourceRequest Request(const std::string& relative, int kind = 50) {
        ResourceRequest r;
        r.path = dir.Path() + "\\" + relative;
        r.kind = kind;
        return r;
    }
    TempDir dir;
    std::unique_ptr<HalixResourceManager> manager;
};

}  // namespace

TEST_F(ResFactoryTest, HandlesByBareNameAndKind) {
    ResHandle first = manager->FindHandle(Request("ui\\button.gtx"));
    EXPECT_EQ(first, (ResHandle{50u << 16 | 50, 0x0FFFFFFE}));
    // Folders do not count: the same bare name and kind is the same resource.
    EXPECT_EQ(manager->FindHandle(Request("other\\button.gtx")), first);
    ResHandle effect = manager->FindHandle(Request("ui\\button.gtx", 160));
    EXPECT_EQ(effect, (ResHandle{50u << 16 | 160, 0x0FFFFFFD}));
    EXPECT_EQ(manager->GetResourceName(first), "button.gtx");

    HalixResource* r = manager->FindResource(first);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetSize(), 10u);
    EXPECT_EQ(r->GetName().substr(dir.Path().size()), "\\ui\\button.gtx");  // lower-cased on the way
}

TEST_F(ResFactoryTest, InvalidNamesAndFailedCreation) {
    EXPECT_TRUE(manager->FindHandle(Request("ui\\upper.GTX")).IsNull());
    EXPECT_TRUE(manager->FindHandle(Request("ui\\noextension")).IsNull());
    EXPECT_TRUE(manager->FindHandle(Request("ui\\model.gmf")).IsNull());  // no mesh factory here

    size_t pooled = manager->PoolAvailable(HalixResourceManager::kPoolTexture);
    int live = HalixResource::LiveCount();
    EXPECT_TRUE(manager->FindHandle(Request("ui\\missing.gtx")).IsNull());
    // The failed object was destroyed, not given back.
    EXPECT_EQ(manager->PoolAvailable(HalixResourceManager::kPoolTexture), pooled - 1);
    EXPECT_EQ(HalixResource::LiveCount(), live - 1);
    dir.Write("ui/missing.gtx", "now here");
    EXPECT_FALSE(manager->FindHandle(Request("ui\\missing.gtx")).IsNull());
    EXPECT_EQ(manager->GetResourceName(ResHandle{50u << 16 | 50, 1}), "");
}

TEST_F(ResFactoryTest, DestroyedResourceIsForgottenByName) {
    ResHandle h = manager->FindHandle(Request("ui\\button.gtx"));
    ASSERT_TRUE(manager->DestroyResource(h));
    EXPECT_EQ(manager->GetResourceName(h), "");
    ResHandle again = manager->FindHandle(Request("ui\\button.gtx"));
    EXPECT_FALSE(again.IsNull());
    EXPECT_NE(again, h);
}

TEST_F(ResFactoryTest, KeyedHandlesAreFoundByTheirKey) {
    ResHandle a = manager->CreateHandle(Request("ui\\button.gtx"), "skin:button");
    ASSERT_FALSE(a.IsNull());
    EXPECT_EQ(manager->CreateHandle(Request("other\\button.gtx"), "skin:button"), a);
    EXPECT_NE(manager->FindHandle(Request("ui\\button.gtx")), a);
    EXPECT_EQ(manager->GetResourceName(a), "skin:button");
    EXPECT_TRUE(manager->DestroyResource(a));
}

TEST(ResFactoryKinds, KindCodesToNameMaps) {
    EXPECT_EQ(HalixCategoryFactory::MapIndexOfKind(10), 0);
    EXPECT_EQ(HalixCategoryFactory::MapIndexOfKind(160), 15);
    EXPECT_EQ(HalixCategoryFactory::MapIndexOfKind(55), 0);
    EXPECT_EQ(HalixCategoryFactory::MapIndexOfKind(170), 0);
}
