#include "ui/CCurseFilter.h"

bool CCurseFilter::Load(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Path = path;
    return true;
}

bool CCurseFilter::Filter(std::string&) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return false;
}
