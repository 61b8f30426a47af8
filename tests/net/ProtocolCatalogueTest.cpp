#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "fixtures/ProtocolCatalogueTable.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/FakeGameServer.h"

namespace {

std::string CatalogueName(const char* name) {
    return name ? name : "";
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = CVariableManagerClass::GetInstance();
        CVariableManagerClass::SetInstance(&variables);
    }
    void TearDown() override { CVariableManagerClass::SetInstance(previous); }

    CVariableManagerClass variables;
    CVariableManagerClass* previous = nullptr;
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
};

TEST_F(CatalogueTest, CatalogueMatchesTheWrittenOutTable) {
    auto table = fixtures::CatalogueCheckTable();
    auto catalogue = ProtocolCatalogue();
    ASSERT_EQ(table.size(), 712u);
    ASSERT_EQ(catalogue.size(), table.size());
    std::map<char, int> perSet;
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& want = table[i];
        const auto& have = catalogue[i];
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << want.id);
        EXPECT_EQ(have.id, want.id);
        const char set = have.set == ProtocolSet::Gate ? 'G' : have.set == ProtocolSet::Chat ? 'C' : 'M';
        EXPECT_EQ(set, want.set);
        EXPECT_EQ(CatalogueName(have.writeName), want.write);
        EXPECT_EQ(CatalogueName(have.readName), want.read);
        EXPECT_EQ(have.write == nullptr, *want.write == '\0');
        EXPECT_EQ(have.read == nullptr, *want.read == '\0');
        ++perSet[want.set];
    }
    EXPECT_EQ(perSet['G'], 22);
    EXPECT_EQ(perSet['M'], 633);
    EXPECT_EQ(perSet['C'], 57);
}

// A name stands for one function: ids that share a name share the function, and different names are
// different functions, so the names checked above say which function each id runs.
TEST_F(CatalogueTest, EachNameIsOneFunction) {
    std::map<std::string, const void*> byName;
    std::map<const void*, std::string> byFunction;
    // ReturnZero has a write and a read form, so names are told apart by direction.
    // Placeholders stand in for many names until each owner registers its own function.
    auto check = [&](const char* direction, const char* name, const void* fn) {
        if (!name) return;
        if (fn == reinterpret_cast<const void*>(&UnregisteredMessageRead) ||
            fn == reinterpret_cast<const void*>(&UnregisteredMessageWrite))
            return;
        const std::string key = std::string(direction) + name;
        auto [it, fresh] = byName.emplace(key, fn);
        EXPECT_EQ(it->second, fn) << key;
        auto [jt, freshFn] = byFunction.emplace(fn, key);
        EXPECT_EQ(jt->second, key) << key;
    };
    for (const auto& e : ProtocolCatalogue()) {
        check("write ", e.writeName, reinterpret_cast<const void*>(e.write));
        check("read ", e.readName, reinterpret_cast<const void*>(e.read));
    }
    EXPECT_EQ(byName.size(), byFunction.size());
}

TEST_F(CatalogueTest, RegistersEveryIdWithItsRecord) {
    EXPECT_EQ(RegisterAllProtocols(), 712);
    for (const auto& want : fixtures::CatalogueCheckTable()) {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << want.id);
        CProtocol* p = disposer.FindProtocol(want.id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nId, want.id);
        EXPECT_EQ(p->m_bHeapQueued, 1);
        EXPECT_EQ(p->m_bImmediate, 1);
        EXPECT_EQ(p->m_bReserved, 1);
        EXPECT_EQ(p->m_nLimit, 1024u);
        EXPECT_EQ(p->m_fLifetime, 3600.0f);
        const bool receiveOnly = want.id == 0x1808;
        EXPECT_EQ(p->m_nFlags, receiveOnly ? 0u : 1u);
        EXPECT_EQ(p->m_nPriority, receiveOnly ? 1 : 0);
    }
    for (const auto& e : ProtocolCatalogue()) {
        CProtocol* p = disposer.FindProtocol(e.id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_pWrite, e.write);
        EXPECT_EQ(p->m_pRead, e.read);
    }
    // The loop-registered trio shares one pair of functions.
    for (uint16_t id : {0x1B1B, 0x1B1C, 0x1B1D}) {
        EXPECT_EQ(disposer.FindProtocol(id)->m_pWrite, disposer.FindProtocol(0x1B01)->m_pWrite);
        EXPECT_EQ(disposer.FindProtocol(id)->m_pRead, disposer.FindProtocol(0x1B1A)->m_pRead);
    }
    // A second run registers nothing more.
    EXPECT_EQ(RegisterAllProtocols(), 0);
}

TEST_F(CatalogueTest, SetsRegisterSeparately) {
    EXPECT_EQ(RegisterGateProtocols(), 22);
    EXPECT_NE(disposer.FindProtocol(0x2001), nullptr);
    EXPECT_EQ(disposer.FindProtocol(0x1F01), nullptr);
    EXPECT_EQ(RegisterChatProtocols(), 57);
    EXPECT_EQ(RegisterGameProtocols(), 633);
}

TEST_F(CatalogueTest, LocalModeRegistersNothing) {
    variables.RegisterVariable(std::make_unique<CVariable>("LOCALMODE", "1"));
    EXPECT_EQ(RegisterAllProtocols(), 0);
    for (const auto& e : ProtocolCatalogue()) EXPECT_EQ(disposer.FindProtocol(e.id), nullptr);
}

