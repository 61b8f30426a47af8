#pragma once
// The terrain blob shadows; they come with a later issue.
class HalixClientShadow {
public:
    HalixClientShadow() = default;
};
