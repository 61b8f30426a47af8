#pragma once
// The process's arguments as the C runtime split them (the __argc / __argv that WinMain reads).
#include <string>
#include <vector>

namespace win32 {

// The program's main() hands them over once; tests set their own.
void SetProcessArguments(int argc, const char* const* argv);
int ProcessArgumentCount();
// Null when there is no such argument.
const char* ProcessArgument(int index);
// The arguments after the program's name, joined by blanks.
std::string GetCommandLine();

// The program's own options, which stand before the launcher's line and are taken out of the
// arguments before it is read: the launcher's line is what is left, as the launcher passed it.
struct ClientOptions {
    std::string dataFolder;  // --data DIR, --data=DIR
    bool help = false;       // --help, -h
    bool version = false;    // --version
    bool wiringReport = false;
    std::string error;                   // what was wrong with the options; empty when they were fine
    std::vector<const char*> arguments;  // the program's name and the launcher's arguments
};
// An argument of the form "--word" that is none of ours is an error. "--" ends the options.
// "--wiring-report" is also taken out where it stands after the launcher's line.
ClientOptions ParseClientOptions(int argc, const char* const* argv);

}  // namespace win32
