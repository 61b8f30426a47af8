#pragma once
// The resizable nine-piece frame many windows draw around their rectangle: four corners, four edges
// and the centre, pieces in layout order, edges and centre repeated (not stretched). Eight invisible
// edge and corner buttons take the mouse when the owner lets the player resize the frame; the owner
// calls BeginResize from its button-down, UpdateResize from its mouse move, FinishResize from its
// button-up and EndResize when it loses the mouse, and reads the rectangle after a change.
#include <array>
#include <cstdint>
#include <memory>

#include "core/ResHandle.h"

class CUIControlButton;

class CUIFlexibleSizeWindow {
public:
    // Resize modes: the moving edge or corner, laid out like a numeric keypad turned upside down.
    enum Mode : int32_t {
        kNone = 0,
        kTopLeft = 1,
        kTop = 2,
        kTopRight = 3,
        kLeft = 4,
        kRight = 6,
        kBottomLeft = 7,
        kBottom = 8,
        kBottomRight = 9,
    };
    // Piece buttons, in the order they are kept.
    enum Piece {
        kPieceTop,
        kPieceLeft,
        kPieceRight,
        kPieceBottom,
        kPieceTopLeft,
        kPieceTopRight,
        kPieceBottomLeft,
        kPieceBottomRight,
        kPieceCount
    };
    static constexpr int32_t kMaxSize = 2048;
    static constexpr int32_t kNormalCursor = 1;

    CUIFlexibleSizeWindow();
    virtual ~CUIFlexibleSizeWindow();
    CUIFlexibleSizeWindow(const CUIFlexibleSizeWindow&) = delete;
    CUIFlexibleSizeWindow& operator=(const CUIFlexibleSizeWindow&) = delete;

    // Rectangle, then the widths of the left, middle and right columns and the heights of the top,
    // middle and bottom rows of pieces; the size limits follow from them.
    void Init(int x, int y, int width, int height, int leftWidth, int middleWidth, int rightWidth,
              int topHeight, int middleHeight, int bottomHeight);
    void SetFrameImages(const ResHandle images[9]);
    // Stores the rectangle and places the piece buttons on its border.
    void SetRect(int x, int y, int width, int height);
    void Draw();

    void SetResizable(bool resizable);
    bool IsResizable() const { return m_Resizable; }
    bool BeginResize();
    bool UpdateResize();
    bool FinishResize();
    void EndResize();

    int32_t GetMode() const { return m_Mode; }
    CUIControlButton* GetPieceButton(int piece) const;

    int32_t m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
    int32_t m_DragOffsetX = 0, m_DragOffsetY = 0;
    int32_t m_PieceWidth[3] = {};
    int32_t m_PieceHeight[3] = {};
    int32_t m_MinWidth = 0, m_MaxWidth = 0, m_MinHeight = 0, m_MaxHeight = 0;
    int32_t m_BorderSize = 5;
    ResHandle m_Images[9];

private:
    void SetCursor(int32_t kind) const;

    int32_t m_Mode = kNone;
    bool m_Resizable = false;
    std::array<std::unique_ptr<CUIControlButton>, kPieceCount> m_Pieces;
};
