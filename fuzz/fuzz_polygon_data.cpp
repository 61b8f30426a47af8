// A polygon part's data block (its kind picked by the first byte) through its record reader, then the
// shape's triangle list or, for the bolt, its path between two points.
#include <memory>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "effect/ProgramaticPartTemplate.h"
#include "effect/polygon/SEP_Bolt.h"
#include "effect/polygon/SEP_Data.h"
#include "fixtures/TableWriter.h"

namespace {

// The leading character is the kind and the builder's argument is the record length in bytes: 32,
// 16, 24 and 52 for kinds 0 to 3. Kind 2 has a second seed with zeros in its first two integers,
// to reach the degenerate shape.
std::vector<std::string> PolygonDataSeeds() {
    using testsupport::TableRecordBuilder;
    return {
        std::string(1, '\0') +
            TableRecordBuilder(32).F32(0, 1).F32(4, 2).F32(8, 5).I32(12, 12).I32(16, 2).Bytes(),
        std::string(1, '\1') + TableRecordBuilder(16).F32(0, 2).F32(4, 4).F32(8, 1).U32(12, 2).Bytes(),
        std::string(1, '\2') +
            TableRecordBuilder(24).I32(0, 4).I32(4, 8).F32(8, 1).F32(12, 1).F32(16, 1).Bytes(),
        std::string(1, '\2') + TableRecordBuilder(24).I32(0, 0).I32(4, 0).I32(20, 1).Bytes(),
        std::string(1, '\3') + TableRecordBuilder(52)
                                   .F32(12, 10)
                                   .F32(24, 2)
                                   .F32(28, 20)
                                   .F32(36, 0.5f)
                                   .U32(40, 3)
                                   .U32(44, 0)
                                   .U32(48, 25)
                                   .Bytes(),
    };
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_polygon_data, PolygonDataSeeds) {
    if (size < 1) return 0;
    // Any byte maps to one of four kinds: 6 gives 2, the ellipse.
    const uint8_t kind = data[0] % 4;
    const uint8_t* block = data + 1;
    // A one-byte input gives length 0 with block pointing just past the data, so the readers must
    // go by length before touching block.
    const size_t length = size - 1;
    switch (kind) {
        // The reader turns raw bytes into a record and the builder consumes it at once. The
        // vertices are discarded, since the run only needs the building itself to finish without a
        // fault.
        case 0:
            (void)BuildCylinderVertices(ReadCylinderData(block, length));
            break;
        case 1:
            (void)BuildQuadVertices(ReadQuadData(block, length));
            break;
        case 2:
            (void)BuildEllipseVertices(ReadEllipseData(block, length));
            break;
        // Only kind 3 gets here. The template is declared before the bolt that is given its
        // address, so it is destroyed after it. The data must be loaded before GetData is used for
        // the end points: the first path runs from the origin, the second from the record's own
        // start.
        default: {
            ProgramaticPartTemplate item;
            SEP_Bolt bolt(&item, nullptr);
            bolt.LoadGeometryData(block, length);
            bolt.BuildPath({0, 0, 0}, bolt.GetData().EndPos);
            bolt.BuildPath(bolt.GetData().StartPos, bolt.GetData().EndPos);
            break;
        }
    }
    return 0;
}
