#pragma once
// Text fields under test: the headless main window, pool and input method of the input tests, the
// fake fonts and recording batcher of the control tests, and a clock the caret blinks by.
#include <string>
#include <vector>

#include "UiControlTestEnv.h"
#include "UiInputTestSupport.h"
#include "support/ManualClock.h"

namespace uitest {

using RecordedText = testsupport::Recording2DBatcher::Text;

class EditFixture : public InputFixture {
protected:
    void MoveMouse(int x, int y) { m_Device->SetMousePosition(x, y); }
    // The recorded texts in draw order, and the first one with the text.
    const std::vector<RecordedText>& Texts() const { return env.batcher.texts; }
    const RecordedText* Find(const std::string& text) const {
        for (const RecordedText& t : env.batcher.texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    // Past the first quarter second of a blink cycle, so that the caret shows.
    void CaretOn() { clock.Advance(0.3); }

    testsupport::ManualClock clock;
    UiEnv env;
};

}  // namespace uitest
