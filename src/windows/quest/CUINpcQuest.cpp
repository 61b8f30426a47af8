/*
 * Runs the quest conversation window: the host CUINpcQuest owns one page per dialogue id and shows
 * at most one of them, its current page. Mouse input, updates and drawing go from the host to that
 * page, and moving the host moves all pages with it. Pages remember quests by id and look them up
 * again through QuestSystemManager whenever they need them. Button releases change quest state or
 * the offer and then close the host, while the old-style pages also close once the player is out
 * of range of the NPC. A page's quest has to be set before OpenDialog, because Show builds the
 * text from it.
 */
#include "windows/quest/CUINpcQuest.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/quest/CUIQuestDlg.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/quest/QuestWorld.h"
#include "world/SceneGraphClass.h"

namespace {

// Control counts a loaded layout must have. The button handlers address controls by index, so a
// layout with another count is not used.
constexpr int kPageRequestControls = 5;
constexpr int kPageTextControls = 4;
constexpr int32_t kPageColourText = 21;
constexpr int32_t kPageColourReward = 16;
constexpr int32_t kPageColourSeparator = 13;
constexpr int32_t kPageColourNoQuest = 14;
constexpr int32_t kPageTextNoQuest = 1100000;
constexpr int32_t kPageTextNoDialogue = 1100001;
constexpr int kNewPagesBottomGap = 53;

// Ids 138 to 140, 144 and 145 and their counterparts in the second set share the third layout
// through the default case.
const char* QuestPageLayoutOf(int32_t id) {
    switch (id) {
        case 137:
        case 255:
            return "NpcQuest_1";
        case 143:
        case 259:
            return "NpcQuest_2";
        default:
            return "NpcQuest_3";
    }
}

// A page of the second set takes its "_a" layout when that has its controls, else the plain one.
void LoadQuestPageLayout(CUIBase& page, int32_t id, int controls) {
    const std::string base = QuestPageLayoutOf(id);
    if (id >= 255) {
        LoadWindowLayout(page, (base + "_a.ui").c_str());
        // Id 256, for example, tries NpcQuest_3_a.ui first and falls back to NpcQuest_3.ui, while
        // id 139 goes straight to the plain file. The fallback is not checked here; the page
        // constructor compares the count again.
        if (page.GetControlCount() == controls) return;
    }
    LoadWindowLayout(page, (base + ".ui").c_str());
}

}  // namespace

// ---- pages ----

CUIQuestPage::CUIQuestPage(CUINpcQuest* host, int32_t id, int x, int y, int width, int height)
    : CUIBase(id, x, y, width, height), m_pHost(host) {}

// Keeps the id and whether the quest was the current offer, not the pointer, so a quest that
// disappears later is found missing instead of being used. Null resets the page to no quest.
void CUIQuestPage::SetQuest(QuestSystem* quest) {
    QuestSystemManager& manager = QuestSystemManager::Instance();
    m_QuestId = quest ? quest->GetQuestId() : -1;
    m_QuestIsOffer = quest && quest == manager.GetOfferedQuest();
}

// An offer counts only while the manager still offers the same id. A page set on an offer never
// falls through to the active quests, even if that id has become active meanwhile.
QuestSystem* CUIQuestPage::GetQuest() const {
    if (m_QuestId == -1) return nullptr;
    QuestSystemManager& manager = QuestSystemManager::Instance();
    if (m_QuestIsOffer) {
        QuestSystem* offer = manager.GetOfferedQuest();
        return offer && offer->GetQuestId() == m_QuestId ? offer : nullptr;
    }
    return manager.FindActiveQuest(m_QuestId);
}

bool CUIQuestPage::OnLButtonDown() {
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    // Control 0 serves as the drag handle: pressing it starts moving the whole host, not just this
    // page.
    if (pressed == 0 && m_pHost) m_pHost->BeginDrag();
    return pressed >= 0;
}

