/*
 * Draws a frame from nine pictures and lets the mouse drag its edges and corners. The rectangle is
 * the shared state: Draw derives the runs between the corners from it, and SetRect lays the eight
 * piece buttons along its border. A drag starts in BeginResize, which stores the mode and the
 * pointer's offset from the moving edge; UpdateResize turns each new pointer position into a
 * limited rectangle, and FinishResize or EndResize returns the mode to kNone. The table
 * kFramePressOrder ties each piece to its mode, offset rule and cursor, so starting, hovering and
 * dragging agree.
 */
#include "ui/CUIFlexibleSizeWindow.h"

#include <algorithm>

#include "core/ClientLog.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlButton.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"

namespace {

// The nine pictures, in the order SetFrameImages takes them.
enum FrameImage {
    kImageTopLeft,
    kImageTop,
    kImageTopRight,
    kImageLeft,
    kImageCentre,
    kImageRight,
    kImageBottomLeft,
    kImageBottom,
    kImageBottomRight
};

// The two flags choose the edge from which the drag offset is measured: right instead of left,
// bottom instead of top. They must be set for the modes that move that edge, because UpdateResize
// takes the same offset off the pointer again. Opposite corners share a cursor, as do opposite
// edges.
struct PieceRule {
    int piece;
    int32_t mode;
    bool offsetFromRight;
    bool offsetFromBottom;
    int32_t cursor;
};

// The order in which a press is offered to the pieces, and what each does with it.
constexpr PieceRule kFramePressOrder[] = {
    {CUIFlexibleSizeWindow::kPieceTopLeft, CUIFlexibleSizeWindow::kTopLeft, false, false, 6},
    {CUIFlexibleSizeWindow::kPieceTop, CUIFlexibleSizeWindow::kTop, false, false, 8},
    {CUIFlexibleSizeWindow::kPieceTopRight, CUIFlexibleSizeWindow::kTopRight, true, false, 10},
    {CUIFlexibleSizeWindow::kPieceLeft, CUIFlexibleSizeWindow::kLeft, false, false, 7},
    {CUIFlexibleSizeWindow::kPieceRight, CUIFlexibleSizeWindow::kRight, true, false, 7},
    {CUIFlexibleSizeWindow::kPieceBottomLeft, CUIFlexibleSizeWindow::kBottomLeft, false, true, 10},
    {CUIFlexibleSizeWindow::kPieceBottom, CUIFlexibleSizeWindow::kBottom, false, true, 8},
    {CUIFlexibleSizeWindow::kPieceBottomRight, CUIFlexibleSizeWindow::kBottomRight, true, true, 6},
};

// Null for kNone and for a value without a piece, such as 5.
const PieceRule* FrameRuleOfMode(int32_t mode) {
    for (const PieceRule& rule : kFramePressOrder)
        if (rule.mode == mode) return &rule;
    return nullptr;
}

// Without an input device the pointer counts as being at (0, 0).
void FrameMouse(int& x, int& y) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    x = input ? input->GetMouseX() : 0;
    y = input ? input->GetMouseY() : 0;
}

// Takes the part from the image's top-left corner. An empty size draws nothing, so callers may
// pass a column or row of width 0.
void FramePart(HalixTexture* texture, int width, int height, int x, int y) {
    if (!texture || width <= 0 || height <= 0) return;
    const RECT source{0, 0, width, height};
    GetUI2DBatcher().DrawTextureRect(texture, &source, x, y, 2);
}

// A tile size of 0 or less could never advance a tiled run: such a run is left out.
bool FrameTileUsable(int tile) {
    if (tile > 0) return true;
    ClientLogOnce("frame.tile", "frame: a tile size of %d leaves the tiled pieces undrawn", tile);
    return false;
}

// A run along x: whole images while more than a tile is left, then the rest cut from the image.
void FrameRunAcross(HalixTexture* texture, int x, int y, int span, int tile, int height) {
    if (!texture || span <= 0 || !FrameTileUsable(tile)) return;
    // The comparison is strict, so the rest is between 1 and one tile. A span of 100 with tile 32
    // gives images at 0, 32 and 64 and a rest of 4; a span of 64 gives one image and a rest of 32.
    while (span > tile) {
        GetUI2DBatcher().DrawTexture(texture, x, y, 2);
        x += tile;
        span -= tile;
    }
    FramePart(texture, span, height, x, y);
}

// A run along y: pieces one tile high while more than a tile is left, then the rest.
void FrameRunDown(HalixTexture* texture, int x, int y, int span, int tile, int width) {
    if (!texture || span <= 0 || !FrameTileUsable(tile)) return;
    while (span > tile) {
        FramePart(texture, width, tile, x, y);
        y += tile;
        span -= tile;
    }
    FramePart(texture, width, span, x, y);
}

}  // namespace

