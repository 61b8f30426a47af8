// Typed chat lines through a channel chat window: the slash-command processor's tokenizer, word table,
// grade gate and player commands, and the window's own submit; then the line as a chat line of any
// kind through the channel windows' filters. The first byte picks the local player's grade (the table
// dump's word is left out), the second the chat kind; the rest is the line.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "windows/ChannelChatWorld.h"

namespace {

// Made again now and then: the test fonts keep every measurement they answer. Left to the system at exit,
// when the window manager's hooks are already gone.
chattest::ChatTestWorld& World() {
    static chattest::ChatTestWorld* world = nullptr;
    static int uses = 0;
    if (!world || ++uses % 20000 == 0) {
        fuzzsupport::ScratchDir();
        delete world;
        world = new chattest::ChatTestWorld(std::set<uint32_t>{84, 85, 189});
        world->player.GetStats()->m_Level = 20;
    }
    return *world;
}

std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    for (const char* line : {"/say  hello",
                             "/w Bob one two three",
                             "/shop",
                             "/bow",
                             "/p",
                             "hello there",
                             "/\xB1\xD3\xBC\xD3\xB8\xBB Bob hi",
                             "/mypos",
                             "/   ",
                             "/trade",
                             "/summon Ann_B",
                             "/warset 1,2,3,c",
                             "/notice hello all",
                             "/setpk Ann 5",
                             "/hideplayer on",
                             "/warvalues 7_abc",
                             "/moveto 1 2 3",
                             "/givemoney 5",
                             "/minioffset 64",
                             "/setminimap 1 2.5 -3e2 4",
                             "/minioffset"})
        seeds.push_back(std::string("\x00\x05", 2) + line);
    return seeds;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_slash_lines, Seeds) {
    if (size < 2) return 0;
    chattest::ChatTestWorld& world = World();
    static const uint8_t kGrades[] = {0, 1, 2, 5, 10, 11, 12, 13, 14, 200, 250};
    world.player.SetGrade(kGrades[data[0] % sizeof kGrades]);
    const std::string line(reinterpret_cast<const char*>(data + 2), size - 2);
    const char* text = line.c_str();  // up to the first zero byte, as a typed line
    // The table dump writes a file of the line's naming: not from a fuzzer.
    if (world.player.GetGrade() == 250 && std::string(text).find("printf_cmd") != std::string::npos) return 0;
    auto* party = world.Window<CChannelChatWindow>(CPartyChatWindow::kWindowId);
    party->SubmitChannelLine(text);
    CSlashCommandMgr::GetInstance()->ExecuteCommand(text, nullptr);
    CChatWindows::GetInstance()->BroadcastLine(data[1], text, data[1]);
    world.sent.clear();
    world.partner.actions.clear();
    return 0;
}
