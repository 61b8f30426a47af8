#pragma once
// Windows opened in the client's own window manager (every window of the table as an empty stand-in),
// so the item rules ask the same place the running client asks. The manager is built on the first
// open, after the test has set its feature switches.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>

#include "ui/CUIWindowMgr.h"

namespace itemtest {

class OpenWindows {
public:
    // windows[id] = parameter opens the window with that parameter.
    class Slot {
    public:
        Slot(OpenWindows& owner, int32_t id) : m_Owner(owner), m_Id(id) {}
        void operator=(int32_t parameter) { m_Owner.Open(m_Id, parameter); }

    private:
        OpenWindows& m_Owner;
        int32_t m_Id;
    };

    OpenWindows() = default;
    OpenWindows(const OpenWindows&) = delete;
    OpenWindows& operator=(const OpenWindows&) = delete;

    void Open(int32_t id, int32_t parameter = 0) {
        CUIWindowMgr& windows = Manager();
        if (!windows.FindWindowById(id)) {
            ADD_FAILURE() << "window " << id << " is not built";
            return;
        }
        windows.CloseWindowById(id);
        windows.OpenWindowById(id, parameter);
        EXPECT_TRUE(windows.IsWindowOpenWithParam(id, parameter)) << "window " << id;
    }
    void insert(int32_t id) { Open(id); }
    void clear() {
        if (m_Windows) m_Windows->CloseAllWindows();
    }
    OpenWindows& operator=(std::initializer_list<int32_t> ids) {
        clear();
        for (int32_t id : ids) Open(id);
        return *this;
    }
    OpenWindows& operator=(const std::set<int32_t>& ids) {
        clear();
        for (int32_t id : ids) Open(id);
        return *this;
    }
    Slot operator[](int32_t id) { return Slot(*this, id); }

private:
    CUIWindowMgr& Manager() {
        if (!m_Windows) m_Windows = std::make_unique<CUIWindowMgr>();
        return *m_Windows;
    }

    std::unique_ptr<CUIWindowMgr> m_Windows;
};

}  // namespace itemtest
