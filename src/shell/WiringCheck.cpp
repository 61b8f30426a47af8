#include "shell/WiringCheck.h"

#include <cxxabi.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "core/Hook.h"
#include "core/ServiceHub.h"
#include "net/messages/ProtocolCatalogue.h"

namespace {

bool IsFrameEntry(const std::string& subsystem) {
    return subsystem == "gate frame" || subsystem == "game frame";
}

const char* CurrentFrameName(WiringStage stage) {
    switch (stage) {
        case WiringStage::GateFrame:
            return "gate frame";
        case WiringStage::GameFrame:
            return "game frame";
        default:
            return "";
    }
}

// Reads `size` bytes at `offset`; empty when the file is shorter.
std::string ReadAt(int fd, uint64_t offset, uint64_t size) {
    std::string bytes(size, '\0');
    uint64_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
        if (got <= 0) return {};
        done += static_cast<uint64_t>(got);
    }
    return bytes;
}

// The demangled names of the code symbols an ELF64 file defines (its .symtab; nothing when stripped). Only
// the headers and the symbol and string tables are read: a test binary is hundreds of megabytes.
std::set<std::string> ElfFunctionNames(const std::string& path) {
    std::set<std::string> names;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return names;
    struct stat info {};
    const uint64_t fileSize = fstat(fd, &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
    auto read = [&](uint64_t offset, uint64_t size) {
        return offset <= fileSize && size <= fileSize - offset ? ReadAt(fd, offset, size) : std::string();
    };
    Elf64_Ehdr header;
    const std::string head = read(0, sizeof(header));
    std::string sections;
    if (!head.empty()) {
        std::memcpy(&header, head.data(), sizeof(header));
        if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
            header.e_shentsize == sizeof(Elf64_Shdr))
            sections = read(header.e_shoff, uint64_t{header.e_shnum} * sizeof(Elf64_Shdr));
    }
    auto section = [&](uint32_t index) {
        Elf64_Shdr s;
        std::memcpy(&s, sections.data() + uint64_t{index} * sizeof(Elf64_Shdr), sizeof(s));
        return s;
    };
    const uint32_t count = sections.empty() ? 0 : header.e_shnum;
    for (uint32_t i = 0; i < count; ++i) {
        const Elf64_Shdr symtab = section(i);
        if (symtab.sh_type != SHT_SYMTAB || symtab.sh_link >= count || symtab.sh_entsize != sizeof(Elf64_Sym))
            continue;
        const Elf64_Shdr strtab = section(symtab.sh_link);
        const std::string symbols = read(symtab.sh_offset, symtab.sh_size);
        const std::string strings = read(strtab.sh_offset, strtab.sh_size);
        for (uint64_t at = 0; at + sizeof(Elf64_Sym) <= symbols.size(); at += sizeof(Elf64_Sym)) {
            Elf64_Sym sym;
            std::memcpy(&sym, symbols.data() + at, sizeof(sym));
            if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_shndx == SHN_UNDEF || sym.st_name >= strings.size())
                continue;
            const char* mangled = strings.data() + sym.st_name;
            if (!std::memchr(mangled, 0, strings.size() - sym.st_name)) continue;
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> demangled(
                abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
            std::string name = FunctionNameOfSymbol(status == 0 && demangled ? demangled.get() : mangled);
            if (!name.empty()) names.insert(std::move(name));
        }
    }
    close(fd);
    return names;
}

}  // namespace

std::string FunctionNameOfSymbol(std::string_view demangled) {
    if (demangled.rfind("(anonymous namespace)", 0) == 0) return {};
    std::string name;
    int depth = 0;
    for (size_t i = 0; i < demangled.size(); ++i) {
        const char c = demangled[i];
        // "[abi:cxx11]" on a function returning a string is no part of its name.
        if (c == '[' && demangled.substr(i, 5) == "[abi:") {
            const size_t close = demangled.find(']', i);
            if (close == std::string_view::npos) break;
            i = close;
            continue;
        }
        if (c == '<') ++depth;
        if (c == '>' && depth > 0) --depth;
        if (c == '(' && depth == 0) break;
        name += c;
    }
    return name;
}