bool CUIQuestPage::OnMouseMove() {
    // Every control gets the hover call, with no early exit as in the wheel handler. The result
    // depends only on the mouse being over the page.
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIQuestPage::OnMouseWheel(int delta) {
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnMouseWheel(delta)) return true;
    return false;
}

SceneGraphEntity* CUIQuestPage::FindNpc(int32_t npcType) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // -1 means no NPC and is tested before the cast, which would turn it into 0xFFFFFFFF.
    return scene && npcType != -1 ? scene->FindNetEntityByType(static_cast<uint32_t>(npcType)) : nullptr;
}

// Straight-line distance with height included. Without a local player it is infinite, which fails
// the range test and so closes the page.
float CUIQuestPage::NpcDistance(const SceneGraphEntity& npc) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return INFINITY;
    const D3DXVECTOR3& a = npc.GetScenePosition();
    const D3DXVECTOR3& b = player->GetScenePosition();
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void CUIQuestPage::PlaySound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

// Goes through the window manager when the host has one and otherwise hides the host directly.
// Hiding runs the page's own Hide, which can clear its quest, so handlers fetch what they need
// beforehand.
void CUIQuestPage::CloseHost() const {
    if (CUIWindowMgr* windows = m_pHost ? m_pHost->GetWindows() : nullptr)
        windows->CloseWindowById(CUINpcQuest::kWindowId);
    else if (m_pHost)
        m_pHost->Hide();
}

// The variant used by the range check in Update; button handlers use CloseHost. Without a window
// manager both do the same.
void CUIQuestPage::RequestCloseHost() const {
    if (CUIWindowMgr* windows = m_pHost ? m_pHost->GetWindows() : nullptr)
        windows->RequestCloseWindow(CUINpcQuest::kWindowId);
    else if (m_pHost)
        m_pHost->Hide();
}

CUINpcQuestBase::CUINpcQuestBase(CUINpcQuest* host, int32_t id, int controlCount, int x, int y, int width,
                                 int height)
    : CUIQuestPage(host, id, x, y, width, height) {
    LoadQuestPageLayout(*this, id, controlCount);
    // On a wrong control count the page still exists but is marked unopenable, so OpenDialog
    // refuses it and the list setup is skipped.
    if (GetControlCount() != controlCount) {
        m_Openable = 0;
        return;
    }
    if (CUIControlListBox* list = GetTextList()) {
        list->SetFont(7);
        list->SetRowGap(5);
    }
    ArrangeControls();
}

// Null when the control is missing or is not a list box; callers test for that.
CUIControlListBox* CUINpcQuestBase::GetTextList() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(kTextList));
}

void CUINpcQuestBase::AddText(const std::string& text, int32_t colour, int32_t style) {
    if (CUIControlListBox* list = GetTextList()) list->AddText(text.c_str(), colour, 0, 0, 0, 0, style);
}

void CUINpcQuestBase::AddSeparator() {
    AddText(" ", kPageColourSeparator, 2);
}

// Stays open while the NPC is found within kRange, the limit included. OnOutOfRange runs only when
// the NPC exists but is too far away; if it cannot be found, or DistanceNpc gives -1, the host is
// closed without that hook.
void CUINpcQuestBase::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    const SceneGraphEntity* npc = FindNpc(DistanceNpc());
    if (npc && NpcDistance(*npc) <= kRange) return;
    if (npc) OnOutOfRange();
    RequestCloseHost();
}

