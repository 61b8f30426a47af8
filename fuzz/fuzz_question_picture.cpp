// The automated-play question's packed picture: the 0x142B body's length bounds, then the unpacking into
// the question window (no device: the decode stops before the texture). An unpacked picture never
// exceeds its cap and unpacks the same way twice.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/ByteReader.h"
#include "fixtures/QuestionPictureWriter.h"
#include "fixtures/TextureWriter.h"
#include "windows/hud/CUIAutoSystem.h"

namespace {

std::vector<std::string> Seeds() {
    const std::string image = fixtures::Tga32(4, 2, std::vector<uint32_t>(8, 0xFF336699u));
    return {fixtures::QuestionBody(7, fixtures::PackPicture({image, true, {}, {}, {}, {}})),
            fixtures::QuestionBody(7, fixtures::PackPicture({image, false, {}, {}, {}, {}})),
            fixtures::QuestionBody(7, fixtures::PackPicture({image, true, std::nullopt, std::nullopt,
                                                             std::nullopt, 0xFFFFFFF0u}))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_question_picture, Seeds) {
    ByteReader r(data, size);
    AutoQuestion question;
    question.questionId = r.U32();
    r.Seek(8);
    const uint32_t length = r.U32();
    if (length < AutoQuestion::kMinPacked || length > AutoQuestion::kMaxPacked || size < 12 + size_t{length})
        return 0;
    question.packed.assign(data + 12, data + 12 + length);
    std::vector<uint8_t> first, second;
    const bool unpacked = UnpackQuestionPicture(question.packed.data(), question.packed.size(), &first);
    if (unpacked && first.size() > AutoQuestion::kMaxUnpacked) __builtin_trap();
    if (unpacked != UnpackQuestionPicture(question.packed.data(), question.packed.size(), &second) ||
        (unpacked && first != second))
        __builtin_trap();
    static CUIAutoSystem2 window(nullptr);
    window.SetQuestion(question);
    return 0;
}