TEST_F(CatalogueTest, ReceiveOnlyIdCannotBeSentButIsDispatched) {
    ASSERT_EQ(RegisterAllProtocols(), 712);
    testsupport::FakeGameServer server;
    ASSERT_TRUE(disposer.ConnectServer(server.Address().c_str(), true, server.Port()));
    ASSERT_TRUE(server.WaitForClients(1));
    uint8_t body[62] = {};
    EXPECT_EQ(disposer.SendProtocol(0x1808, body), 1);

    std::vector<std::string> lines;
    ResetClientLogOnceForTesting();
    SetClientLogSink([&](std::string_view line) { lines.emplace_back(line); });
    server.Send(0x1808, std::string(62, '\0'));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto reached = [&] {
        for (const auto& l : lines)
            if (l.find("message 0x1808 arrived") != std::string::npos) return true;
        return false;
    };
    while (!reached() && std::chrono::steady_clock::now() < end) {
        disposer.ReceivePackets(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    SetClientLogSink(nullptr);
    EXPECT_TRUE(reached());
    // An id only received has no writer; an id only sent has no reader.
    EXPECT_EQ(disposer.FindProtocol(0x00FF)->m_pWrite, nullptr);
    EXPECT_EQ(disposer.FindProtocol(0x0118)->m_pRead, nullptr);
}

// Stand-ins for an owner library's functions (the net tests link no owner).
int g_OwnerReads = 0;
int OwnerRead(CPacketReader* reader) {
    ++g_OwnerReads;
    if (reader) reader->m_nReadPos = reader->m_nLength;
    return 0;
}
int OwnerWrite(CPacketWriter*, const void*) {
    return 0;
}

// Owned ids start on their placeholder and take the owner's functions, in the catalogue and in a
// dispatcher that registered them already; what does not match the catalogue is refused.
TEST_F(CatalogueTest, OwnersReplaceTheirPlaceholders) {
    const auto entry = [](uint16_t id) {
        for (const auto& e : ProtocolCatalogue())
            if (e.id == id) return e;
        return ProtocolCatalogueEntry{};
    };
    const auto placeholder = [](uint16_t id) {
        const std::vector<uint16_t> ids = PlaceholderCatalogueIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    ASSERT_EQ(entry(0x1201).read, &UnregisteredMessageRead);
    ASSERT_EQ(entry(0x1207).write, &UnregisteredMessageWrite);
    EXPECT_TRUE(placeholder(0x1201));
    EXPECT_TRUE(placeholder(0x00FF));   // a family not built yet
    EXPECT_FALSE(placeholder(0x0342));  // a reader the network layer keeps
    EXPECT_TRUE(placeholder(0x2001));   // the gate family, which the front end registers
    ASSERT_EQ(RegisterAllProtocols(), 712);

    const MessageFunctions wrong[] = {
        {0x1201, nullptr, nullptr, "Unflat_1202", OwnerRead},  // not the catalogue's name
        {0x1201, "Flat_1201", OwnerWrite, nullptr, nullptr},   // the id has no writer
        {0x7777, nullptr, nullptr, "Unflat_7777", OwnerRead},  // no such id
        {0x1201, nullptr, nullptr, "Unflat_1201", nullptr},
    };
    EXPECT_EQ(RegisterMessageFunctions(wrong), 0);
    EXPECT_EQ(entry(0x1201).read, &UnregisteredMessageRead);

    const MessageFunctions owner[] = {
        {0x1201, nullptr, nullptr, "Unflat_1201", OwnerRead},
        {0x1207, "Flat_1207", OwnerWrite, nullptr, nullptr},
        {0x1B0D, nullptr, nullptr, "Unflat_1B0D", OwnerRead},  // its writer stays net's
    };
    const ProtocolWriteFn netWriter = entry(0x1B0D).write;
    EXPECT_EQ(RegisterMessageFunctions(owner), 3);
    EXPECT_EQ(entry(0x1201).read, &OwnerRead);
    EXPECT_EQ(entry(0x1207).write, &OwnerWrite);
    EXPECT_EQ(entry(0x1B0D).write, netWriter);
    EXPECT_EQ(disposer.FindProtocol(0x1201)->m_pRead, &OwnerRead);
    EXPECT_EQ(disposer.FindProtocol(0x1207)->m_pWrite, &OwnerWrite);
    EXPECT_EQ(disposer.FindProtocol(0x1B0D)->m_pWrite, netWriter);
    EXPECT_FALSE(placeholder(0x1201));
    EXPECT_FALSE(placeholder(0x1207));
    EXPECT_TRUE(placeholder(0x1202));

    ResetMessageFunctions();
    EXPECT_TRUE(placeholder(0x1201));
}

// A message whose owner never registered is taken off the connection whole, or not sent, and named
// once in the log.
TEST_F(CatalogueTest, UnregisteredFunctionsSkipOrRefuseAndNameTheId) {
    CProtocol protocol(0x1205, 1, 1, nullptr, &UnregisteredMessageRead, 1, 0, 1, 1023, 3600.0f);
    std::vector<std::string> lines;
    ResetClientLogOnceForTesting();
    SetClientLogSink([&](std::string_view line) { lines.emplace_back(line); });
    const uint8_t body[44] = {};
    for (int i = 0; i < 2; ++i) {
        CPacketReader reader(sizeof(body), body);
        EXPECT_EQ(protocol.Deserialize(&reader), 0);
        EXPECT_EQ(reader.Remaining(), 0);
    }
    CProtocol sender(0x1207, 1, 1, &UnregisteredMessageWrite, nullptr, 1, 0, 1, 1023, 3600.0f);
    CPacketWriter* w = nullptr;
    int held = 0;
    uint16_t length = 0;
    EXPECT_EQ(sender.Serialize(w, nullptr, held, length), 1);
    EXPECT_EQ(w, nullptr);
    SetClientLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("0x1205"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("0x1207"), std::string::npos) << lines[1];
}

}  // namespace