CUIFlexibleSizeWindow::CUIFlexibleSizeWindow() {
    for (auto& piece : m_Pieces) {
        // Never drawn; they only take the mouse, and only while the frame is resizable.
        piece = std::make_unique<CUIControlButton>();
        piece->SetEnable(false);
    }
}

CUIFlexibleSizeWindow::~CUIFlexibleSizeWindow() = default;

// The frame keeps ownership of the button; an index outside the pieces gives null.
CUIControlButton* CUIFlexibleSizeWindow::GetPieceButton(int piece) const {
    return piece >= 0 && piece < kPieceCount ? m_Pieces[static_cast<size_t>(piece)].get() : nullptr;
}

void CUIFlexibleSizeWindow::Init(int x, int y, int width, int height, int leftWidth, int middleWidth,
                                 int rightWidth, int topHeight, int middleHeight, int bottomHeight) {
    m_PieceWidth[0] = leftWidth;
    m_PieceWidth[1] = middleWidth;
    m_PieceWidth[2] = rightWidth;
    m_PieceHeight[0] = topHeight;
    m_PieceHeight[1] = middleHeight;
    m_PieceHeight[2] = bottomHeight;
    // At the smallest size the two outer columns, and likewise the two outer rows, just touch and
    // the runs between them are empty. The limits act on drags only; the rectangle passed here is
    // taken as it is.
    m_MinWidth = leftWidth + rightWidth;
    m_MaxWidth = kMaxSize;
    m_MinHeight = topHeight + bottomHeight;
    m_MaxHeight = kMaxSize;
    SetRect(x, y, width, height);
}

// The caller must supply nine handles in the order of FrameImage; a null handle leaves its piece
// undrawn.
void CUIFlexibleSizeWindow::SetFrameImages(const ResHandle images[9]) {
    for (int i = 0; i < 9; ++i) m_Images[i] = images[i];
}

void CUIFlexibleSizeWindow::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    // For a rectangle at (100, 50) of 200 by 120 and a border of 5, right is 295 and bottom is
    // 165. The top button then starts at x 105 and is 190 wide, the left one starts at y 55 and is
    // 110 high, and the corners are 5 by 5. The buttons thus cover the border without overlapping.
    const int b = m_BorderSize;
    const int right = x + width - b, bottom = y + height - b;
    const struct {
        int piece, x, y, width, height;
    } places[] = {
        {kPieceTop, x + b, y, width - 2 * b, b},
        {kPieceBottom, x + b, bottom, width - 2 * b, b},
        {kPieceLeft, x, y + b, b, height - 2 * b},
        {kPieceRight, right, y + b, b, height - 2 * b},
        {kPieceTopLeft, x, y, b, b},
        {kPieceTopRight, right, y, b, b},
        {kPieceBottomLeft, x, bottom, b, b},
        {kPieceBottomRight, right, bottom, b, b},
    };
    for (const auto& p : places) m_Pieces[static_cast<size_t>(p.piece)]->SetRect(p.x, p.y, p.width, p.height);
}

void CUIFlexibleSizeWindow::Draw() {
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixTexture* images[9];
    for (int i = 0; i < 9; ++i) images[i] = m_Images[i].IsNull() ? nullptr : batcher.GetTexture(m_Images[i]);
    // L and R are the fixed side columns and T the width of a tile; H0 and H1 are the top and
    // bottom rows and HT the height of a tile. With w 200 and both sides 16, spanX is 168, which a
    // tile of 64 fills as 64, 64 and 40.
    const int L = m_PieceWidth[0], T = m_PieceWidth[1], R = m_PieceWidth[2];
    const int H0 = m_PieceHeight[0], HT = m_PieceHeight[1], H1 = m_PieceHeight[2];
    const int x = m_X, y = m_Y, w = m_Width, h = m_Height;
    const int spanX = w - L - R, spanY = h - H0 - H1;

    FramePart(images[kImageTopLeft], L, H0, x, y);
    FrameRunAcross(images[kImageTop], x + L, y, spanX, T, H0);
    FramePart(images[kImageTopRight], R, H0, x + w - R, y);
    FrameRunDown(images[kImageLeft], x, y + H0, spanY, HT, L);
    // Both tile sizes must be positive, or the loops below would never advance.
    if (images[kImageCentre] && spanX > 0 && spanY > 0 && FrameTileUsable(T) && FrameTileUsable(HT)) {
        for (int row = 0; row < spanY; row += HT) {
            const int rowHeight = std::min(HT, spanY - row);
            for (int col = 0; col < spanX; col += T)
                FramePart(images[kImageCentre], std::min(T, spanX - col), rowHeight, x + L + col,
                          y + H0 + row);
        }
    }
    FrameRunDown(images[kImageRight], x + w - R, y + H0, spanY, HT, R);
    FramePart(images[kImageBottomLeft], L, H1, x, y + h - H1);
    FrameRunAcross(images[kImageBottom], x + L, y + h - H1, spanX, T, H1);
    FramePart(images[kImageBottomRight], R, H1, x + w - R, y + h - H1);
}

