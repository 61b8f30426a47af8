#pragma once
// The sheets of a front-end frame, in insertion order, with at most one current sheet. The list owns
// its sheets.
#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/SheetClass.h"

class SheetListClass {
public:
    static constexpr int32_t kEnterFlag = 1;

    SheetListClass() = default;
    ~SheetListClass() { DestroyAll(); }
    SheetListClass(const SheetListClass&) = delete;
    SheetListClass& operator=(const SheetListClass&) = delete;

    void Add(std::unique_ptr<SheetClass> sheet) { m_Sheets.push_back(std::move(sheet)); }

    SheetClass* FindSheet(int32_t id) const {
        for (const auto& sheet : m_Sheets)
            if (sheet->GetId() == id) return sheet.get();
        return nullptr;
    }

    // An id no sheet has leaves no current sheet.
    void ChangeSheet(int32_t id, int32_t flags) {
        if (m_pCurrent) m_pCurrent->Leave();
        m_pCurrent = FindSheet(id);
        if ((flags & kEnterFlag) && m_pCurrent) m_pCurrent->Enter();
    }

    // Deletes the sheets in list order.
    void DestroyAll() {
        m_pCurrent = nullptr;
        for (auto& sheet : m_Sheets) sheet.reset();
        m_Sheets.clear();
    }

    SheetClass* GetCurrent() const { return m_pCurrent; }
    size_t Count() const { return m_Sheets.size(); }
    // The sheet at a list position, null past the end.
    SheetClass* At(size_t index) const { return index < m_Sheets.size() ? m_Sheets[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<SheetClass>> m_Sheets;
    SheetClass* m_pCurrent = nullptr;
};

// The name the frames' code uses for a frame's sheet container.
using SheetList = SheetListClass;
