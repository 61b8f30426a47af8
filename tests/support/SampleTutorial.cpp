/*
 * Writes the tutorial's window layouts, its script and the two pictures it needs. The folder is
 * created before the three files that go into it.
 */
#include "support/SampleTutorial.h"

#include <vector>

#include "fixtures/TextureWriter.h"
#include "fixtures/TutorialScriptWriter.h"
#include "platform/win32/Paths.h"
#include "support/SampleFiles.h"
#include "support/TutorialLayouts.h"

namespace testsupport {

void WriteSampleTutorial(const std::string& folder) {
    WriteTutorialLayouts(folder);
    const std::string tutorial = folder + "/bitmaps/interface4/tutorial";
    win32::CreateDirectories(tutorial);
    // The PIC line names the picture by its file name, so it must match the tuto_pic.tga written
    // next. The other picture, the mark, is a TGA image wrapped as a .gtx file.
    WriteSampleFile(tutorial + "/tutorial.rsc",
                    fixtures::TutorialScriptWriter()
                        .Comment("the sample's tutorial")
                        .Block({"ALWAYS"}, {"OPEN UITUTOSCREENDLG1", "PIC tuto_pic.tga 1 1",
                                            "BOX 0 1 INVENTORY", "MSG \"Welcome to the tutorial\""})
                        .Text());
    WriteSampleFile(tutorial + "/tuto_pic.tga",
                    fixtures::Tga32(64, 64, std::vector<uint32_t>(64 * 64, SampleTutorialColours::kPicture)));
    WriteSampleFile(tutorial + "/Font_Mark.gtx",
                    fixtures::GtxFromTga(fixtures::Tga32(
                        16, 16, std::vector<uint32_t>(16 * 16, SampleTutorialColours::kMark))));
}

}  // namespace testsupport
