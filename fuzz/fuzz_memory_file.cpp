// EngineMemoryFile typed reads. The input is "ops@@@@file": each op byte picks a read, the next
// bytes give its argument.
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/EngineMemoryFile.h"

// Runs a byte-coded script of reads and moves against one loaded file and checks the cursor after
// each step. Split gives the script and the file's contents, which go to disk so that Load takes
// its normal path. Only the cursor is checked; the values read are dropped.
ZERAV_FUZZ_TARGET(fuzz_memory_file, fuzzsupport::NoSeeds) {
    std::string_view ops, file;
    fuzzsupport::Split(data, size, ops, file);
    std::string path = fuzzsupport::WriteFile("memory.bin", file.data(), file.size());
    EngineMemoryFile f;
    if (!f.Load(path)) return 0;
    // Little-endian signed argument: FE FF gives -2. With under two bytes left it yields 0 and
    // leaves i alone, so a last odd byte runs as an op.
    auto arg = [&](size_t& i) -> int {
        if (i + 2 > ops.size()) return 0;
        int v = static_cast<int16_t>(static_cast<uint8_t>(ops[i]) | static_cast<uint8_t>(ops[i + 1]) << 8);
        i += 2;
        return v;
    };
    for (size_t i = 0; i < ops.size();) {
        uint8_t op = static_cast<uint8_t>(ops[i++]);
        int32_t iv;
        uint32_t uv;
        float fv, xyz[3];
        char cv;
        std::string s;
        switch (op % 10) {
            case 0:
                f.ReadInt(&iv);
                break;
            case 1:
                f.ReadUInt(&uv);
                break;
            case 2:
                f.ReadFloat(&fv);
                break;
            case 3:
                f.ReadChar(&cv);
                break;
            case 4:
                f.ReadVector3(xyz);
                break;
            case 5: {
                int cap = arg(i) & 0x3FF, required = 0;
                // The mask keeps cap within 0 to 1023, even for -1. Zero asks with a null buffer.
                std::vector<char> buf(static_cast<size_t>(cap) + 1);
                f.ReadCString(cap ? buf.data() : nullptr, cap, &required);
                break;
            }
            case 6:
                f.ReadString(s);
                break;
            case 7:
                f.Seek(arg(i));
                break;
            case 8:
                f.Skip(arg(i));
                break;
            case 9: {
                int n = arg(i);
                // A zero or negative n still reaches Read unchanged.
                std::vector<uint8_t> buf(n > 0 ? static_cast<size_t>(n) : 1);
                f.Read(buf.data(), n);
                break;
            }
        }
        // Standing exactly at the end is allowed.
        if (f.GetPosition() < 0 || f.GetPosition() > f.GetSize()) __builtin_trap();
    }
    return 0;
}
