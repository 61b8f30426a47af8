/*
 * Runs the two lower tabs of the guild manager. The first shows which marks a chosen grade holds
 * and lets the master step a rate up or down locally before it is sent through GuildDataManager.
 * The second looks a member up by name: LookUpMember sends the name and remembers it, ApplyLookUp
 * turns the reply into a key and authority bits, and the send button packs the check boxes back
 * into bits for that key. A set request needs a successful look-up first. The two tabs replace
 * each other through the owner's ShowTab.
 */
#include "windows/guild/CGuildAuthorityTabs.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ServiceHub.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/CGuildManager_2.h"
#include "windows/guild/GuildDataManager.h"

namespace {

constexpr int kTabEditFont = 2;
constexpr int32_t kBadNameText = 1000008;
constexpr int kResultChatKind = 12;
constexpr size_t kTabNameBodySize = 21;

void TabClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// True only when a disposer exists and SendProtocol returns 0; LookUpMember relies on this to know
// whether a reply can be expected.
bool TabSend(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body) == 0;
}

bool TabIsMaster() {
    const GuildDataManager& guilds = GuildDataManager::Instance();
    return guilds.HasGuild() && guilds.IsMaster();
}

// Gives null when the control is not a check box, so callers must test the result before using it.
CUIControlCheckBox* CheckAt(const CUIBase& window, int index) {
    return dynamic_cast<CUIControlCheckBox*>(window.GetControl(index));
}

// Back controls are drawn first so that the ordinary controls lie on top of them.
void DrawTab(CUIBase& tab) {
    for (CUIControlBase* control : tab.m_BackControls) tab.DrawControl(control);
    for (CUIControlBase* control : tab.m_Controls) tab.DrawControl(control);
}

}  // namespace

CGuildGradeAuthorityTab_2::CGuildGradeAuthorityTab_2(CGuildManager_2* owner)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    LoadCountedLayout(*this, "Guild_Guild_Tab3_Z.ui", kControlCount);
}

// Any grade outside 1 to 5 clears all the marks. Grade 3, for example, has a count of 2, so marks
// 7 and 8 are set and 5, 6 and 9 are cleared.
void CGuildGradeAuthorityTab_2::ShowGradeAuthority(int32_t grade) {
    // Grades 1-4 hold marks from 7 on (one, one, two, three); grade 5 holds all five.
    static constexpr int kFromSeven[] = {0, 1, 1, 2, 3};
    for (int i = kFirstMark; i <= kLastMark; ++i) {
        CUIControlCheckBox* mark = CheckAt(*this, i);
        if (!mark) continue;
        bool checked = grade == 5;
        if (grade >= 1 && grade <= 4) checked = i >= 7 && i < 7 + kFromSeven[grade];
        mark->SetChecked(checked);
        // The marks only display a grade; the mouse handlers below skip the same range.
        mark->SetEnable(false);
    }
}

bool CGuildGradeAuthorityTab_2::IsMarkChecked(int control) const {
    const CUIControlCheckBox* mark = CheckAt(*this, control);
    return mark && mark->IsChecked();
}

void CGuildGradeAuthorityTab_2::Show() {
    CUIBase::Show();
    // Reloading the rate here drops any plus or minus steps that were not sent before the tab was
    // last hidden.
    m_EditedRate = GuildDataManager::Instance().GetGuildRate();
}

void CGuildGradeAuthorityTab_2::Draw() {
    SetControlText(*this, kRateText, std::to_string(m_EditedRate) + " %");
    DrawTab(*this);
}

bool CGuildGradeAuthorityTab_2::OnLButtonDown() {
    for (int i = 0; i < GetControlCount(); ++i) {
        if (i >= kFirstMark && i <= kLastMark) continue;
        if (CUIControlBase* control = GetControl(i); control && control->OnLButtonDown()) return true;
    }
    return false;
}

bool CGuildGradeAuthorityTab_2::OnMouseMove() {
    for (int i = 0; i < GetControlCount(); ++i) {
        if (i >= kFirstMark && i <= kLastMark) continue;
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    }
    return IsMouseOver();
}

bool CGuildGradeAuthorityTab_2::OnLButtonUp() {
    // The scan stops at the first control that takes the release, so one release triggers at most
    // one action.
    int clicked = -1;
    for (int i = 0; i < GetControlCount() && clicked < 0; ++i) {
        if (i >= kFirstMark && i <= kLastMark) continue;
        if (CUIControlBase* control = GetControl(i); control && control->OnLButtonUp()) clicked = i;
    }
    if (clicked < 0) return false;
    if (clicked <= 4) {
        TabClick();
        // Controls 0 to 4 stand for the grades in descending order: control 0 shows grade 5 and
        // control 4 shows grade 1.
        ShowGradeAuthority(5 - clicked);
    } else if (clicked == kMemberTabButton) {
        TabClick();
        if (m_pOwner) m_pOwner->ShowTab(CGuildManager_2::kMemberTab);
    } else if (clicked == kRateButton && TabIsMaster()) {
        TabClick();
        GuildDataManager::Instance().RequestSetGuildRate(m_EditedRate);
    } else if (clicked == kPlusButton && TabIsMaster()) {
        TabClick();
        // Changes the local copy only, capped at kMaxRate; nothing is sent until the rate button
        // is released.
        m_EditedRate = std::min(m_EditedRate + 1, kMaxRate);
    } else if (clicked == kMinusButton && TabIsMaster()) {
        m_EditedRate = std::max(m_EditedRate - 1, 0);
    }
    return true;
}

