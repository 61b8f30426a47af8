#pragma once
// Requests still waiting for their answer; a record is dropped by its answer or after 40 seconds.
#include <cstddef>
#include <cstdint>
#include <list>

class CPendingProtocolList {
public:
    static constexpr double kExpirySeconds = 40.0;

    struct Record {
        int id = 0;
        double elapsed = 0.0;
        uint8_t active = 1;
        uint8_t expired = 0;
    };

    static CPendingProtocolList* GetInstance() { return s_pInstance; }
    CPendingProtocolList();
    ~CPendingProtocolList();

    void AddPending(int id);
    bool IsPending(int id) const;
    void RemovePending(int id);
    void Update(double frameSeconds);
    size_t Count() const { return m_Records.size(); }

private:
    static CPendingProtocolList* s_pInstance;
    std::list<Record> m_Records;
};
