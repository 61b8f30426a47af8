/*
 * Checks the web side of a login: building addresses and forms, parsing the login and server-list
 * replies, the remembered id, and the HTTPS transport under them. The fixture tests replace the
 * post function, so a request ends in a vector and its reply comes from a member. The parser tests
 * call the functions on plain strings, and the last two tests send real requests to servers on the
 * loopback interface. The code works on process-wide state (g_LoginState, the post function, the
 * error hook, the certificate authority file, the version keys), so tests that change it save and
 * restore it or clear it at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "frontend/WebLogin.h"
#include "platform/inet/Inet.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScriptedLoginServer.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"
#include "tables/CDebugChannelSet.h"

namespace {

using weblogin::ServerListRules;

// One request as the replaced post function saw it. hasBody keeps a null body apart from an empty
// one, which body alone cannot show.
struct Post {
    std::string url;
    std::string body;
    bool hasBody = false;
    // Reply size the caller allowed for; the code request passes 1024.
    size_t capacity = 0;
};

// Runs requests without a network. A test sets m_Reply and m_Result before the call and reads
// m_Posts and m_WebErrors after it.
class WebLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Saved = g_LoginState;
        // Starting from a default state keeps values set by an earlier test, such as the account
        // or the list flag, out of the expected URLs.
        g_LoginState = LoginState();
        g_LoginState.loginAddress = "http://login.zerav.test";
        g_LoginState.nationCode = "KR";
        g_LoginState.clientVersion = "1,2,3,4";
        // This closure and the hook below hold the fixture's this pointer, so TearDown has to
        // remove both before the fixture is destroyed.
        weblogin::SetPostFunction(
            [this](const std::string& url, const std::string* body, std::string& reply, size_t capacity) {
                m_Posts.push_back({url, body ? *body : std::string(), body != nullptr, capacity});
                // The reply is filled in even when m_Result reports a failure, which lets a test
                // show that the text is then ignored.
                reply = m_Reply;
                return m_Result;
            });
        weblogin::SetWebErrorHook([this](int result) { m_WebErrors.push_back(result); });
    }
    void TearDown() override {
        // Besides dropping the pointer to this fixture, this matters to the HTTPS tests, which
        // call SendLoginCodeRequest without installing a post function of their own.
        weblogin::SetPostFunction(nullptr);
        weblogin::SetWebErrorHook(nullptr);
        g_LoginState = m_Saved;
    }

    LoginState m_Saved;
    std::vector<Post> m_Posts;
    std::vector<int> m_WebErrors;
    std::string m_Reply;
    int m_Result = 0;
};

TEST(WebLoginAddressTest, EveryRequestGoesToTheHttpsFormOfTheAddress) {
    struct Case {
        const char* address;
        const char* base;
    };
    const Case cases[] = {
        {"http://login.zerav.test", "https://login.zerav.test"},
        {"http://login.zerav.test/", "https://login.zerav.test"},
        {"HTTP://Login.Zerav.Test:8443", "https://Login.Zerav.Test:8443"},
        {"https://login.zerav.test", "https://login.zerav.test"},
        {"login.zerav.test", "https://login.zerav.test"},
    };
    for (const Case& c : cases) EXPECT_EQ(weblogin::BaseAddress(c.address), c.base) << c.address;
}

TEST_F(WebLoginTest, RequestsCarryTheirFormsWithEveryValueEncoded) {
    // The account and password contain characters that would split or alter a form if sent raw: &
    // and = separate fields, % starts an escape and + can be read as a blank.
    g_LoginState.accountId = "ab&c=d";
    g_LoginState.password = "p%+ w";
    g_LoginState.fullListFlag = 0;
    EXPECT_EQ(weblogin::LoginUrl(g_LoginState), "https://login.zerav.test/ZeravAuth/Login3.asp?nation=KR");
    // Escapes use lower-case hex and a blank becomes %20, not +. The commas of the version are
    // escaped too, so 1,2,3,4 is sent as 1%2c2%2c3%2c4.
    EXPECT_EQ(weblogin::LoginBody("ab&c=d", "p%+ w", g_LoginState, 123456),
              "id=ab%26c%3dd&passwd=p%25%2b%20w&ver=1%2c2%2c3%2c4&test=1&code=123456&pcode=0");
    EXPECT_EQ(weblogin::ServerListUrl(g_LoginState),
              "https://login.zerav.test/ZeravAuth/"
              "ServerList5.asp?id=ab%26c%3dd&nation=KR&test=1&ver=1%2c2%2c3%2c4");
    // A flag of 0 gave ServerList5.asp above; 2 selects the ServerListall5.asp page.
    g_LoginState.fullListFlag = 2;
    EXPECT_NE(weblogin::ServerListUrl(g_LoginState).find("/ZeravAuth/ServerListall5.asp?id="),
              std::string::npos);

    m_Reply = "0";
    EXPECT_EQ(SendLoginCodeRequest(), 0);
    // The id travels in the URL and the password in the body. Both come from the arguments, not
    // from the account held in g_LoginState.
    SendLoginRemoveRequest("me", "pw 1");
    // Stops here if a request is missing, because the lines below index both entries.
    ASSERT_EQ(m_Posts.size(), 2u);
    EXPECT_EQ(m_Posts[0].url, "https://login.zerav.test/ZeravAuth/sendcode3.asp");
    EXPECT_EQ(m_Posts[0].body, "id=ab%26c%3dd&passwd=p%25%2b%20w");
    EXPECT_EQ(m_Posts[0].capacity, 1024u);
    EXPECT_EQ(m_Posts[1].url, "https://login.zerav.test/ZeravAuth/loginremove.asp?id=me");
    EXPECT_EQ(m_Posts[1].body, "passwd=pw%201");
}

// A failed post gives -100001 whatever the reply says, as the pair -1 and "0" shows. After a
// successful post the reply is read as a number: leading blanks are skipped, text without digits
// counts as 0, and an empty reply becomes 4636.
TEST_F(WebLoginTest, CodeRequestResults) {
    struct Case {
        int post;
        const char* reply;
        int32_t result;
    };
    const Case cases[] = {{0, "0", 0},   {0, " 12", 12},    {0, "", 4636},     {0, "-1001", -1001},
                          {0, "abc", 0}, {-3, "", -100001}, {-1, "0", -100001}};
    for (const Case& c : cases) {
        m_Result = c.post;
        m_Reply = c.reply;
        EXPECT_EQ(SendLoginCodeRequest(), c.result) << c.reply;
    }
    // The hook receives the raw post result rather than -100001, and it is not called for the five
    // cases whose post succeeded.
    EXPECT_EQ(m_WebErrors, (std::vector<int>{-3, -1}));
}

// A reply is either a bare error number or fields separated by bars. The second argument of
// ParseLoginReply says whether the reply belongs to the code step, which is less strict about the
// session key.
TEST(WebLoginReplyTest, LoginReplies) {
    const std::string key32(32, 'K');
    {
        weblogin::LoginReply r = weblogin::ParseLoginReply("-2", false);
        EXPECT_TRUE(r.isErrorNumber);
        EXPECT_EQ(r.errorNumber, -2);
        // Text without digits is still an error reply, with number 0.
        EXPECT_EQ(weblogin::ParseLoginReply("abc", false).errorNumber, 0);
    }
    {
        // 40 characters and no separator: the key is kept (to the gate message's 36), field 2 is reported.
        weblogin::LoginReply r = weblogin::ParseLoginReply(std::string(40, 'x'), false);
        EXPECT_FALSE(r.isErrorNumber);
        EXPECT_TRUE(r.hasSessionKey);
        EXPECT_EQ(r.sessionKey, std::string(36, 'x'));
        EXPECT_FALSE(r.hasAccountNumber);
        // The one error counted is the absent account number; the absent version key adds none.
        EXPECT_EQ(r.parseErrors, 1);
    }
    {
        // The empty field between the two bars does not hide the version key, and the key ends at
        // the blank, so " tail" and "more" are dropped without counting as errors.
        weblogin::LoginReply r = weblogin::ParseLoginReply(key32 + "|123||ZV_1.2.3.4 tail|more", false);
        EXPECT_EQ(r.sessionKey, key32);
        EXPECT_EQ(r.accountNumber, 123);
        EXPECT_TRUE(r.hasVersionKey);
        EXPECT_EQ(r.versionKey, "ZV_1.2.3.4");
        EXPECT_EQ(r.parseErrors, 0);
    }
    {
        // The first step wants a key of 32 characters; the code step takes what is there.
        const std::string shortKey = "SHORT|77|" + std::string(30, 'p');
        weblogin::LoginReply first = weblogin::ParseLoginReply(shortKey, false);
        EXPECT_FALSE(first.hasSessionKey);
        EXPECT_EQ(first.parseErrors, 1);
        // A rejected key does not stop the parser; the field after it is still read.
        EXPECT_EQ(first.accountNumber, 77);
        weblogin::LoginReply code = weblogin::ParseLoginReply(shortKey, true);
        EXPECT_EQ(code.sessionKey, "SHORT");
        EXPECT_EQ(code.parseErrors, 0);
    }
}

// ApplyLoginReply copies the account number and session key into the state it is given, but the
// version key goes to process-wide objects.
TEST(WebLoginReplyTest, ApplyingAReplySetsTheVersionKey) {
    LoginState state;
    weblogin::LoginReply r = weblogin::ParseLoginReply(std::string(32, 'a') + "|9|ZV_9.9.9.9", false);
    // The feature switches outlive this test, so their key is remembered here and put back at the
    // end.
    const std::string before = CFeatureSwitch::Instance().GetVersionKey();
    weblogin::ApplyLoginReply(r, state);
    EXPECT_EQ(state.accountNumber, 9);
    EXPECT_EQ(state.sessionKey, std::string(32, 'a'));
    EXPECT_EQ(CFeatureSwitch::Instance().GetVersionKey(), "ZV_9.9.9.9");
    ASSERT_NE(CDebugChannelSet::GetInstance(), nullptr) << "the debug channels follow the same key";
    EXPECT_EQ(CDebugChannelSet::GetInstance()->GetVersionKey(), "ZV_9.9.9.9");
    // The code step's reply sets the key of the feature switches but leaves the debug channels.
    weblogin::LoginReply code = weblogin::ParseLoginReply(std::string(32, 'b') + "|9|ZV_8.8.8.8", true);
    // ApplyLoginReply is not told the step; the flag passed to ParseLoginReply for this reply
    // makes the difference.
    weblogin::ApplyLoginReply(code, state);
    EXPECT_EQ(CFeatureSwitch::Instance().GetVersionKey(), "ZV_8.8.8.8");
    EXPECT_EQ(CDebugChannelSet::GetInstance()->GetVersionKey(), "ZV_9.9.9.9");
    CDebugChannelSet::Rebuild(nullptr);
    CFeatureSwitch::Instance().SetVersionKey(before);
}

std::string ServerRecord(const std::string& name, int port, int group, int server, int state, int load,
                         int type = 0, const std::string& description = "d") {
    return name + "|10.0.0." + std::to_string(server) + "|" + std::to_string(port) + "|" +
           std::to_string(group) + "|" + std::to_string(server) + "|" + std::to_string(state) + "|" +
           std::to_string(load) + "|0|" + std::to_string(type) + "|" + description + "|";
}

TEST(WebLoginServerListTest, ACutLastRecordDependsOnTheWindow) {
    // 25 fields: two whole records and a third with name, address, port, group and server number.
    const std::string reply = ServerRecord("One", 7001, 1, 11, 1, 10) +
                              ServerRecord("Two", 7002, 2, 22, 1, 20) + "Three|10.0.0.33|7003|3|33";
    int errors = 0;
    // The older rules keep the cut record, the newer ones drop it. The same errors variable serves
    // both calls and goes from 2 to 1, so the parser sets the count instead of adding to it.
    std::vector<CServerItem> older = weblogin::ParseServerList(reply, ServerListRules::Older, &errors);
    ASSERT_EQ(older.size(), 3u);
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(older[2].name, "Three");
    EXPECT_EQ(older[2].port, 7003);
    // State and load are missing: they keep the previous record's values.
    EXPECT_EQ(older[2].state, 1);
    // 20 is the load of "Two". The description is not carried over in this way and stays empty.
    EXPECT_EQ(older[2].load, 20);
    EXPECT_EQ(older[2].description, "");

    std::vector<CServerItem> newer = weblogin::ParseServerList(reply, ServerListRules::Newer, &errors);
    ASSERT_EQ(newer.size(), 2u);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(newer[1].name, "Two");
    EXPECT_EQ(newer[1].description, "d");
}

// Under the newer rules the type 2 record "Group" is not listed itself; its address, port, state,
// load and type pass to the later records of group 1. "Closed", with state -1, is left out, and
// "Alone" has no such record in its group and stays.
TEST(WebLoginServerListTest, GroupRulesOfEachWindow) {
    const std::string reply =
        ServerRecord("Group", 7000, 1, 1, 1, 50, 2) + ServerRecord("Second", 0, 1, 2, 0, 0) +
        ServerRecord("Closed", 7100, 4, 40, -1, 0) + ServerRecord("Alone", 7200, 5, 5, 1, 5) +
        ServerRecord("Another", 7300, 1, 3, 1, 0);
    std::vector<CServerItem> newer = weblogin::ParseServerList(reply, ServerListRules::Newer);
    ASSERT_EQ(newer.size(), 3u);
    EXPECT_EQ(newer[0].name, "Second");
    EXPECT_EQ(newer[0].port, 7000);
    EXPECT_EQ(newer[0].address, "10.0.0.1");
    EXPECT_EQ(newer[0].state, 1);
    EXPECT_EQ(newer[0].load, 50);
    EXPECT_EQ(newer[0].type, 2);
    EXPECT_EQ(newer[1].name, "Alone");
    EXPECT_EQ(newer[2].name, "Another");
    // The record's own port 7300 gives way to the group's 7000, even though records of other
    // groups stand between them.
    EXPECT_EQ(newer[2].port, 7000);

    // The older window shows the first record of each group number, closed ones included.
    std::vector<CServerItem> older = weblogin::ParseServerList(reply, ServerListRules::Older);
    // Groups appear in the order 1, 4, 5; "Second" and "Another" repeat group 1 and are skipped.
    ASSERT_EQ(older.size(), 3u);
    EXPECT_EQ(older[0].name, "Group");
    EXPECT_EQ(older[1].name, "Closed");
    EXPECT_EQ(older[2].name, "Alone");
}

TEST(WebLoginIdFileTest, RemembersTheIdWithinItsBounds) {
    testsupport::TempDir dir;
    std::string id;
    // No file has been written yet, which counts as nothing remembered.
    EXPECT_FALSE(weblogin::ReadIdFile(dir.Path(), id));
    ASSERT_TRUE(weblogin::WriteIdFile(dir.Path(), "player1", true));
    ASSERT_TRUE(weblogin::ReadIdFile(dir.Path(), id));
    EXPECT_EQ(id, "player1");

    // Remember-id off writes a length of 0: four bytes, read as nothing.
    ASSERT_TRUE(weblogin::WriteIdFile(dir.Path(), "player1", false));
    EXPECT_FALSE(weblogin::ReadIdFile(dir.Path(), id));

    // The file is a four-byte length, low byte first, then the id. Here the length says 32 and
    // three bytes follow. The literal is split because a, b and c would otherwise continue the hex
    // escape, and the size 7 is given because the string would end at the first zero byte.
    const std::string lengthTooLong(
        "\x20\x00\x00\x00"
        "abc",
        7);
    dir.Write("ID.dat", lengthTooLong);
    EXPECT_FALSE(weblogin::ReadIdFile(dir.Path(), id));
    // Four 0xff bytes are -1 as a signed length, which must not pass a check of the upper bound
    // alone.
    const std::string negative(
        "\xff\xff\xff\xff"
        "abc",
        7);
    dir.Write("ID.dat", negative);
    EXPECT_FALSE(weblogin::ReadIdFile(dir.Path(), id));
    // Same layout with a matching length of 3, showing that the two refusals came from the length
    // and not from the file's form.
    dir.Write("ID.dat", std::string("\x03\x00\x00\x00"
                                    "xyz",
                                    7));
    ASSERT_TRUE(weblogin::ReadIdFile(dir.Path(), id));
    EXPECT_EQ(id, "xyz");
}

// The real transport against an HTTPS server whose authority the client trusts only when told to.
TEST(WebLoginHttpsTest, PostsOverVerifiedTls) {
    testsupport::TempDir dir;
    testsupport::TestCertificates certificates = testsupport::MakeTestCertificates(dir.Path());
    testsupport::LoopbackHttpServer server;
    server.EnableTls(certificates.certFile, certificates.keyFile);
    server.SetHandler([](const testsupport::LoopbackHttpServer::Request&) {
        testsupport::LoopbackHttpServer::Response response;
        response.body = "0";
        return response;
    });
    const LoginState saved = g_LoginState;
    const std::string savedAuthorities = inet::GetCertificateAuthorityFile();
    // The address says http, yet the server speaks TLS: the request address is turned into its
    // https form and keeps the port.
    g_LoginState.loginAddress = "http://127.0.0.1:" + std::to_string(server.Port());
    g_LoginState.accountId = "me";
    g_LoginState.password = "a&b";
    std::vector<int> webErrors;
    weblogin::SetWebErrorHook([&webErrors](int result) { webErrors.push_back(result); });

    // With no authority to check the certificate against, the connection has to fail. The caller
    // sees -100001 while the hook sees inet::kHttpFailed, and the request count of 0 shows that
    // the password form never reached the server.
    inet::SetCertificateAuthorityFile("/nonexistent/ca.pem");
    EXPECT_EQ(SendLoginCodeRequest(), -100001);
    EXPECT_EQ(webErrors, std::vector<int>{inet::kHttpFailed});
    EXPECT_EQ(server.RequestCount(), 0u);

    inet::SetCertificateAuthorityFile(certificates.caFile);
    EXPECT_EQ(SendLoginCodeRequest(), 0);
    ASSERT_EQ(server.RequestCount(), 1u);
    // Copied after the count was asserted, so the index is valid.
    const testsupport::LoopbackHttpServer::Request request = server.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.version, "HTTP/1.0");
    EXPECT_EQ(request.target, "/ZeravAuth/sendcode3.asp");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, "id=me&passwd=a%26b");

    // The hook refers to the local webErrors and must be gone before that vector is.
    weblogin::SetWebErrorHook(nullptr);
    inet::SetCertificateAuthorityFile(savedAuthorities);
    g_LoginState = saved;
}

// Code request, login with the code and the server list against the sample's login server.
TEST(WebLoginHttpsTest, AWholeLoginAgainstTheScriptedServer) {
    testsupport::TempDir dir;
    testsupport::ScriptedLoginServer server(dir.Path());
    server.AddAccount("tester", "secret");
    // The two servers differ in port, group, load and type, so a mixed-up field or record would
    // show in the checks of "Borealis".
    server.AddServer({"Aurora", "127.0.0.1", 7001, 1, 1, 1, 30, 0, "first"});
    server.AddServer({"Borealis", "127.0.0.1", 7002, 2, 2, 1, 70, 1, "second"});
    const LoginState saved = g_LoginState;
    const std::string savedAuthorities = inet::GetCertificateAuthorityFile();
    // The scripted server's certificate is accepted once its own authority file is set.
    inet::SetCertificateAuthorityFile(server.CaFile());
    g_LoginState = LoginState();
    g_LoginState.loginAddress = server.LoginAddress();
    g_LoginState.nationCode = "KR";
    g_LoginState.clientVersion = "0,1,0,0";
    g_LoginState.accountId = "tester";
    g_LoginState.password = "secret";

    EXPECT_EQ(SendLoginCodeRequest(), 0);
    std::string reply;
    const std::string body =
        weblogin::LoginBody("tester", "secret", g_LoginState, testsupport::ScriptedLoginServer::kCode);
    ASSERT_EQ(weblogin::PostForm(weblogin::LoginUrl(g_LoginState), &body, reply, 1024), 0);
    weblogin::LoginReply login = weblogin::ParseLoginReply(reply, true);
    ASSERT_FALSE(login.isErrorNumber) << reply;
    // The key is cut to 36 characters by the parser, so the server's key is cut the same way
    // before comparing.
    EXPECT_EQ(login.sessionKey,
              testsupport::ScriptedLoginServer::SessionKey(login.accountNumber).substr(0, 36));
    EXPECT_EQ(login.versionKey, "ZV_9.9.9.9");

    // A null body marks a request without a form; the account and version are in the URL.
    ASSERT_EQ(weblogin::PostForm(weblogin::ServerListUrl(g_LoginState), nullptr, reply, 8096), 0);
    std::vector<CServerItem> servers = weblogin::ParseServerList(reply, ServerListRules::Newer);
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[1].name, "Borealis");
    EXPECT_EQ(servers[1].port, 7002);
    EXPECT_EQ(servers[1].load, 70);

    const std::string wrong = weblogin::LoginBody("tester", "secret", g_LoginState, 1);
    // The post itself succeeds with 0. The refusal of the wrong code is in the reply text, so
    // transport result and login result have to be checked separately.
    ASSERT_EQ(weblogin::PostForm(weblogin::LoginUrl(g_LoginState), &wrong, reply, 1024), 0);
    EXPECT_EQ(weblogin::ParseLoginReply(reply, true).errorNumber, -50);

    inet::SetCertificateAuthorityFile(savedAuthorities);
    g_LoginState = saved;
}

}  // namespace
