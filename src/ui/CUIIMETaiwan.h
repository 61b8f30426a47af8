#pragma once
// The Traditional Chinese candidate window: the Japanese window's frame and layout, drawn with the
// frame and the rows of the current page, the selected candidate in green.
#include "ui/CUIIMEJapanese.h"

class CUIIMETaiwan : public CUIIMEJapanese {
public:
    void Draw() override;
};
