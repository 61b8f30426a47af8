#pragma once
// The launch and login values of the process: filled by start-up from the launcher's command line,
// read (and extended) by the login, server-select and network code. Header-only so that every
// library can reach the one record without linking the shell.
#include <cstdint>
#include <string>

struct ClientLaunchSettings {
    std::string m_LoginAddress;
    // 0 asks the server-list service for the normal list, 1 or more for the complete one.
    int32_t m_ServerListMode = 0;
    // 1 makes character creation play its video clips.
    int32_t m_VideoFlag = 0;
    // 1 when the login address is not the information site's.
    int32_t m_NotInfoSite = 0;
    // The private font file the font service registered; the shutdown unregisters it.
    std::string m_PrivateFontPath;
    // The executable's file version, "%u,%u,%u,%u".
    std::string m_Version;
    std::string m_Nation;
    // Sent to the web services as the "test" value.
    int32_t m_TestFlag = 0;
};

inline ClientLaunchSettings g_ClientLaunchSettings;
