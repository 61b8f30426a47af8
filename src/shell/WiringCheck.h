#pragma once
// The wiring check: what the running client left empty (hook slots, service slots, message ids on their
// placeholder) against the wiring list, on which every entry names the later subsystem that will
// install it. The list lives in WiringList.cpp and may only shrink as subsystems land.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct WiringListEntry {
    const char* name;       // a hook ("Struct.member"), a service slot ("service sound") or a message
                            // family ("message 0x14")
    const char* subsystem;  // the subsystem that installs it; "gate frame" or "game frame" when that
                            // frame installs it while it is current
    const char* filler = nullptr;  // the function that will fill it, qualified as the linker's demangled
                                   // symbols name it ("HalixItemSlotManager::GetWeaponTypeCode"; for a
                                   // message family the owner's registration, "RegisterGuildMessages");
                                   // the check fails once the program defines it while the entry waits
};

// Where the check runs: right after start-up, or inside a frame (whose own entries must then be set).
enum class WiringStage { StartUp, GateFrame, GameFrame };

// The hooks, service slots and message families still waiting, each with its subsystem.
const std::vector<WiringListEntry>& WiringList();

struct WiringReport {
    int hooksDeclared = 0;  // hook names alive in the client
    int hooksInstalled = 0;
    int seams = 0;  // hooks whose empty state is the production default (HookSeam)
    int servicesDeclared = 0;
    int servicesInstalled = 0;
    int servicesOnStandIns = 0;
    int messageIds = 0;
    int messageIdsWithReader = 0;  // with their owner's functions
    int messageIdsOnPlaceholder = 0;

    struct Wait {
        std::string name;
        std::string subsystem;  // from the list; empty when the list does not name it
        std::string filler;     // the function that will fill it
    };
    std::vector<Wait> waiting;                    // empty and on the list
    std::vector<std::string> unlisted;            // empty but not on the list
    std::vector<std::string> installedButListed;  // on the list but installed: take it off
    std::vector<std::string> standIns;            // service slots held by a stand-in, with their subsystem
    std::vector<std::string> fillerDefined;       // waiting, yet the program defines its filler: install it
    std::vector<std::string> withoutFiller;       // waiting without naming what will fill it
    int sentIds = 0;                              // requests an owner marked as sent
    std::vector<std::string> sentWithoutWriter;   // marked as sent, but the catalogue's writer is none or a
                                                  // placeholder

    bool Passes() const {
        return unlisted.empty() && installedButListed.empty() && fillerDefined.empty() && withoutFiller.empty() &&
               sentWithoutWriter.empty();
    }
};

// Takes the census of the running client at the given stage, against the wiring list and the functions
// the program defines (DefinedFunctionNames()).
WiringReport BuildWiringReport(WiringStage stage = WiringStage::StartUp);
WiringReport BuildWiringReport(WiringStage stage, const std::vector<WiringListEntry>& list,
                               const std::set<std::string>& definedFunctions);

// "A::f" of a demangled symbol "A::f(int) const"; empty for names in an anonymous namespace.
std::string FunctionNameOfSymbol(std::string_view demangled);
// The function names of `nm -C --defined-only` output (code symbols only).
std::set<std::string> FunctionNamesOfNmListing(std::string_view listing);
// The functions the program defines: its own symbol table, and, where ZERAV_WIRING_SYMBOLS names a file,
// the `nm -C --defined-only` listing of the libraries in it (which also holds what the link left out).
const std::set<std::string>& DefinedFunctionNames();
// The report as text: counts, waiting per subsystem, then every problem.
std::string FormatWiringReport(const WiringReport& report);

// "message 0x14" for 0x14xx.
std::string MessageFamilyName(uint16_t id);
