#pragma once
// Minimal for now: the character appearance and name sheet (sheet 9) of the Gate frame with its id and frame
// only; it draws nothing and keeps every slot's base behaviour. Its screen comes with its own issue.
#include <cstdint>

#include "frontend/SheetClass.h"

class PlayerCreateSheet : public SheetClass {
public:
    PlayerCreateSheet(int32_t id, DocFrameClass* frame) : SheetClass(id, frame) {}

    // Minimal for now: the sheet's own issue replaces these.
    virtual uint32_t GetChosenLookId() const { return 0; }
    virtual int32_t GetFace() const { return 0; }
    virtual int32_t GetHair() const { return 0; }
    virtual void SetFace(int32_t /*index*/) {}
    virtual void SetHair(int32_t /*index*/) {}
    virtual int32_t GetStartPlace() const { return -1; }
    virtual void SetStartPlace(int32_t /*placeId*/) {}
    virtual void RotateLeft() {}
    virtual void RotateRight() {}
    virtual void StartZoomIn() {}
    virtual void StartZoomOut() {}
    virtual void SendCreateRequest() {}
    virtual void GoToClassChoice() {}
    virtual void ShowErrorBox(const char* /*text*/) {}
};
