// Minimal for now: the ground-item buffer keeps nothing until its owner builds it.
#include "core/ClientLog.h"
#include "entity/CGroundItemBufferManager.h"

void CGroundItemBufferManager::AddGroundItem(const GroundItemRecord& record) {
    ClientLogOnce("ground-item-buffer.stub", "ground item %08X/%u not buffered yet", record.m_ID.m_Type,
                  record.m_ID.m_ID);
}