CGuildMemberAuthorityTab_2::CGuildMemberAuthorityTab_2(CGuildManager_2* owner)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    // Runs before the layout is loaded, so there are no check boxes yet; SetAuthorityChecks has to
    // tolerate that.
    ResetLookUp();
    if (!LoadCountedLayout(*this, "Guild_Guild_Tab4_Z.ui", kControlCount)) return;
    if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kNameBox)))
        box->CreateEditControl(kTabEditFont, box->m_X, box->m_Y, box->m_Width, box->m_Height, kNameLimit);
}

void CGuildMemberAuthorityTab_2::SetAuthorityChecks(int32_t bits) {
    // All five boxes must exist before one is touched, so a partly loaded layout is not left
    // showing half of the bits.
    for (int i = 0; i < 5; ++i)
        if (!CheckAt(*this, kFirstCheck + i)) return;
    // Bit i drives control kFirstCheck + i. The value 9 (binary 01001) checks controls 4 and 7 and
    // clears 5, 6 and 8; bits above the fifth are ignored.
    for (int i = 0; i < 5; ++i) CheckAt(*this, kFirstCheck + i)->SetChecked((bits & (1 << i)) != 0);
}

// The inverse of SetAuthorityChecks. It yields 0 as soon as a box is missing, rather than a
// partial set of bits.
int32_t CGuildMemberAuthorityTab_2::GetAuthorityChecks() const {
    int32_t bits = 0;
    for (int i = 0; i < 5; ++i) {
        const CUIControlCheckBox* check = CheckAt(*this, kFirstCheck + i);
        if (!check) return 0;
        if (check->IsChecked()) bits |= 1 << i;
    }
    return bits;
}

// Leaves m_SearchedName alone on purpose: ApplyLookUp calls this first and then still needs the
// name that was sent.
void CGuildMemberAuthorityTab_2::ResetLookUp() {
    m_Member.key = HalixID2();
    m_Member.name.clear();
    m_Result = 0;
    m_Authority = 0;
    SetAuthorityChecks(0);
}

void CGuildMemberAuthorityTab_2::LookUpMember(const std::string& name) {
    const FontClass* fonts = FontClass::GetInstance();
    // A missing FontClass counts as a bad name, since the name cannot be checked; a validation
    // result of 0 means accepted.
    if (!fonts || fonts->ValidateLongName(name.c_str()) != 0) {
        const char* text = GameText(kBadNameText);
        Services().Chat().AddSystemMessage(text ? text : "", kResultChatKind);
        return;
    }
    char body[kTabNameBodySize] = {};
    // At most 20 bytes are copied into the zeroed 21-byte body, so a terminating zero remains even
    // for a longer name.
    std::memcpy(body, name.data(), std::min(name.size(), kTabNameBodySize - 1));
    // The name is kept only when the request went out, because the reply carries an id but no
    // name.
    if (TabSend(kLookUpRequest, body)) m_SearchedName = name;
}

void CGuildMemberAuthorityTab_2::ApplyLookUp(const uint8_t* body, size_t size) {
    // The previous member is dropped before the reply is judged, so a failed look-up leaves a null
    // key and the send button has no target.
    ResetLookUp();
    uint8_t block[6] = {};
    std::memcpy(block, body, std::min(size, sizeof block));
    // Byte 0 is the result, where nonzero means failure; bytes 1 to 4 hold the id and byte 5 the
    // authority bits. Bytes missing from a short reply read as zero.
    if (!body || size == 0 || block[0] != 0) {
        m_SearchedName.clear();
        return;
    }
    const uint32_t id = ByteReader(block + 1, 4).U32();
    m_Member.key = HalixID2(id, id);
    m_Member.name = m_SearchedName;
    m_Authority = block[5];
    SetAuthorityChecks(block[5]);
}

std::string CGuildMemberAuthorityTab_2::GetNameText() const {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kNameBox));
    if (!box) return {};
    char buffer[1024] = {};
    box->GetText(buffer);
    // The last byte is forced to zero so that the conversion to a string ends inside the buffer.
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

void CGuildMemberAuthorityTab_2::SetNameText(const char* text) {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kNameBox));
    if (EditControlClass* input = box ? box->GetEditControl() : nullptr) input->SetText(text ? text : "");
}

void CGuildMemberAuthorityTab_2::Hide() {
    CUIBase::Hide();
    // A look-up does not outlast the tab: after it is shown again, the member must be looked up
    // anew before a set request is possible.
    ResetLookUp();
}

void CGuildMemberAuthorityTab_2::Draw() {
    DrawTab(*this);
}

bool CGuildMemberAuthorityTab_2::OnLButtonDown() {
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CGuildMemberAuthorityTab_2::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CGuildMemberAuthorityTab_2::OnLButtonUp() {
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return false;
    if (clicked == kSendButton) {
        TabClick();
        // The key is non-null only after a successful look-up. The bits come from the boxes as
        // they stand now, not from m_Authority, so the user's changes are what is sent.
        if (!m_Member.key.IsNull()) {
            ByteWriter body;
            // Five bytes in all: the four-byte id followed by one byte of authority bits.
            body.U32(m_Member.key.m_ID).U8(static_cast<uint8_t>(GetAuthorityChecks()));
            TabSend(kSetRequest, body.Str().data());
        }
    } else if (clicked == kLookUpButton) {
        TabClick();
        LookUpMember(GetNameText());
    } else if (clicked == kGradeTabButton) {
        TabClick();
        if (m_pOwner) m_pOwner->ShowTab(CGuildManager_2::kGradeTab);
    }
    return true;
}
