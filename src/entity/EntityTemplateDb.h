#pragma once
// Makes the entity object of the right class for an entity id.
// Minimal for now: no entity classes yet.
class Halix3DClass;

class EntityTemplateDb {
public:
    explicit EntityTemplateDb(Halix3DClass* owner);
    virtual ~EntityTemplateDb();
    EntityTemplateDb(const EntityTemplateDb&) = delete;
    EntityTemplateDb& operator=(const EntityTemplateDb&) = delete;

    static EntityTemplateDb* GetInstance() { return s_pInstance; }

private:
    inline static EntityTemplateDb* s_pInstance = nullptr;
    [[maybe_unused]] Halix3DClass* m_pOwner;
};
