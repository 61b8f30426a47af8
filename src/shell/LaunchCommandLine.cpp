/*
 * Cuts the launcher's argument to its length limit, splits it at '&' and writes the tokens into
 * the launch settings by position. Later tokens are optional, and a missing one mostly leaves its
 * setting as it was.
 */
#include "shell/LaunchCommandLine.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/ClientLog.h"
#include "platform/win32/Crt.h"
#include "shell/ProductConstants.h"

namespace {

// Like strtok with "&": empty tokens are skipped.
std::vector<std::string_view> SplitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t amp = text.find('&', pos);
        if (amp == std::string_view::npos) amp = text.size();
        if (amp > pos) tokens.push_back(text.substr(pos, amp - pos));
        // Skipping empty tokens moves later ones forward: "a&&KR" yields "a" and "KR", so KR is
        // taken as the second token. The views point into the caller's text, which must outlive
        // them.
        pos = amp + 1;
    }
    return tokens;
}

}  // namespace

LaunchCommandLine ParseLaunchCommandLine(const char* argument, ClientLaunchSettings& settings) {
    LaunchCommandLine result;
    std::string_view line = argument ? std::string_view(argument) : std::string_view();
    if (line.size() > LaunchCommandLine::kMaxLength) {
        result.m_Truncated = true;
        ClientLog("command line: %zu characters, only the first %zu are read", line.size(),
                  LaunchCommandLine::kMaxLength);
        line = line.substr(0, LaunchCommandLine::kMaxLength);
    }
    std::vector<std::string_view> tokens = SplitTokens(line);
    result.m_TokenCount = static_cast<int>(tokens.size());

    settings.m_LoginAddress.clear();
    if (!tokens.empty()) {
        std::string_view address = tokens[0];
        if (address.size() <= LaunchCommandLine::kMaxAddressLength) {
            if (win32::EqualsIgnoreCase(address, kPartnerKeyword)) {
                // These two values are defaults for the partner; a second or fourth token
                // overwrites them further down.
                settings.m_LoginAddress = kDefaultLoginAddress;
                settings.m_VideoFlag = 0;
                settings.m_ServerListMode = 1;
            } else {
                // SplitTokens yields no empty token, so back() has a character to read. One slash
                // is dropped: "host/" becomes "host".
                if (address.back() == '/') address.remove_suffix(1);
                settings.m_LoginAddress = std::string(address);
            }
        } else {
            ClientLog("command line: the login address has %zu characters (at most %zu); it is ignored",
                      address.size(), LaunchCommandLine::kMaxAddressLength);
        }
        settings.m_NotInfoSite = settings.m_LoginAddress == kInfoSiteAddress ? 0 : 1;
    }
    if (tokens.size() >= 2) {
        settings.m_VideoFlag = win32::CrtAtoi(tokens[1]);
        // With only two tokens the nation is taken as KR, so the check below still runs.
        std::string_view nation = tokens.size() >= 3 ? tokens[2] : std::string_view("KR");
        result.m_NationValid = win32::EqualsIgnoreCase(nation, settings.m_Nation);
    }
    if (tokens.size() >= 4) settings.m_ServerListMode = win32::CrtAtoi(tokens[3]);
    return result;
}
