/*
 * Rewrites whole files so that adding the same records or console variable again leaves one copy.
 * Both updating functions load the old file, drop the entries about to be replaced, put the new
 * ones at the end and write everything back through WriteSampleFile. Nothing is kept in memory
 * between calls; the file on disk carries the state.
 */
#include "support/SampleFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "core/ByteReader.h"
#include "platform/win32/Paths.h"

namespace testsupport {
namespace {

// A file that cannot be opened reads as empty, so the first addition to a missing file needs no
// special case.
std::string ReadSampleFile(const std::string& path) {
    std::string bytes;
    if (FILE* file = win32::OpenFile(path, "rb")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

uint32_t SampleItemType(std::string_view record) {
    ByteReader r(record.data(), record.size());
    r.Seek(4);
    return r.U32();
}

}  // namespace

void WriteSampleFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void AppendSampleItemRecords(const std::string& data, std::string_view name, size_t recordSize,
                             const std::vector<TableRecordBuilder>& records) {
    const std::string path = data + "/" + std::string(name.substr(!name.empty() && name[0] == '\\' ? 1 : 0));
    std::vector<uint32_t> added;
    for (const TableRecordBuilder& record : records) added.push_back(SampleItemType(record.Bytes()));
    const std::string old = ReadSampleFile(path);
    std::string bytes;
    // The minimum of 8 keeps the type word, bytes 4 to 7, inside the record; a tail shorter than
    // one record is not carried over.
    for (size_t at = 0; recordSize >= 8 && at + recordSize <= old.size(); at += recordSize) {
        const std::string_view record(old.data() + at, recordSize);
        if (std::find(added.begin(), added.end(), SampleItemType(record)) == added.end()) bytes += record;
    }
    for (const TableRecordBuilder& record : records) bytes += record.Bytes();
    WriteSampleFile(path, bytes);
}

void SetSampleVariable(const std::string& folder, const std::string& name, const std::string& value) {
    const std::string path = folder + "/config.cfg";
    // The closing space keeps a name from matching a longer one that begins with it.
    const std::string prefix = "setvariable " + name + " ";
    std::istringstream old(ReadSampleFile(path));
    std::string text, line;
    while (std::getline(old, line))
        if (line.rfind(prefix, 0) != 0) text += line + "\n";
    text += prefix + value + "\n";
    WriteSampleFile(path, text);
}

}  // namespace testsupport
