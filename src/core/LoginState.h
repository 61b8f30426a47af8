#pragma once
// The login and chosen-server values kept for the whole run: the web login fills them, the server
// list chooses the gate, and the gate-login message carries them.
#include <cstdint>
#include <string>

struct LoginState {
    // The session key field of the gate-login message holds 36 characters and a terminator.
    static constexpr size_t kSessionKeyLength = 36;

    std::string loginAddress;  // launcher's first token without a trailing "/"
    std::string nationCode;
    std::string clientVersion;  // "%u,%u,%u,%u"
    int32_t testFlag = 1;
    int32_t fullListFlag = 0;
    std::string accountId;
    std::string password;
    std::string sessionKey;
    int32_t accountNumber = 0;
    std::string gateAddress;
    int32_t gatePort = 0;
    int32_t groupNumber = 0;
    int32_t serverNumber = 0;
    uint8_t crowded = 0;
    std::string serverName;
    int32_t serverType = 0;
    int32_t lastServerNumber = 0;
};

extern LoginState g_LoginState;
