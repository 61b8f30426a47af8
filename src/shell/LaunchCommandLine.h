#pragma once
// The launcher's command line: one argument of up to four tokens separated by '&':
// login address (or the billing partner's keyword) & video flag & nation & server-list mode.
#include <cstddef>

#include "core/ClientLaunchSettings.h"

struct LaunchCommandLine {
    static constexpr size_t kMaxLength = 1023;
    static constexpr size_t kMaxAddressLength = 127;

    // Tokens found (every one, also those past the fourth, which mean nothing).
    int m_TokenCount = 0;
    // False when a video flag was given and the nation token is not the client's nation.
    bool m_NationValid = true;
    // The argument was longer than kMaxLength and was cut.
    bool m_Truncated = false;
};

// Fills the login address, video flag, information-site flag and server-list mode of settings from
// the launcher's argument (null when there is none). settings.m_Nation must already be set.
LaunchCommandLine ParseLaunchCommandLine(const char* argument, ClientLaunchSettings& settings);