void CUINpcQuestBase::Draw() {
    // The back controls come first so that the others are painted over them.
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUINpcQuestBase::SetPosition(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    // The controls are arranged again after the new position is stored, since they have to follow
    // the page.
    ArrangeControls();
}

// The offer.

int32_t CUINpcQuestRequest::DistanceNpc() const {
    const QuestSystem* quest = GetQuest();
    return quest ? quest->GetRecord()->GetStartNpcId() : -1;
}

// Walking away counts as cancelling, like button 1. The state is set first, because GetQuest can
// no longer find the offer once it is cancelled.
void CUINpcQuestRequest::OnOutOfRange() {
    if (QuestSystem* quest = GetQuest()) quest->SetState(QuestSystem::kNone);
    QuestSystemManager::Instance().CancelOffer();
}

// Fills the list in a fixed order: time attack lines, period, dialogue, rewards. Each of the first
// three parts adds its separator only if it has content, so an absent part leaves no blank row.
// Without a quest the list holds a single notice line.
void CUINpcQuestRequest::Show() {
    m_Visible = 1;
    PlaySound("openwindow.wav");
    CUIControlListBox* list = GetTextList();
    if (!list) return;
    list->Clear();
    QuestSystem* quest = GetQuest();
    if (!quest) {
        AddText(questworld::Text(kPageTextNoQuest), kPageColourNoQuest, 2);
        list->SetTopRow(0);
        return;
    }
    QuestSystemManager& manager = QuestSystemManager::Instance();
    const QuestDataRecord& definition = *quest->GetRecord();
    std::vector<std::string> lines;
    manager.BuildTimeAttackInfo(definition, lines);
    for (const std::string& line : lines) AddText(line, kPageColourText, 0);
    if (!lines.empty()) AddSeparator();
    std::string text;
    manager.BuildPeriodText(definition, text);
    if (!text.empty()) {
        AddText(text, kPageColourText, 0);
        AddSeparator();
    }
    quest->LoadDialogText(text);
    if (!text.empty()) {
        AddText(text, kPageColourText, 0);
        AddSeparator();
    }
    manager.BuildRewardLines(definition, lines);
    for (const std::string& line : lines) AddText(line, kPageColourReward, 0);
    list->SetTopRow(0);
}

// Empties the list but keeps the quest id, unlike the text pages, which forget theirs when hidden.
void CUINpcQuestRequest::Hide() {
    m_Visible = 0;
    PlaySound("openwindow.wav");
    if (CUIControlListBox* list = GetTextList()) list->Clear();
}

bool CUINpcQuestRequest::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released < 0) return false;
    QuestSystemManager& manager = QuestSystemManager::Instance();
    // Looked up once before the switch, because closing the host or cancelling the offer can make
    // a later lookup return null.
    QuestSystem* quest = GetQuest();
    switch (released) {
        case 1:
            PlaySound("click.wav");
            if (quest) quest->SetState(QuestSystem::kNone);
            manager.CancelOffer();
            CloseHost();
            break;
        // Accepting only sends the request through the manager; the quest's state is not touched
        // here.
        case 3:
            PlaySound("click.wav");
            manager.RequestAccept();
            CloseHost();
            break;
        case 4:
            PlaySound("click.wav");
            // The host closes before the state changes. In the other order, a refusal page opened
            // by the state change would be closed along with it.
            CloseHost();
            // The refusal page shows when the quest has a refusal text; the offer goes either way.
            if (quest) quest->SetState(QuestSystem::kRefused);
            // Cancelled last, because the refusal page finds its quest through the offer and hides
            // itself when GetQuest returns null.
            manager.CancelOffer();
            break;
        default:
            break;
    }
    // A release on any other control still counts as handled, although nothing happens.
    return true;
}

// Acceptance, refusal and talk texts.

CUINpcQuestText::CUINpcQuestText(CUINpcQuest* host, int32_t id, int x, int y, int width, int height)
    : CUINpcQuestBase(host, id, kPageTextControls, x, y, width, height) {}

// A null quest leaves m_NpcType as it was, so the NPC outlives the quest until Hide or a button
// resets it to -1.
void CUINpcQuestText::SetQuest(QuestSystem* quest) {
    CUINpcQuestBase::SetQuest(quest);
    if (quest) m_NpcType = quest->GetRecord()->GetStartNpcId();
}

