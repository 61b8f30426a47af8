#pragma once
// The login web server of the sample and the end-to-end tests: HTTPS on 127.0.0.1 with a test
// authority, answering the code request, the login (one step without a code, one with it), the
// remove-login request and the server lists from a script of accounts and servers.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/LoopbackHttpServer.h"
#include "support/TestCertificates.h"

namespace testsupport {

class ScriptedLoginServer {
public:
    struct Server {
        std::string name;
        std::string address = "127.0.0.1";
        int32_t port = 0;
        int32_t groupNumber = 1;
        int32_t serverNumber = 1;
        int32_t state = 1;
        int32_t load = 10;
        int32_t type = 0;
        std::string description;
    };

    // The certificates are written into `folder`; the client must trust CaFile().
    explicit ScriptedLoginServer(const std::string& folder);

    // id -> password; the one-time code every account must type is Code().
    void AddAccount(const std::string& id, const std::string& password);
    void AddServer(const Server& server);
    // The next `count` code requests fail with a server error (status 500).
    void FailCodeRequests(int count) { m_CodeFailures = count; }
    // The version key sent with a successful login (empty: none).
    void SetVersionKey(const std::string& key) { m_VersionKey = key; }

    static constexpr int32_t kCode = 123456;
    const std::string& CaFile() const { return m_Certificates.caFile; }
    uint16_t Port() const { return m_Http.Port(); }
    // The launcher's login address for this server ("http:" on purpose: the client makes it HTTPS).
    std::string LoginAddress() const;
    // The session key the server hands out for an account number.
    static std::string SessionKey(int32_t accountNumber);
    std::vector<LoopbackHttpServer::Request> Requests() const { return m_Http.Requests(); }
    LoopbackHttpServer& Http() { return m_Http; }

private:
    LoopbackHttpServer::Response Answer(const LoopbackHttpServer::Request& request);

    TestCertificates m_Certificates;
    LoopbackHttpServer m_Http;
    std::map<std::string, std::string> m_Accounts;
    std::vector<Server> m_Servers;
    std::string m_VersionKey = "ZV_9.9.9.9";
    std::atomic<int> m_CodeFailures{0};
};

}  // namespace testsupport
