#pragma once
// A draggable icon of the screen or of an icon list.
// Minimal for now: only the virtual destructor the mouse handler deletes an owned icon through; the
// icon's picture, counts and cool-down come with the icons issue.
class CIconBase {
public:
    CIconBase() = default;
    virtual ~CIconBase() = default;
    CIconBase(const CIconBase&) = delete;
    CIconBase& operator=(const CIconBase&) = delete;
};
