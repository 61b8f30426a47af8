#pragma once
// The projected-shadow cache; it comes with a later issue.

class Halix3DClass;

class HalixShadowCache {
public:
    explicit HalixShadowCache(Halix3DClass* owner) : m_Owner(owner) {}

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
};