void CUINpcQuestText::Show() {
    m_Visible = 1;
    const int32_t id = m_Id;
    // Ids 140 and 258 are the talk page in the two sets. It makes no sound and may open without a
    // quest, whereas the acceptance and refusal pages log a message and hide themselves.
    const bool talkPage = id == 140 || id == 258;
    if (!talkPage) PlaySound("openwindow.wav");
    QuestSystem* quest = GetQuest();
    if (!quest && !talkPage) {
        ClientLog(id == 139 || id == 257 ? "CUINpcQuestCancel::Activate" : "CUINpcQuestAccept::Activate()");
        Hide();
        return;
    }
    CUIControlListBox* list = GetTextList();
    if (!list) return;
    list->Clear();
    std::string text;
    if (quest) quest->LoadDialogText(text);
    if (!text.empty()) AddText(text, kPageColourText, 0);
    list->SetTopRow(0);
}

void CUINpcQuestText::Hide() {
    m_Visible = 0;
    const int32_t id = m_Id;
    if (id != 140 && id != 258) PlaySound("openwindow.wav");
    if (CUIControlListBox* list = GetTextList()) list->Clear();
    SetQuest(nullptr);
    // Only the talk page drops its NPC here; the other pages do so in OnLButtonUp.
    if (id == 140 || id == 258) m_NpcType = -1;
}

bool CUINpcQuestText::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released < 0) return false;
    if (released != 1 && released != 3) return true;
    const int32_t id = m_Id;
    if (id == 140 || id == 258) {
        // The state must be set before CloseHost, since Hide clears the quest id and GetQuest
        // would then find nothing.
        if (QuestSystem* quest = GetQuest()) quest->SetState(QuestSystem::kRestored);
    } else {
        PlaySound("click.wav");
        m_NpcType = -1;
    }
    CloseHost();
    return true;
}

// Appends without clearing, so it has to run after Show, which empties the list.
void CUINpcQuestText::ShowLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) AddText(line, kPageColourText, 2);
    AddText(" ", kPageColourSeparator, 2);
}

// Talk sub-quest dialogue files.

CUINpcSubQuestIntro::CUINpcSubQuestIntro(CUINpcQuest* host, int32_t id, bool retalk, int x, int y, int width,
                                         int height)
    : CUINpcQuestBase(host, id, kPageTextControls, x, y, width, height), m_Retalk(retalk) {}

// Measured to the sub-quest's target NPC, not to the one that started the quest. Without a record
// it gives -1, and the next Update asks the host to close.
int32_t CUINpcSubQuestIntro::DistanceNpc() const {
    const GotoType_SubQuestDataRecord* record = m_SubQuest.Record();
    return record ? record->GetTargetNpc() : -1;
}

void CUINpcSubQuestIntro::Show() {
    m_Visible = 1;
    const GotoType_SubQuestDataRecord* record = m_SubQuest.Record();
    if (!record) {
        if (m_Retalk) ClientLog("Invalid Pointer!");
        return;
    }
    CUIControlListBox* list = GetTextList();
    if (!list) return;
    list->Clear();
    // One class serves both the first talk and the repeated talk; m_Retalk chooses which dialogue
    // file is read.
    const std::string& name = m_Retalk ? record->GetRetalkDialog() : record->GetTalkDialog();
    // A name of up to four characters, the empty one included, counts as no dialogue, and the page
    // hides itself at once. A longer name whose file does not load shows a notice line instead.
    if (name.size() < 5) {
        Hide();
        return;
    }
    std::vector<std::string> lines;
    if (QuestSystemManager::Instance().LoadTalkDialogLines(name, lines))
        for (const std::string& line : lines) AddText(line, kPageColourText, 0);
    else
        AddText(questworld::Text(kPageTextNoDialogue), kPageColourText, 0);
    list->SetTopRow(0);
}

void CUINpcSubQuestIntro::Hide() {
    m_Visible = 0;
    // The first-talk page forgets its sub-quest when hidden; the retalk page keeps its own until
    // another is set.
    if (!m_Retalk) SetSubQuest(-1, 255);
}

