#pragma once
// The small confirmation box shown before a purchase: the player may drop a discount coupon on its
// slot, then confirms or cancels. The owner creates it, places the coupon, reads the result and
// deletes it; the box itself sends nothing and shows no text.
#include <cstdint>

#include "core/ResHandle.h"
#include "ui/CUIBase.h"

class CUIDisCount : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kControlCount = 3;
    static constexpr int kCancel = 0;
    static constexpr int kConfirm = 1;
    static constexpr int kCouponSlot = 2;

    explicit CUIDisCount(int32_t id);
    ~CUIDisCount() override;

    void SetMessage(const char* /*text*/, int32_t /*colour*/) {}
    int32_t GetResult() const { return m_Result; }
    void SetCouponPicture(ResHandle picture) { m_CouponPicture = picture; }
    ResHandle GetCouponPicture() const { return m_CouponPicture; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int, int) override {}

    int32_t m_Result = 0;

private:
    ResHandle m_CouponPicture;
};
