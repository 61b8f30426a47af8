#pragma once
// Recycles entity objects.
// Minimal for now: holds nothing.
class CEntityFactory {
public:
    CEntityFactory();
    virtual ~CEntityFactory();
    CEntityFactory(const CEntityFactory&) = delete;
    CEntityFactory& operator=(const CEntityFactory&) = delete;

    static CEntityFactory* GetInstance() { return s_pInstance; }

private:
    inline static CEntityFactory* s_pInstance = nullptr;
};
