/*
 * Answers the client's login requests over TLS from accounts and servers held in memory. The
 * constructor makes the certificates and routes every request to Answer, which parses the form and
 * checks the id and password afresh each time. No login is remembered between requests; the count
 * of code failures still to come is the only thing a request changes.
 */
#include "support/ScriptedLoginServer.h"

#include <cstdio>

namespace testsupport {
namespace {

std::string FormValue(const std::vector<std::pair<std::string, std::string>>& form, const std::string& name) {
    for (const auto& [key, value] : form)
        if (key == name) return value;
    // A missing field reads the same as an empty one.
    return {};
}

}  // namespace

ScriptedLoginServer::ScriptedLoginServer(const std::string& folder)
    : m_Certificates(MakeTestCertificates(folder)) {
    m_Http.EnableTls(m_Certificates.certFile, m_Certificates.keyFile);
    m_Http.SetHandler([this](const LoopbackHttpServer::Request& request) { return Answer(request); });
}

void ScriptedLoginServer::AddAccount(const std::string& id, const std::string& password) {
    m_Accounts[id] = password;
}

void ScriptedLoginServer::AddServer(const Server& server) {
    m_Servers.push_back(server);
}

std::string ScriptedLoginServer::LoginAddress() const {
    return "http://127.0.0.1:" + std::to_string(m_Http.Port());
}

std::string ScriptedLoginServer::SessionKey(int32_t accountNumber) {
    char key[40];
    // Seven letters and 29 zero-padded digits make 36 characters, which fit the buffer with their
    // terminator; 1000 gives SESSION, 25 zeros, then 1000.
    std::snprintf(key, sizeof key, "SESSION%029d", accountNumber);
    return key;
}

LoopbackHttpServer::Response ScriptedLoginServer::Answer(const LoopbackHttpServer::Request& request) {
    LoopbackHttpServer::Response response;
    const std::string path = request.Path();
    const auto form = LoopbackHttpServer::ParseForm(request.body);
    const std::string id = FormValue(form, "id");
    const auto account = m_Accounts.find(id);
    const bool known = account != m_Accounts.end() && account->second == FormValue(form, "passwd");
    if (path == "/ZeravAuth/sendcode3.asp") {
        // Failures are used up before the password matters: after FailCodeRequests(2) two requests
        // get status 500 and the third a normal answer.
        if (m_CodeFailures.load() > 0) {
            --m_CodeFailures;
            response.status = 500;
            response.reason = "Internal Server Error";
            return response;
        }
        response.body = known ? "0" : "-2";
    } else if (path == "/ZeravAuth/Login3.asp") {
        if (!known) {
            response.body = "-2";
        } else if (FormValue(form, "code") != std::to_string(kCode)) {
            response.body = "-50";
        } else {
            // The number is 1000 plus the account's place in id order, not in order of adding: "b"
            // alone gets 1000, but 1001 once "a" exists.
            const int32_t accountNumber =
                1000 + static_cast<int32_t>(std::distance(m_Accounts.begin(), account));
            response.body =
                SessionKey(accountNumber) + "|" + std::to_string(accountNumber) + "|" + m_VersionKey;
        }
    } else if (path == "/ZeravAuth/loginremove.asp") {
        response.body = "0";
    } else if (path == "/ZeravAuth/ServerList5.asp" || path == "/ZeravAuth/ServerListall5.asp") {
        // Ten fields per server, each closed by a bar, so entries join without a separator; an
        // empty description becomes "-" to keep its field filled.
        for (const Server& s : m_Servers)
            response.body += s.name + "|" + s.address + "|" + std::to_string(s.port) + "|" +
                             std::to_string(s.groupNumber) + "|" + std::to_string(s.serverNumber) + "|" +
                             std::to_string(s.state) + "|" + std::to_string(s.load) + "|0|" +
                             std::to_string(s.type) + "|" + (s.description.empty() ? "-" : s.description) +
                             "|";
    } else {
        response.status = 404;
        response.reason = "Not Found";
    }
    return response;
}

}  // namespace testsupport