std::set<std::string> FunctionNamesOfNmListing(std::string_view listing) {
    std::set<std::string> names;
    while (!listing.empty()) {
        const size_t end = listing.find('\n');
        std::string_view line = listing.substr(0, end);
        listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
        // "<address> <type> <name>"; archive member headers and blank lines have no type field.
        const size_t first = line.find(' ');
        if (first == std::string_view::npos || first + 3 > line.size() || line[first + 2] != ' ') continue;
        const char type = line[first + 1];
        if (type != 'T' && type != 't' && type != 'W' && type != 'w') continue;
        std::string name = FunctionNameOfSymbol(line.substr(first + 3));
        if (!name.empty()) names.insert(std::move(name));
    }
    return names;
}

const std::set<std::string>& DefinedFunctionNames() {
    static const std::set<std::string> names = [] {
        std::set<std::string> all = ElfFunctionNames("/proc/self/exe");
        if (const char* path = std::getenv("ZERAV_WIRING_SYMBOLS"); path && *path) {
            std::ifstream file(path, std::ios::binary);
            if (!file) std::fprintf(stderr, "wiring: cannot read the symbol listing %s\n", path);
            std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            all.merge(FunctionNamesOfNmListing(text));
        }
        return all;
    }();
    return names;
}

std::string MessageFamilyName(uint16_t id) {
    char name[24];
    std::snprintf(name, sizeof(name), "message 0x%02X", id >> 8);
    return name;
}

WiringReport BuildWiringReport(WiringStage stage) {
    return BuildWiringReport(stage, WiringList(), DefinedFunctionNames());
}

WiringReport BuildWiringReport(WiringStage stage, const std::vector<WiringListEntry>& list,
                               const std::set<std::string>& definedFunctions) {
    WiringReport report;
    std::map<std::string, std::string> listed;
    std::map<std::string, std::string> fillers;
    for (const WiringListEntry& entry : list) {
        listed[entry.name] = entry.subsystem;
        if (entry.filler && *entry.filler) fillers[entry.name] = entry.filler;
    }
    std::set<std::string> empty;
    auto installedButListed = [&](const std::string& name) {
        auto it = listed.find(name);
        if (it != listed.end() && !IsFrameEntry(it->second)) report.installedButListed.push_back(name);
    };

    for (const HookBase::Entry& hook : HookBase::Census()) {
        if (hook.seam) {
            ++report.seams;
            continue;
        }
        ++report.hooksDeclared;
        if (hook.set) {
            ++report.hooksInstalled;
            installedButListed(hook.name);
        } else {
            empty.insert(hook.name);
        }
    }
    for (const ServiceHub::Slot& slot : Services().Census()) {
        ++report.servicesDeclared;
        std::string name = "service " + slot.name;
        if (!slot.installed) {
            empty.insert(name);
            continue;
        }
        ++report.servicesInstalled;
        if (slot.standIn) {
            ++report.servicesOnStandIns;
            std::string line = slot.name + ", waiting for " + slot.subsystem;
            for (const ServiceBase::UnservedMethod& m : slot.unserved)
                line += std::string("\n  ") + m.method + ": " + m.filler;
            report.standIns.push_back(line);
        }
        installedButListed(name);
    }

    std::vector<uint16_t> placeholders = PlaceholderCatalogueIds();
    report.messageIds = static_cast<int>(ProtocolCatalogue().size());
    report.messageIdsOnPlaceholder = static_cast<int>(placeholders.size());
    report.messageIdsWithReader = report.messageIds - report.messageIdsOnPlaceholder;
    for (const SentMessage& sent : SentMessages()) {
        ++report.sentIds;
        const ProtocolCatalogueEntry* entry = nullptr;
        for (const ProtocolCatalogueEntry& e : ProtocolCatalogue())
            if (e.id == sent.id) entry = &e;
        if (entry && entry->write && !IsPlaceholderWriter(entry->write)) continue;
        char text[160];
        std::snprintf(text, sizeof(text), "message 0x%04X sent by %s: %s", sent.id, sent.owner,
                      !entry         ? "not in the catalogue"
                      : entry->write ? "placeholder writer"
                                     : "no writer");
        report.sentWithoutWriter.push_back(text);
    }
    std::set<std::string> waitingFamilies;
    for (uint16_t id : placeholders) {
        std::string family = MessageFamilyName(id);
        if (!listed.count(family)) {
            char text[64];
            std::snprintf(text, sizeof(text), "message 0x%04X (placeholder)", id);
            report.unlisted.push_back(text);
        } else {
            waitingFamilies.insert(family);
        }
    }
    for (const auto& [name, subsystem] : listed)
        if (name.rfind("message ", 0) == 0 && !waitingFamilies.count(name))
            report.installedButListed.push_back(name + " (no id of it is on a placeholder)");

    for (const std::string& name : empty) {
        auto it = listed.find(name);
        if (it == listed.end())
            report.unlisted.push_back(name);
        else if (it->second == CurrentFrameName(stage))
            report.unlisted.push_back(name + " (its frame is current)");
        else
            report.waiting.push_back({name, it->second, {}});
    }
    for (const std::string& family : waitingFamilies) report.waiting.push_back({family, listed[family], {}});
    // A wait ends the day its filler is written: a waiting entry whose function exists is a fault.
    for (WiringReport::Wait& wait : report.waiting) {
        if (IsFrameEntry(wait.subsystem)) continue;
        auto filler = fillers.find(wait.name);
        if (filler == fillers.end()) {
            report.withoutFiller.push_back(wait.name);
            continue;
        }
        wait.filler = filler->second;
        if (definedFunctions.count(wait.filler))
            report.fillerDefined.push_back(wait.name + " (" + wait.filler + " exists)");
    }
    return report;
}