bool CUINpcSubQuestIntro::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released < 0) return false;
    if (released != 1 && released != 3) return true;
    // Only the retalk page reports the sub-quest. If the quest is no longer active or the index is
    // not found, the release simply closes the host.
    if (m_Retalk)
        if (QuestSystem* quest = QuestSystemManager::Instance().FindActiveQuest(m_SubQuest.QuestId()))
            if (SubQuestSystem* sub = quest->FindSubQuestByIndex(m_SubQuest.Index()))
                sub->SetState(SubQuestSystem::kReported);
    CloseHost();
    return true;
}

// ---- the host ----

CUINpcQuest::CUINpcQuest(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    // Must run before positioning, because creating page 137 gives the host its real size. On a
    // 1024 by 768 screen, a 400 by 300 page then asks for x = (1024 - 400) / 2 = 312 and y = 768 -
    // 300 - 53 = 415, before snapping.
    CreateDialogs();
    // The newer pages sit centred above the bottom edge.
    if (questworld::Feature(QuestIds::kFeatureNewPages))
        SetPosition((g_UIScreenWidth - m_Width) / 2, g_UIScreenHeight - m_Height - kNewPagesBottomGap);
    else
        SetPosition(m_X, m_Y);
}

CUINpcQuest::~CUINpcQuest() = default;

void CUINpcQuest::CreateDialogs() {
    if (questworld::Feature(QuestIds::kFeatureNewPages)) {
        // Portraits exist only with the new pages; with the older ones DrawNpcPortrait does
        // nothing.
        m_pPortraits = std::make_unique<NpcPortraitCache>();
        for (int32_t id : {137, 138, 139, 140, 143, 144, 145, 255, 256, 257, 258, 259, 260, 261}) {
            std::unique_ptr<CUIBase> page = CreateNewQuestPage(this, id, m_X, m_Y, m_Width, m_Height);
            // Page 137 has to stay first in the list: its size becomes the host's, and the pages
            // created after it are constructed with that size.
            if (id == 137) {
                m_Width = page->m_Width;
                m_Height = page->m_Height;
            }
            m_Pages.push_back(std::move(page));
        }
        return;
    }
    // The older pages always include the first seven ids; the second seven are added only when
    // their feature is on.
    std::vector<int32_t> ids = {137, 138, 139, 140, 143, 144, 145};
    if (questworld::Feature(QuestIds::kFeatureNewDialogs))
        ids.insert(ids.end(), {255, 256, 257, 258, 259, 260, 261});
    for (int32_t id : ids) {
        std::unique_ptr<CUIBase> page;
        switch (id) {
            case 137:
            case 255:
                page = std::make_unique<CUINpcQuestRequest>(this, id, kPageRequestControls, m_X, m_Y, m_Width,
                                                            m_Height);
                break;
            case 143:
            case 259:
                page = std::make_unique<CUINpcQuestComplete>(this, id, m_X, m_Y, m_Width, m_Height);
                break;
            case 144:
            case 260:
                page = std::make_unique<CUINpcSubQuestIntro>(this, id, false, m_X, m_Y, m_Width, m_Height);
                break;
            case 145:
            case 261:
                page = std::make_unique<CUINpcSubQuestIntro>(this, id, true, m_X, m_Y, m_Width, m_Height);
                break;
            // Ids 138, 139, 140, 256, 257 and 258 end up here, and CUINpcQuestText tells them
            // apart by id.
            default:
                page = std::make_unique<CUINpcQuestText>(this, id, m_X, m_Y, m_Width, m_Height);
                break;
        }
        if (id == 137) {
            m_Width = page->m_Width;
            m_Height = page->m_Height;
        }
        m_Pages.push_back(std::move(page));
    }
}

void CUINpcQuest::DrawNpcPortrait(int x, int y, int32_t npcType) {
    if (m_pPortraits) m_pPortraits->Draw(x, y, npcType);
}

