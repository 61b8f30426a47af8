#pragma once
// The login windows' reads of their edit boxes' text inputs: the Enter and Tab flags and the
// masked (password) drawing. They compile against whichever text field the edit box has, so the
// windows read the flags once the field reports them and see them cleared before.
#include "ui/CUIControlEditBox.h"
#include "ui/EditControlClass.h"

namespace login_edit {

template <class Field>
bool EnterPressed(const Field* field) {
    if constexpr (requires { field->IsEnterPressed(); })
        return field && field->IsEnterPressed();
    else
        return false;
}

template <class Field>
bool TabPressed(const Field* field) {
    if constexpr (requires { field->IsTabPressed(); })
        return field && field->IsTabPressed();
    else
        return false;
}

template <class Field>
void SetMasked(Field* field) {
    if (!field) return;
    if constexpr (requires { field->SetPassword(true); })
        field->SetPassword(true);
    else if constexpr (requires { field->m_bPassword = 1; })
        field->m_bPassword = 1;
}

template <class Field>
void MoveCaretToEnd(Field* field) {
    if constexpr (requires { field->MoveCaretToEnd(); })
        if (field) field->MoveCaretToEnd();
}

template <class Field>
void SelectAll(Field* field) {
    if constexpr (requires { field->SetSelection(0, -1); })
        if (field) field->SetSelection(0, -1);
}

inline EditControlClass* Field(CUIControlEditBox* box) {
    return box ? box->GetEditControl() : nullptr;
}

// The box's text, at most 1023 bytes.
inline std::string Text(CUIControlEditBox* box) {
    char buffer[1024] = {};
    if (box) box->GetText(buffer);
    return buffer;
}

inline void KillFocus(CUIControlEditBox* box) {
    if (EditControlClass* field = Field(box)) field->KillFocus();
}

}  // namespace login_edit
