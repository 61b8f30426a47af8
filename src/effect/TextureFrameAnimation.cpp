/*
 * Steps through the cells of a sprite sheet and converts texture coordinates into a cell. Init
 * fixes the grid and the frame range, Update advances the frame by time and stores the new cell's
 * corners, and MapUV reads those corners back. MapFrameUV works out its cell afresh and leaves the
 * playback state alone.
 */
#include "effect/TextureFrameAnimation.h"

#include <utility>

namespace {
// A size outside 1 to 10 falls back to 1, which also keeps the later divisions away from zero.
uint32_t GridSize(uint32_t value) {
    return value >= 1 && value <= 10 ? value : 1;
}

// Cell edges of a column and row; the divisions are done in double and stored as floats.
struct CellEdges {
    float left, right, top, bottom;
};

// In a 4 x 2 grid, column 1 of row 0 spans 0.25 to 0.5 across and 0 to 0.5 down.
CellEdges EdgesOf(uint32_t column, uint32_t row, uint32_t columns, uint32_t rows) {
    const double c = columns, r = rows;
    return {static_cast<float>(column / c), static_cast<float>((column + 1.0) / c),
            static_cast<float>(row / r), static_cast<float>((row + 1.0) / r)};
}

void MapInto(const CellEdges& cell, uint32_t columns, uint32_t rows, float& u, float& v) {
    // In that same cell u = 0.5 becomes 0.375, while u = 1.2 gives 0.55, passes the right edge and
    // comes back to 0.3.
    u = cell.left + u / static_cast<float>(columns);
    v = v / static_cast<float>(rows) + cell.top;
    // A coordinate that ran past the cell (texture scrolling) comes back by one cell.
    if (u > cell.right) u -= static_cast<float>(1.0 / columns);
    if (v > cell.bottom) v -= static_cast<float>(1.0 / rows);
}
}  // namespace

void TextureFrameAnimation::Init(uint32_t columns, uint32_t rows, float interval, int32_t first,
                                 int32_t last) {
    m_Columns = GridSize(columns);
    m_Rows = GridSize(rows);
    m_Interval = interval;
    // A -1 at either end means there is no range, so a single frame 0 is used.
    if (first == -1 || last == -1) {
        m_FirstFrame = 0;
        m_LastFrame = 0;
        m_FrameCount = 1;
    } else {
        if (first > last) std::swap(first, last);
        m_FirstFrame = first;
        m_LastFrame = last;
        // Both ends are included: frames 4 to 7 count as 4.
        m_FrameCount = static_cast<uint32_t>(last) - static_cast<uint32_t>(first) + 1;
    }
    m_CurrentFrame = static_cast<uint32_t>(m_FirstFrame);
    m_FrameTimer = 0.0f;
    // The first frame's own cell shows from the first frame change on.
    SetCell(0, 0);
}

void TextureFrameAnimation::Update(float dt) {
    m_FrameTimer += dt;
    m_TotalTime += dt;
    if (m_Columns == 0) m_Columns = 1;
    if (m_Rows == 0) m_Rows = 1;
    if (m_FrameCount == 0) m_FrameCount = 1;
    const uint32_t lastPlusOne = static_cast<uint32_t>(m_LastFrame) + 1;
    // RestartWithLastFrame moves the end without recounting: a count of 8 with a new last frame of
    // 3 shrinks to 4 here.
    if (m_FrameCount > lastPlusOne) m_FrameCount = lastPlusOne;
    // A last frame of -1 written behind Init's back would leave no frame to count in.
    if (m_FrameCount == 0) m_FrameCount = 1;
    if (m_FrameTimer < m_Interval) return;
    // Time beyond the interval is dropped, so a long tick still advances by one frame only.
    m_FrameTimer = 0.0f;
    const uint32_t first = static_cast<uint32_t>(m_FirstFrame);
    // Counted relative to the first frame so that the range wraps on itself: with first 4 and
    // count 4, frame 7 is followed by 4.
    m_CurrentFrame = first + ((m_CurrentFrame - first + 1) % m_FrameCount);
    // Frames run row by row: with 4 columns, frame 5 is column 1 of row 1.
    SetCell(m_CurrentFrame % m_Columns, m_CurrentFrame / m_Columns);
}

void TextureFrameAnimation::MapUV(float& u, float& v) const {
    // Picked from the corner pairs in the order left, right, top, bottom that CellEdges expects.
    const CellEdges cell{m_UV[0], m_UV[2], m_UV[1], m_UV[5]};
    MapInto(cell, m_Columns, m_Rows, u, v);
}

void TextureFrameAnimation::MapFrameUV(int32_t frame, float& u, float& v) const {
    const uint32_t columns = GridSize(m_Columns), rows = GridSize(m_Rows);
    const int32_t cells = static_cast<int32_t>(columns * rows);
    int32_t cell = frame % cells;
    // The remainder keeps the sign of the frame, so in an 8-cell grid frame -1 becomes cell 7.
    if (cell < 0) cell += cells;
    const uint32_t index = static_cast<uint32_t>(cell);
    MapInto(EdgesOf(index % columns, index / columns, columns, rows), columns, rows, u, v);
}

void TextureFrameAnimation::SetCell(uint32_t column, uint32_t row) {
    const CellEdges cell = EdgesOf(column, row, m_Columns, m_Rows);
    m_UV[0] = cell.left;
    m_UV[1] = cell.top;
    m_UV[2] = cell.right;
    m_UV[3] = cell.top;
    m_UV[4] = cell.left;
    m_UV[5] = cell.bottom;
    m_UV[6] = cell.right;
    m_UV[7] = cell.bottom;
}
