#pragma once
// The runnable sample: a small data folder with what the screens built so far read, and the scripted
// servers the client talks to, all on 127.0.0.1. `make run` without a game folder and the end-to-end
// tests use it; the client itself knows nothing of it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "support/FakeGateServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScriptedLoginServer.h"

namespace testsupport {

struct SampleAccount {
    static constexpr const char* kId = "tester";
    static constexpr const char* kPassword = "secret";
    // The number the login server gives the first account; its ticket is the login server's
    // SessionKey of it, and the gates accept that pair.
    static constexpr int32_t kAccountNumber = 1000;
};

// The character's 50-byte stat block: maximum HP 120 and MP 80, the rest 0. The game start carries it,
// and so does every equipment reply of the scripted map server.
std::string SampleStatBlock();

// Writes the sample's data files under `folder` (folder/data/...).
void WriteSampleData(const std::string& folder);

// The consignment market's list service: every search gets one page with one sword of the other player's
// on offer. config.cfg names it as the client's market site.
struct SampleMarket {
    static constexpr uint32_t kSwordId = 8301;
    static constexpr int64_t kPrice = 800;
    static constexpr int32_t kMinutes = 95;
};

class SampleWorld {
public:
    // Writes the data and starts the servers; certificates go to folder/certificates.
    explicit SampleWorld(const std::string& folder);

    const std::string& Folder() const { return m_Folder; }
    // The launcher's argument: login address & video flag & nation & server-list mode.
    std::string LauncherArgument() const;
    const std::string& CaFile() const { return m_Login->CaFile(); }
    ScriptedLoginServer& Login() { return *m_Login; }
    // The gate of each server of the list, in list order (the list carries their ports).
    size_t GateCount() const { return m_Gates.size(); }
    FakeGateServer& Gate(size_t index) { return *m_Gates.at(index); }
    // Environment lines ("NAME=value") the client runs with: the test authority and a drive root.
    std::string EnvironmentFile() const;
    LoopbackHttpServer& Market() { return *m_Market; }

private:
    std::string m_Folder;
    std::vector<std::unique_ptr<FakeGateServer>> m_Gates;
    std::unique_ptr<ScriptedLoginServer> m_Login;
    std::unique_ptr<LoopbackHttpServer> m_Market;
};

}  // namespace testsupport
