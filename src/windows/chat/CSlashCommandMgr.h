#pragma once
// The slash-command processor: a line typed with a leading "/" runs a command by word, under the
// local player's authority grade. The window manager creates the one processor after its windows.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/Hook.h"

class CUIChatBaseWindow;
class CUIWindowMgr;

class CSlashCommandMgr {
public:
    static constexpr int32_t kUnknownCommand = 117;
    static constexpr int32_t kLastCommand = 115;
    static constexpr int32_t kTableDump = 115;
    static constexpr int32_t kEffectTest = 17;
    static constexpr int32_t kLocalTelePortal = 19;
    static constexpr int32_t kTelePortal = 113;
    static constexpr size_t kLineBufferSize = 1024;

    explicit CSlashCommandMgr(CUIWindowMgr* manager);
    ~CSlashCommandMgr();
    CSlashCommandMgr(const CSlashCommandMgr&) = delete;
    CSlashCommandMgr& operator=(const CSlashCommandMgr&) = delete;

    static CSlashCommandMgr* GetInstance() { return s_pInstance; }

    // The line after the slash; window: the chat window it came from, or null.
    bool ExecuteCommand(const char* line, CUIChatBaseWindow* window);
    bool IsCommandAllowed(int32_t commandId) const;
    static bool IsCommandAllowedForGrade(uint8_t grade, int32_t commandId);

    const std::map<std::string, int32_t>& GetCommandMap() const { return m_Commands; }

    // How the chat commands hand their line to the chat window set; empty means CChatWindows::SendChat.
    using SendChatFunction =
        std::function<void(uint16_t kind, const char* text, const char* second, CUIChatBaseWindow* window)>;
    static Hook<SendChatFunction>& SendChatSeam();

private:
    // A cursor over the work buffer with the argument rules every command shares.
    class Arguments {
    public:
        explicit Arguments(const char* line);
        // The next blank-separated token; null when the line is used up.
        const char* NextToken();
        // All after the separator that ended the previous token, blanks included; null when nothing follows.
        const char* RestOfLine();
        // The next token separated by commas only (blanks belong to it); null when the line is used up.
        const char* NextCommaToken();

    private:
        char m_Buffer[kLineBufferSize];
        size_t m_Length = 0;
        size_t m_Pos = 0;
    };

    bool RunCommand(int32_t id, Arguments& args, CUIChatBaseWindow* window);
    bool RunPlayerCommand(int32_t id, Arguments& args, CUIChatBaseWindow* window);
    // Staff commands: requests about one named (or targeted) player, switches, values and notices, and
    // the test moves.
    bool RunNamedPlayerCommand(int32_t id, Arguments& args);
    bool RunSwitchCommand(int32_t id, Arguments& args);
    bool RunMovementCommand(int32_t id, Arguments& args);
    // "minioffset" and "setminimap": the room-image calibration of the minimap.
    bool RunMinimapCalibration(int32_t id, Arguments& args);
    // Add, delete, go to and list the developer position bookmarks.
    bool RunBookmarkCommand(int32_t id, Arguments& args);
    bool OpenPersonalShop();
    bool DumpTable(Arguments& args) const;
    // "/createeffect": the game-effect table preview on the local player, and its clearing.
    bool RunEffectTest(Arguments& args);
    // Display, effect and diagnostic commands: the tutorial, screen parts hidden, the frame rate, the key
    // movement mode, the animation test, the log window and a few printed values.
    bool RunDisplayCommand(int32_t id, Arguments& args);
    bool RunAnimationTest(Arguments& args);
    // "/teleportal" and "/localteleportal": the portal list and the warp to a named portal.
    bool RunPortalCommand(int32_t id, Arguments& args);
    bool SendChatLine(uint16_t kind, Arguments& args, CUIChatBaseWindow* window);
    bool SendWhisper(Arguments& args, CUIChatBaseWindow* window);

    CUIWindowMgr* m_pWindowMgr;
    std::map<std::string, int32_t> m_Commands;
    inline static CSlashCommandMgr* s_pInstance = nullptr;
};