// Changes only whether the pieces are enabled. It does not end a drag in progress; EndResize does
// that.
void CUIFlexibleSizeWindow::SetResizable(bool resizable) {
    m_Resizable = resizable;
    for (auto& piece : m_Pieces) piece->SetEnable(resizable);
}

void CUIFlexibleSizeWindow::SetCursor(int32_t kind) const {
    if (CMouseCursor* cursor = CMouseCursor::GetInstance()) cursor->SetCursorKind(kind);
}

// Does not look at m_Resizable itself; whether a press is taken is left to the piece buttons. The
// first piece in table order that accepts it sets the mode.
bool CUIFlexibleSizeWindow::BeginResize() {
    int mx = 0, my = 0;
    FrameMouse(mx, my);
    for (const PieceRule& rule : kFramePressOrder) {
        if (!m_Pieces[static_cast<size_t>(rule.piece)]->OnLButtonDown()) continue;
        m_Mode = rule.mode;
        // Keeps the pointer's distance from the moving edge, so the frame does not jump on the
        // first move. With x 100, width 200 and a press at 297 on the right edge the offset is -3;
        // moving to 347 gives a width of 347 + 3 - 100 = 250.
        m_DragOffsetX = mx - (rule.offsetFromRight ? m_Width : 0) - m_X;
        m_DragOffsetY = my - (rule.offsetFromBottom ? m_Height : 0) - m_Y;
        SetCursor(rule.cursor);
        return true;
    }
    return false;
}

// True only while a drag is on. Otherwise it just picks the cursor for the piece under the mouse,
// or the normal one.
bool CUIFlexibleSizeWindow::UpdateResize() {
    int mx = 0, my = 0;
    FrameMouse(mx, my);
    if (m_Mode == kNone) {
        const CMouseHandler* handler = CMouseHandler::GetInstance();
        // While the mouse handler holds something, the cursor is left as it is.
        if (handler && !handler->IsEmpty()) return false;
        int32_t kind = kNormalCursor;
        for (const PieceRule& rule : kFramePressOrder) {
            if (m_Pieces[static_cast<size_t>(rule.piece)]->OnMouseHover()) {
                kind = rule.cursor;
                break;
            }
        }
        SetCursor(kind);
        return false;
    }
    const PieceRule* rule = FrameRuleOfMode(m_Mode);
    if (!rule) return true;
    // Taken before anything changes: these are the edges that stay fixed when the left or top side
    // moves.
    const int right = m_X + m_Width, bottom = m_Y + m_Height;
    if (m_Mode == kTopLeft || m_Mode == kLeft || m_Mode == kBottomLeft) {
        int x = mx - m_DragOffsetX;
        // The limit is applied to x, not to the width, so the right edge stays in place. With
        // right at 300 and a minimum of 32, a pointer asking for x 290 gets x 268 and width 32.
        if (right - x < m_MinWidth) x = right - m_MinWidth;
        if (right - x > m_MaxWidth) x = right - m_MaxWidth;
        m_X = x;
        m_Width = right - x;
    }
    if (m_Mode == kTopLeft || m_Mode == kTop || m_Mode == kTopRight) {
        int y = my - m_DragOffsetY;
        if (bottom - y < m_MinHeight) y = bottom - m_MinHeight;
        if (bottom - y > m_MaxHeight) y = bottom - m_MaxHeight;
        m_Y = y;
        m_Height = bottom - y;
    }
    // Here the left edge is fixed, so only the width needs limiting.
    if (m_Mode == kTopRight || m_Mode == kRight || m_Mode == kBottomRight)
        m_Width = std::min(std::max(mx - m_DragOffsetX - m_X, m_MinWidth), m_MaxWidth);
    if (m_Mode == kBottomLeft || m_Mode == kBottom || m_Mode == kBottomRight)
        m_Height = std::min(std::max(my - m_DragOffsetY - m_Y, m_MinHeight), m_MaxHeight);
    // Moves the piece buttons along with the frame, so they still lie on its border for the next
    // press.
    SetRect(m_X, m_Y, m_Width, m_Height);
    SetCursor(rule->cursor);
    return true;
}

// Returns false when no drag was on, which tells the owner that the release was not the frame's.
// Only the dragged piece is reset.
bool CUIFlexibleSizeWindow::FinishResize() {
    const PieceRule* rule = FrameRuleOfMode(m_Mode);
    if (m_Mode == kNone) return false;
    if (rule) m_Pieces[static_cast<size_t>(rule->piece)]->ResetMouseStates();
    m_Mode = kNone;
    SetCursor(kNormalCursor);
    return true;
}

// Unlike FinishResize it resets every piece and sets the normal cursor even when no drag was on.
void CUIFlexibleSizeWindow::EndResize() {
    for (auto& piece : m_Pieces) piece->ResetMouseStates();
    m_Mode = kNone;
    SetCursor(kNormalCursor);
}
