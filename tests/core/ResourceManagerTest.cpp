/*
 * Drives HalixResourceManager with fake resources that count their reloads and note their real
 * unloads, and checks registration, reference counts, budgets, trimming, pools and names. The
 * fixture zeroes the global byte counters and sets known budgets; the tests then add fakes, fetch,
 * release or trim, and read back usage, resume points and unload order. Texture usage follows the
 * global TextureMemoryBytes, which texture fakes change as they load and unload and which some
 * tests raise by hand to push the category over budget. The last two tests work the manager from
 * several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/HalixResourceManager.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "support/BugReportCapture.h"

namespace {

// Fakes in the order they really dropped their data; ReleaseData on an already unloaded fake adds
// nothing. It outlives a single test, so SetUp empties it.
std::vector<HalixResource*> g_UnloadOrder;

// A texture-category fake keeps TextureMemoryBytes while it is loaded, as HalixTexture does.
class FakeResource : public HalixResource {
public:
    FakeResource(uint32_t size, bool texture = false) : m_Texture(texture) {
        SetSize(size);
        if (m_Texture) TextureMemoryBytes += size;
    }
    bool Recreate() override {
        // Failures are spent before anything else changes, so a failed try leaves the load state
        // and the byte counter as they were.
        if (failures > 0) {
            --failures;
            return false;
        }
        // exchange answers the former state, so the bytes are added once per change from unloaded
        // to loaded, even if two threads reload together. ReleaseData takes them off in the same
        // way.
        if (!m_Loaded.exchange(true) && m_Texture) TextureMemoryBytes += GetSize();
        ++recreates;
        return true;
    }
    bool ReleaseData() override {
        if (m_Loaded.exchange(false)) {
            if (m_Texture) TextureMemoryBytes -= GetSize();
            g_UnloadOrder.push_back(this);
        }
        return true;
    }
    bool IsUnloaded() override { return !m_Loaded.load(); }
    // Counts the call and frees nothing. The counter is static and runs on across tests, so a test
    // compares it with a value read beforehand.
    void Destroy() override { ++destroyed; }
    void ApplyTextureDetail(int level) override { detail = level; }

    std::atomic<int> failures{0};
    std::atomic<int> recreates{0};
    int detail = -1;
    static inline int destroyed = 0;

private:
    std::atomic<bool> m_Loaded{true};
    bool m_Texture;
};

// The category fills the upper 16 bits of the code and the kind the lower 16: Handle(50, 1, 160)
// has the code 0x3200A0. A kind above 0xFFFF would spill into the category.
ResHandle Handle(uint32_t category, uint32_t id, uint32_t kind = 10) {
    return ResHandle{category << 16 | kind, id};
}

// In bytes: 20,971,520 common, 31,457,280 texture and 10,485,760 each for vertex and sound. The
// sizes used in the tests are fitted to these numbers, so changing a budget can change which fakes
// a trim unloads.
constexpr uint32_t kCommonBudget = 0x1400000, kTextureBudget = 0x1E00000, kVertexBudget = 0xA00000,
                   kSoundBudget = 0xA00000;

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextureMemoryBytes = 0;
        StaticVertexBufferBytes = 0;
        StaticIndexBufferBytes = 0;
        g_UnloadOrder.clear();
        ASSERT_TRUE(manager.SetBudgets(kCommonBudget, kTextureBudget, kVertexBudget, kSoundBudget));
    }
    // Only category 50 makes a fake that moves TextureMemoryBytes. The access time is set before
    // registration, so the manager never sees the fake without it.
    FakeResource* Add(ResHandle h, uint32_t size, int64_t lastAccess = 0) {
        auto* r = new FakeResource(size, h.Category() == 50);
        r->SetLastAccess(lastAccess);
        EXPECT_TRUE(manager.AddLoadedResource(h, r));
        return r;
    }
    HalixResourceManager manager;
};

}  // namespace

TEST(ResHandleOrder, ByCodeThenId) {
    EXPECT_TRUE(ResHandle::Null().IsNull());
    EXPECT_TRUE((ResHandle{1, 0xFFFFFFFF} < ResHandle{2, 0}));
    // Ids compare as unsigned numbers; a signed comparison would put 0x80000000 before 1 and fail
    // here.
    EXPECT_TRUE((ResHandle{0x80000000, 1} < ResHandle{0x80000000, 0x80000000}));
    EXPECT_EQ(HalixResourceManager::CategoryOf(35), HalixResourceManager::kCommon);
    EXPECT_EQ(HalixResourceManager::CategoryOf(70), HalixResourceManager::kSound);
    EXPECT_EQ(HalixResourceManager::CategoryOf(71), HalixResourceManager::kCommon);
}

TEST_F(ResourceManagerTest, RegistrationReferencesAndDestruction) {
    ResHandle h = Handle(30, 5);
    FakeResource* r = Add(h, 1000);
    EXPECT_EQ(r->GetHandle(), h);
    auto* twin = new FakeResource(1);
    // The handle is taken, so the first resource stays registered and the refused twin still
    // belongs to the test, which deletes it.
    EXPECT_FALSE(manager.AddResource(h, twin));
    EXPECT_EQ(manager.FindResource(h), r);
    delete twin;

    EXPECT_EQ(manager.ReleaseResource(Handle(30, 6)), -1);
    EXPECT_EQ(manager.ReleaseResourceOf(nullptr), -1);
    EXPECT_EQ(manager.AddRefResource(h), r);
    EXPECT_EQ(r->GetRefCount(), 1);
    int before = FakeResource::destroyed;
    // One reference is still out, so the resource is neither destroyed nor taken off the map.
    EXPECT_FALSE(manager.DestroyResource(h));
    EXPECT_EQ(manager.FindResource(h), r);
    EXPECT_EQ(manager.ReleaseResourceOf(r), 0);
    EXPECT_EQ(manager.ReleaseResource(h), -1);  // unbalanced: answered as such, the count stays at 0
    EXPECT_EQ(r->GetRefCount(), 0);
    // Common resources count double: a size of 1000 gives a usage of 2000.
    EXPECT_EQ(manager.GetUsage(HalixResourceManager::kCommon), 2000u);
    EXPECT_TRUE(manager.DestroyResource(h));
    EXPECT_EQ(FakeResource::destroyed, before + 1);
    EXPECT_EQ(manager.FindResource(h), nullptr);
    EXPECT_EQ(manager.GetUsage(HalixResourceManager::kCommon), 0u);
    EXPECT_FALSE(manager.DestroyResource(h));
}

TEST_F(ResourceManagerTest, MemoMapHoldsOneReferenceUntilItOutgrowsHalfTheBudget) {
    ResHandle small = Handle(50, 1, 160);
    FakeResource* s = Add(small, 1000);
    // The first call takes a reference for the memo; the other 99 are answered without taking
    // more, so callers of GetResource owe no release.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(manager.GetResource(small), s);
    EXPECT_EQ(s->GetRefCount(), 1);
    manager.FlushMemoMaps();
    EXPECT_EQ(s->GetRefCount(), 1);  // the memo is small: it keeps its entries

    // At 15,728,641 bytes this one alone is a byte over half the texture budget. The flush then
    // gives up the whole memo, the small entry included.
    ResHandle big = Handle(50, 2, 160);
    FakeResource* b = Add(big, kTextureBudget / 2 + 1);
    EXPECT_EQ(manager.GetResource(big), b);
    manager.FlushMemoMaps();
    EXPECT_EQ(s->GetRefCount(), 0);
    EXPECT_EQ(b->GetRefCount(), 0);
    EXPECT_GT(s->GetLastAccess(), 0);
    EXPECT_EQ(manager.GetResource(Handle(50, 3)), nullptr);
}

TEST_F(ResourceManagerTest, TexturePassUnloadsOldestFirstAndResumes) {
    std::vector<FakeResource*> textures;
    // Access times fall from 1000 to 966 as handles rise, so age runs against handle order. That
    // tells apart which textures a pass picks (by handle) and the order it unloads them in (by
    // age).
    for (uint32_t i = 0; i < 35; ++i) textures.push_back(Add(Handle(50, 100 + i), 1000000, 1000 - i));
    ASSERT_GT(manager.GetUsage(HalixResourceManager::kTexture), kTextureBudget);
    EXPECT_TRUE(manager.TrimTexture());
    // Four unloads would already bring 35,000,000 bytes under the budget; the pass goes on until
    // fifteen are gone and 20,000,000 remain.
    ASSERT_EQ(g_UnloadOrder.size(), 15u);
    // The first fifteen in handle order, least recently used (latest handle) first.
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(g_UnloadOrder[i], textures[14 - i]);
    // A pass that met its goal leaves the last handle it picked as the resume point: 100 + 14.
    EXPECT_EQ(manager.GetResumePoint(HalixResourceManager::kTexture), Handle(50, 114));
    // An exact comparison holds because a float represents whole numbers up to 16,777,216 without
    // rounding.
    EXPECT_EQ(manager.GetTrimmedBytes(), 15000000.0f);
    EXPECT_EQ(manager.GetUsage(HalixResourceManager::kTexture), 20000000u);

    // Within budget now: nothing moves.
    g_UnloadOrder.clear();
    EXPECT_TRUE(manager.TrimTexture());
    EXPECT_TRUE(g_UnloadOrder.empty());
    EXPECT_EQ(manager.GetResumePoint(HalixResourceManager::kTexture), Handle(50, 114));

    // Fetching an unloaded texture reloads it.
    HalixResource* again = manager.FindOrReloadResource(Handle(50, 103));
    ASSERT_EQ(again, textures[3]);
    EXPECT_FALSE(again->IsUnloaded());
    EXPECT_EQ(textures[3]->recreates.load(), 1);
    EXPECT_EQ(again->GetRefCount(), 1);
}

TEST_F(ResourceManagerTest, PassVisitsAtMostTwentyThousandEntries) {
    const uint32_t total = HalixResourceManager::kMaxVisited + 5;
    std::vector<FakeResource*> textures;
    for (uint32_t i = 0; i < total; ++i) textures.push_back(Add(Handle(50, i), 100));
    TextureMemoryBytes += 40000000;  // over budget, but the small textures never reach the threshold
    EXPECT_FALSE(manager.TrimTexture());
    EXPECT_EQ(g_UnloadOrder.size(), static_cast<size_t>(HalixResourceManager::kMaxVisited));
    EXPECT_TRUE(textures[HalixResourceManager::kMaxVisited - 1]->IsUnloaded());
    EXPECT_FALSE(textures[HalixResourceManager::kMaxVisited]->IsUnloaded());
    // Stopped by the visit limit, the pass leaves the first handle it did not reach, not the last
    // one it picked.
    EXPECT_EQ(manager.GetResumePoint(HalixResourceManager::kTexture),
              Handle(50, HalixResourceManager::kMaxVisited));
    EXPECT_FALSE(manager.IsDirty(HalixResourceManager::kTexture));

    // The next pass, after a release, takes the rest and wraps to the start.
    ASSERT_EQ(manager.AddRefResource(Handle(50, 0)), textures[0]);
    // The balanced pair is there to set the dirty flag again; with the flag clear, TrimTexture
    // would not start a pass.
    manager.ReleaseResource(Handle(50, 0));
    g_UnloadOrder.clear();
    EXPECT_FALSE(manager.TrimTexture());
    EXPECT_EQ(g_UnloadOrder.size(), 5u);
    // Null means the pass ran to the end of the map, so the following one begins at the first
    // handle.
    EXPECT_TRUE(manager.GetResumePoint(HalixResourceManager::kTexture).IsNull());
    TextureMemoryBytes -= 40000000;
}

TEST_F(ResourceManagerTest, CommonPassCountsSizesTwice) {
    FakeResource* a = Add(Handle(30, 1), 1000);
    FakeResource* anim = Add(Handle(30, 2), 6000000);
    FakeResource* c = Add(Handle(30, 3), 1000);
    // Lowest handle, so the pass meets it first; its reference makes the pass step over it,
    // however much it would free.
    FakeResource* held = Add(Handle(30, 0), 9000000);
    held->AddRef();
    ASSERT_EQ(manager.GetUsage(HalixResourceManager::kCommon), 2u * (1000 + 6000000 + 1000 + 9000000));
    EXPECT_TRUE(manager.TrimCommon());
    EXPECT_TRUE(a->IsUnloaded());
    // Usage starts at 30,004,000. Unloading the first idle fake frees 2,000 and this one
    // 12,000,000, which meets the goal at 18,002,000 before the third is reached.
    EXPECT_TRUE(anim->IsUnloaded());
    EXPECT_FALSE(c->IsUnloaded());
    EXPECT_FALSE(held->IsUnloaded());
    EXPECT_EQ(manager.GetResumePoint(HalixResourceManager::kCommon), Handle(30, 2));
    EXPECT_EQ(manager.GetUsage(HalixResourceManager::kCommon), 2u * (1000 + 9000000));
}

TEST_F(ResourceManagerTest, PassThatFallsShortClearsItsDirtyFlagUntilARelease) {
    FakeResource* idle = Add(Handle(35, 1), 3000000);
    FakeResource* held = Add(Handle(35, 2), 9000000);
    held->AddRef();
    // Usage drops from 24,000,000 to 18,000,000, which is within budget, and the answer is still
    // false: success is measured against the pass's own goal, not against the budget.
    EXPECT_FALSE(manager.TrimCommon());
    EXPECT_TRUE(idle->IsUnloaded());
    EXPECT_FALSE(manager.IsDirty(HalixResourceManager::kCommon));
    EXPECT_TRUE(manager.GetResumePoint(HalixResourceManager::kCommon).IsNull());

    FakeResource* later = Add(Handle(35, 0), 2000000);
    ASSERT_GT(manager.GetUsage(HalixResourceManager::kCommon), kCommonBudget);
    // With the flag clear the call answers true without unloading anything, though usage is
    // 22,000,000. True therefore does not prove that the category is within budget.
    EXPECT_TRUE(manager.TrimCommon());
    EXPECT_FALSE(later->IsUnloaded());

    // The count falling to 0 makes a new candidate, which is what marks the category dirty and
    // lets the next trim do work.
    EXPECT_EQ(manager.ReleaseResource(Handle(35, 2)), 0);
    EXPECT_TRUE(manager.IsDirty(HalixResourceManager::kCommon));
    manager.TrimCommon();
    EXPECT_TRUE(later->IsUnloaded());
    EXPECT_TRUE(held->IsUnloaded());
}

TEST_F(ResourceManagerTest, FailedReloadReturnsTheResourceUnloadedWithAReference) {
    auto* r = new FakeResource(1000);
    r->ReleaseData();
    ASSERT_TRUE(manager.AddResource(Handle(60, 1), r));
    // Enough to fail the first try and the retry. A third try would succeed, so finding the fake
    // still unloaded shows there is none.
    r->failures = 2;
    EXPECT_EQ(manager.FindOrReloadResource(Handle(60, 1)), r);
    EXPECT_TRUE(r->IsUnloaded());
    // The reference is given even though the reload failed, so a caller must release the resource
    // whenever the pointer is not null.
    EXPECT_EQ(r->GetRefCount(), 1);
    EXPECT_EQ(manager.GetUsage(HalixResourceManager::kSound), 0u);
    // The second try comes after freeing memory of its category.
    FakeResource* idle = Add(Handle(60, 2), 5000);
    r->failures = 1;
    EXPECT_EQ(manager.FindOrReloadResource(Handle(60, 1)), r);
    EXPECT_FALSE(r->IsUnloaded());
    // Sound usage was only 5000 bytes, far below its budget: the retry frees idle resources
    // whether or not the category is over.
    EXPECT_TRUE(idle->IsUnloaded());
    EXPECT_EQ(manager.GetUsage(HalixResourceManager::kSound), 1000u);
}

TEST_F(ResourceManagerTest, TextureDetail) {
    FakeResource* world = Add(Handle(50, 1, 10), 10);
    FakeResource* ui = Add(Handle(50, 2, 50), 10);
    FakeResource* off = Add(Handle(50, 3, 10), 10);
    off->ReleaseData();
    // Levels above 2 are cut to 2. The value -1 in a fake means ApplyTextureDetail was not called,
    // as for the kind 50 texture and the unloaded one.
    manager.SetTextureDetail(5);
    EXPECT_EQ(manager.GetTextureDetail(), 2);
    EXPECT_EQ(world->detail, 2);
    EXPECT_EQ(ui->detail, -1);
    EXPECT_EQ(off->detail, -1);
    world->detail = -1;
    // Setting the level already in force reaches no texture, so the -1 written just before
    // survives.
    manager.SetTextureDetail(2);
    EXPECT_EQ(world->detail, -1);
}

// An oversized resource is reported when the pass unloads it and again when its usage is released.
TEST_F(ResourceManagerTest, AnOversizedResourceUnloadedByATrimIsReportedTwice) {
    testsupport::BugReportCapture reports;
    // Its 11,000,000 bytes count as 22,000,000, so this single resource takes the common category
    // over budget.
    FakeResource* big = Add(Handle(35, 9), 11000000);
    ASSERT_GT(manager.GetUsage(HalixResourceManager::kCommon), kCommonBudget);
    const size_t before = reports.Count("Resource Too Big!");
    manager.TrimCommon();
    ASSERT_TRUE(big->IsUnloaded());
    EXPECT_EQ(reports.Count("Resource Too Big!") - before, 2u);
}

// One box, then the process ends with exit code 0.
TEST(ResourceManagerBudgets, BudgetBelowItsMinimumEndsTheProcess) {
    HalixResourceManager manager;
    win32::ClearMessageBoxHistory();
    win32::PushMessageBoxAnswer(1);
    std::vector<UINT> exits;
    win32::SetExitProcessHook([&](UINT code) { exits.push_back(code); });
    // 31,457,279 is one byte below the texture minimum of 30 * 1024 * 1024. The hook returns
    // instead of ending the process, which is why SetBudgets can answer false here.
    EXPECT_FALSE(manager.SetBudgets(0x1400000, 31457279, 0xA00000, 0xA00000));
    // The hook holds a reference to the local vector, so it has to go before the test returns.
    win32::SetExitProcessHook(nullptr);
    EXPECT_EQ(exits, std::vector<UINT>{0});
    auto history = win32::MessageBoxHistory();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].text, "texture buffer > 30 mega");
    EXPECT_EQ(history[0].caption, "");
    EXPECT_EQ(manager.GetFactory(), nullptr);
}

TEST(ResourceManagerNames, PartNameSet) {
    {
        HalixResourceManager manager;
        HalixResourceManager::RegisterPartName("C_AM_HAIR01.GMF");
        EXPECT_TRUE(HalixResourceManager::IsNameRegistered(3, "C_AM_HAIR01.GMF"));
        EXPECT_FALSE(HalixResourceManager::IsNameRegistered(3, "c_am_hair01.gmf"));
        EXPECT_FALSE(HalixResourceManager::IsNameRegistered(0, "C_AM_HAIR01.GMF"));
        EXPECT_FALSE(HalixResourceManager::IsNameRegistered(9, "C_AM_HAIR01.GMF"));
    }
    // The names sit behind static functions but go with the manager: once it is destroyed, the set
    // is empty again.
    EXPECT_FALSE(HalixResourceManager::IsNameRegistered(3, "C_AM_HAIR01.GMF"));
}

TEST(ResourceManagerPools, PooledObjectsRefillThirtyAndOne) {
    struct Bone {
        int value = 0;
    };
    // The class is registered before the manager is built, and the new manager already has 1000
    // objects waiting.
    HalixResourceManager::RegisterPoolClass<Bone>(HalixResourceManager::kPoolCoreBone);
    HalixResourceManager manager;
    EXPECT_EQ(manager.TakeObject(HalixResourceManager::kPoolProjectedShadow), nullptr);  // no class here
    ASSERT_EQ(manager.PoolAvailable(HalixResourceManager::kPoolCoreBone), 1000u);
    std::vector<Bone*> taken;
    for (int i = 0; i < 1001; ++i) taken.push_back(manager.Take<Bone>(HalixResourceManager::kPoolCoreBone));
    // The 1001st take finds the pool empty; 31 objects are made, one is handed out and 30 stay.
    // Giving all 1001 back makes 1031.
    EXPECT_EQ(manager.PoolAvailable(HalixResourceManager::kPoolCoreBone), 30u);
    for (Bone* b : taken) manager.GiveObject(HalixResourceManager::kPoolCoreBone, b);
    EXPECT_EQ(manager.PoolAvailable(HalixResourceManager::kPoolCoreBone), 1031u);
}

TEST_F(ResourceManagerTest, ThreadsFetchAndReleaseWhileTrimsRun) {
    // Small textures far over budget: every fetch runs a texture pass.
    std::vector<ResHandle> handles;
    for (uint32_t i = 0; i < 64; ++i) {
        handles.push_back(Handle(50, i));
        Add(handles.back(), 600000, i);
    }
    // Even with all 64 textures unloaded, these 40,000,000 bytes alone exceed the budget, so the
    // pressure to trim never ends.
    TextureMemoryBytes += 40000000;  // keep the category over budget
    std::atomic<int> unloadedWhileHeld{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < 400; ++n) {
                // 5 and 64 share no factor, so each thread goes through all 64 handles every 64
                // rounds. The threads start 3 apart and keep meeting on the same textures.
                ResHandle h = handles[static_cast<size_t>((n * 5 + t * 3) % 64)];
                HalixResource* r = manager.FindOrReloadResource(h);
                if (!r) continue;
                std::this_thread::yield();
                // The rule under test: while a reference is held, no trim from another thread may
                // unload the resource. The yield before it gives such a trim time to run.
                if (r->IsUnloaded()) ++unloadedWhileHeld;
                manager.ReleaseResource(h);
                if (HalixResource* q = manager.AddRefResource(h)) {
                    manager.ReleaseResourceOf(q);
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    TextureMemoryBytes -= 40000000;
    EXPECT_EQ(unloadedWhileHeld.load(), 0);
    // A count other than 0 would mean a reference was lost or doubled between threads.
    for (ResHandle h : handles) EXPECT_EQ(manager.FindResource(h)->GetRefCount(), 0);
}

TEST_F(ResourceManagerTest, NamesCanBeRegisteredWhileTheBudgetsReplaceTheFactory) {
    std::atomic<bool> done{false};
    // Ids from 1000 up: the namer may still run after the last replacement, and the first name wins.
    std::thread namer([&] {
        for (uint32_t i = 1000; !done.load(); ++i) manager.RegisterHandleName(Handle(10, i), "n");
    });
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(manager.SetBudgets(kCommonBudget, kTextureBudget, kVertexBudget, kSoundBudget));
        EXPECT_EQ(manager.GetBudget(HalixResourceManager::kTexture), kTextureBudget);
    }
    done.store(true);
    namer.join();
    // Id 7 lies below the namer's range, so this name is new and must land in the factory left by
    // the last SetBudgets.
    manager.RegisterHandleName(Handle(10, 7), "seven");
    EXPECT_EQ(manager.GetResourceName(Handle(10, 7)), "seven");
}
