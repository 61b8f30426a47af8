// The developer-mode position bookmark file (PositionBookMark.bmk: u32 count, 256-byte records of a
// 244-byte name and three floats) through the map manager's reader, then written back and read again.
// The input is the whole file.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "fixtures/BookmarkFileWriter.h"
#include "support/MinimapImages.h"
#include "windows/maps/ZeravMapManager.h"

namespace {

std::vector<std::string> Seeds() {
    using testsupport::BuildBookmarkFile;
    return {BuildBookmarkFile(2, {{"town", 1.5f, 2.25f, 3}, {"town", 9, 9, 9}}),
            BuildBookmarkFile(0xFFFFFFFFu, {{std::string(244, '\xB0'), 1, 2, 3}}),
            BuildBookmarkFile(3, {{"a", 1, 2, 3}}).substr(0, 200), std::string("\x01", 1)};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_bookmark_file, Seeds) {
    // Built once: a manager's construction lists every tile image, far slower than the file.
    static testsupport::FakeMinimapImages::Store images;
    static ZeravMapManager* maps =
        new ZeravMapManager(std::make_unique<testsupport::FakeMinimapImages>(images));
    const std::string in = fuzzsupport::WriteFile("bookmarks-in.bmk", data, size);
    const std::string out = fuzzsupport::ScratchDir() + "/bookmarks-out.bmk";
    maps->ClearBookmarks();
    maps->ReadBookmarks(in);
    maps->ListBookmarks();
    maps->WriteBookmarks(out);
    const size_t kept = maps->GetBookmarks().size();
    // What was written reads back the same.
    maps->ClearBookmarks();
    maps->ReadBookmarks(out);
    if (maps->GetBookmarks().size() != kept) __builtin_trap();
    return 0;
}