std::string FormatWiringReport(const WiringReport& report) {
    std::string text;
    char line[256];
    std::snprintf(line, sizeof(line),
                  "hooks: %d declared, %d installed, %d empty (and %d test seams, empty in the client)\n"
                  "service slots: %d declared, %d installed (%d on stand-ins), %d empty\n"
                  "message ids: %d in the catalogue, %d with their owner's functions, %d on a placeholder\n",
                  report.hooksDeclared, report.hooksInstalled, report.hooksDeclared - report.hooksInstalled,
                  report.seams, report.servicesDeclared, report.servicesInstalled, report.servicesOnStandIns,
                  report.servicesDeclared - report.servicesInstalled, report.messageIds,
                  report.messageIdsWithReader, report.messageIdsOnPlaceholder);
    text += line;
    text += "requests marked as sent: " + std::to_string(report.sentIds) + "\n";
    for (const std::string& slot : report.standIns) text += "stand-in: service " + slot + "\n";

    std::map<std::string, std::vector<std::string>> bySubsystem;
    for (const WiringReport::Wait& wait : report.waiting)
        bySubsystem[wait.subsystem].push_back(wait.filler.empty() ? wait.name
                                                                  : wait.name + " <- " + wait.filler);
    for (const auto& [subsystem, names] : bySubsystem) {
        std::snprintf(line, sizeof(line), "waiting for %s: %zu\n", subsystem.c_str(), names.size());
        text += line;
        for (const std::string& name : names) text += "  " + name + "\n";
    }
    for (const std::string& name : report.unlisted)
        text += "EMPTY AND NOT ON THE WIRING LIST: " + name + "\n";
    for (const std::string& name : report.installedButListed)
        text += "INSTALLED BUT STILL ON THE WIRING LIST: " + name + "\n";
    for (const std::string& name : report.fillerDefined)
        text += "WAITING THOUGH ITS FILLER EXISTS: " + name + "\n";
    for (const std::string& name : report.withoutFiller)
        text += "WAITING WITHOUT A FILLER: " + name + "\n";
    for (const std::string& name : report.sentWithoutWriter)
        text += "SENT WITHOUT A REAL WRITER: " + name + "\n";
    text += report.Passes() ? "wiring: ok\n" : "wiring: FAILED\n";
    return text;
}
