#pragma once
// The wiring check: what the running client left empty or on a stand-in (hook slots, service slots,
// message ids on their placeholder, requests sent without a writer). It passes only when nothing is.
#include <string>
#include <vector>

// Where the check runs: right after start-up, or in the game frame. At start-up the chat slot keeps its
// front-end stand-in (the game interface that serves it comes with the game frame); in the game frame no
// slot may be on a stand-in.
enum class WiringStage { StartUp, GameFrame };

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

    std::vector<std::string> empty;              // hooks and service slots nothing installed
    std::vector<std::string> placeholders;       // message ids still on their placeholder
    std::vector<std::string> standIns;           // service slots held by a stand-in the stage does not allow
    std::vector<std::string> allowedStandIns;    // the chat slot's front-end stand-in at start-up
    int sentIds = 0;                             // requests an owner marked as sent
    std::vector<std::string> sentWithoutWriter;  // marked as sent, but the catalogue's writer is none or a
                                                 // placeholder

    bool Passes() const {
        return empty.empty() && placeholders.empty() && standIns.empty() && sentWithoutWriter.empty();
    }
};

// Takes the census of the running client at the given stage.
WiringReport BuildWiringReport(WiringStage stage = WiringStage::StartUp);
// The report as text: counts, then every fault, then "wiring: ok" or "wiring: FAILED".
std::string FormatWiringReport(const WiringReport& report);
