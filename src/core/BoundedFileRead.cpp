/*
 * Reads a whole file into a string under a size limit, through the packed-file layer when it is
 * set up and otherwise from a loose file. The packed path tests the reported size before reading;
 * the loose path learns the size by reading.
 */
#include "core/BoundedFileRead.h"

#include <cstdio>
#include <memory>

#include "core/GemFileSystem.h"
#include "platform/win32/Paths.h"

namespace {

BoundedRead ReadLooseFile(std::string_view path, size_t limit, std::string& out) {
    std::unique_ptr<FILE, int (*)(FILE*)> loose(win32::OpenRegularFile(path), &std::fclose);
    if (!loose) return BoundedRead::kMissing;
    // Asks for one byte more than the limit, so that a larger file shows itself: with a limit of
    // 10, an 11-byte file yields 11 bytes and is refused, while a 10-byte file passes.
    out.resize(limit + 1);
    out.resize(std::fread(out.data(), 1, out.size(), loose.get()));
    if (out.size() > limit) {
        out.clear();
        return BoundedRead::kTooLarge;
    }
    return BoundedRead::kRead;
}

}  // namespace

BoundedRead ReadBoundedFileOrLoose(std::string_view path, size_t limit, std::string& out) {
    const BoundedRead read = ReadBoundedFile(path, limit, out);
    // Without the layer, the call above has already tried the loose file.
    if (read != BoundedRead::kMissing || !GemFileSystem::Instance()) return read;
    return ReadLooseFile(path, limit, out);
}

BoundedRead ReadBoundedFile(std::string_view path, size_t limit, std::string& out) {
    out.clear();
    if (GemFileSystem* files = GemFileSystem::Instance()) {
        GemFile* file = files->Open(path);
        if (!file) return BoundedRead::kMissing;
        const long long size = files->GetSize(file);
        if (size > static_cast<long long>(limit)) {
            files->Close(file);
            return BoundedRead::kTooLarge;
        }
        if (size > 0) {
            out.resize(static_cast<size_t>(size));
            // Starts at 0, so a read that delivers nothing leaves the text empty.
            size_t delivered = 0;
            files->Read(file, out.data(), out.size(), &delivered);
            out.resize(delivered);
        }
        files->Close(file);
        return BoundedRead::kRead;
    }
    return ReadLooseFile(path, limit, out);
}