CUIBase* CUINpcQuest::FindDialog(int32_t dialogId) const {
    for (const auto& page : m_Pages)
        if (page->m_Id == dialogId) return page.get();
    return nullptr;
}

// The old page is hidden before the new id is checked, so an unknown or unopenable id leaves the
// host with no current page.
void CUINpcQuest::OpenDialog(int32_t dialogId) {
    if (m_pCurrent) m_pCurrent->Hide();
    m_pCurrent = nullptr;
    CUIBase* page = FindDialog(dialogId);
    if (!page || !page->m_Openable) {
        ClientLog("Wrong ID! (%d)", static_cast<int>(dialogId));
        return;
    }
    m_pCurrent = page;
    page->Show();
    page->SetPosition(m_X, m_Y);
}

bool CUINpcQuest::IsRequestDialogShown() const {
    // True for page 137 only; its second-set counterpart 255 does not count.
    return m_pCurrent && m_pCurrent->m_Id == 137;
}

// Stores where inside the window it was grabbed, so it does not jump to the cursor. With the
// window at x 300 and the mouse at 320 the offset is 20, and moving the mouse to 400 puts the
// window at 380.
void CUINpcQuest::BeginDrag() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return;
    m_Dragging = true;
    m_DragX = input->GetMouseX() - m_X;
    m_DragY = input->GetMouseY() - m_Y;
}

bool CUINpcQuest::MouseInside() const {
    // Tests against the host's rectangle, whose size comes from page 137, not against the current
    // page's own size.
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInRect(input->GetMouseX(), input->GetMouseY(), m_X, m_Y, m_Width, m_Height);
}

bool CUINpcQuest::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUINpcQuest::OnLButtonUp() {
    // Cleared before any early return, so a release outside the window also ends the drag.
    m_Dragging = false;
    if (!m_pCurrent || !MouseInside()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    // The page may close the host during this call and m_pCurrent may be null afterwards, so
    // nothing may use it after this point.
    return m_pCurrent->OnLButtonUp();
}

bool CUINpcQuest::OnMouseMove() {
    if (!m_pCurrent) return false;
    if (m_Dragging) {
        if (const InputDeviceClass* input = InputDeviceClass::GetInstance())
            SetPosition(input->GetMouseX() - m_DragX, input->GetMouseY() - m_DragY);
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    }
    m_pCurrent->OnMouseMove();
    // Reports the move as unhandled even during a drag; the mouse handler's flag is what marks it
    // as taken.
    return false;
}

bool CUINpcQuest::OnMouseWheel(int delta) {
    if (!m_pCurrent || !MouseInside()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    return m_pCurrent->OnMouseWheel(delta);
}

void CUINpcQuest::Update(float elapsedSeconds) {
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUINpcQuest::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
}

// Can be reached from a handler of the current page through CloseHost. The page object survives,
// since m_Pages owns it and m_pCurrent only points to it.
void CUINpcQuest::Hide() {
    m_Visible = 0;
    if (m_pCurrent) m_pCurrent->Hide();
    m_pCurrent = nullptr;
}

// The size passed in is ignored, because the layout of page 137 determines it.
void CUINpcQuest::SetRect(int x, int y, int, int) {
    SetPosition(x, y);
}

void CUINpcQuest::SetPosition(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    // Hidden pages move too. Each one snaps again with its own size, so a page larger or smaller
    // than the host can end up at a different position.
    for (const auto& page : m_Pages) page->SetPosition(x, y);
}

bool CUINpcQuest::IsMouseOver() {
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

// Lets the window manager create the host by class name. The host receives the manager's address,
// so its pages close through the manager instead of hiding directly.
void RegisterQuestDialogWindows() {
    CUIWindowMgr::RegisterWindowClass(
        "CUINpcQuest",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) -> CUIBase* {
            return new CUINpcQuest(&manager, rect.x, rect.y, rect.width, rect.height);
        });
}
