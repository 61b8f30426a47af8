#pragma once
// A sprite-sheet player: a grid of frames (row by row from the top-left cell), a range of them to
// cycle through, and the texture coordinates of the cell shown now.
#include <cstdint>

class TextureFrameAnimation {
public:
    // The resting state: a 1 x 1 grid showing the whole texture.
    TextureFrameAnimation() { Init(1, 1, 1.0f, -1, -1); }

    void Init(uint32_t columns, uint32_t rows, float interval, int32_t first, int32_t last);
    void Update(float dt);
    // Moves the range's end and starts again from its first frame; grid, frame count and the shown
    // cell stay as they are.
    void RestartWithLastFrame(int32_t last) {
        m_LastFrame = last;
        m_CurrentFrame = static_cast<uint32_t>(m_FirstFrame);
        m_FrameTimer = 0.0f;
    }
    // Maps coordinates given for the whole quad (0 to 1) into the current cell.
    void MapUV(float& u, float& v) const;
    // Into the cell of the given frame; the current frame is not touched.
    void MapFrameUV(int32_t frame, float& u, float& v) const;

    // Corners 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    float GetU(int corner) const { return m_UV[(corner & 3) * 2]; }
    float GetV(int corner) const { return m_UV[(corner & 3) * 2 + 1]; }
    const float* GetCornerUVs() const { return m_UV; }
    uint32_t GetColumns() const { return m_Columns; }
    uint32_t GetRows() const { return m_Rows; }
    int32_t GetFirstFrame() const { return m_FirstFrame; }
    int32_t GetLastFrame() const { return m_LastFrame; }
    float GetInterval() const { return m_Interval; }
    uint32_t GetFrameCount() const { return m_FrameCount; }
    uint32_t GetCurrentFrame() const { return m_CurrentFrame; }
    float GetFrameTimer() const { return m_FrameTimer; }
    float GetTotalTime() const { return m_TotalTime; }

private:
    void SetCell(uint32_t column, uint32_t row);

    float m_UV[8] = {};
    uint32_t m_Columns = 1;
    uint32_t m_Rows = 1;
    int32_t m_FirstFrame = 0;
    int32_t m_LastFrame = 0;
    float m_Interval = 1.0f;
    uint32_t m_FrameCount = 1;
    uint32_t m_CurrentFrame = 0;
    float m_FrameTimer = 0.0f;
    float m_TotalTime = 0.0f;
};
