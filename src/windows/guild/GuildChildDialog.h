#pragma once

#include <memory>

#include "ui/CUIChildDlg.h"

// Hides a guild window's question box and lets it go; nothing when none is open.
inline void CloseGuildDialog(std::unique_ptr<CUIChildDlg>& dialog) {
    if (!dialog) return;
    dialog->Hide();
    dialog.reset();
}
