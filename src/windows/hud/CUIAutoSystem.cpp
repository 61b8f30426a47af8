/*
 * Shows the player a packed picture, takes a typed answer and reports the server's verdict.
 * Unflat_142B bounds the packed bytes and passes them to SetQuestion, where LoadPicture turns them
 * into a texture that DrawPicture later paints with a random tint. SendAnswer returns the text
 * with the question id, and Unflat_1420 hands the result to ShowAnswerResult. CUIAutoQuestion
 * holds the question id, picture and tint for both window classes, while CUIAutoSystem adds a
 * countdown and its own placement. The read functions reach the window through Find and do nothing
 * to it when there is none.
 */
#include "windows/hud/CUIAutoSystem.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/CompressedBlob.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "platform/d3d9/D3DXTexture.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixTexture.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CQuestItemDisplayer.h"

namespace {

constexpr int kAutoPictureWidth = 256;
constexpr int kAutoPictureHeight = 128;
// Picks rows 5 to 100 of the 256 x 128 texture, a strip 96 pixels high: the top 5 rows and the
// bottom 27 are not drawn.
constexpr RECT kAutoPictureSource{0, 5, 256, 101};

std::string AutoText(int32_t id) {
    // Constructing a std::string from a null pointer is undefined, so a missing table or text
    // becomes an empty string that callers can still concatenate.
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

bool AutoFeature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

}  // namespace

// The image is written only after every check has passed, so a caller's buffer is unchanged on
// failure. The length test comes first because the declared size is read from inside the header.
bool UnpackQuestionPicture(const uint8_t* packed, size_t length, std::vector<uint8_t>* image) {
    if (!packed || !image || length < CompressedBlob::kHeaderSize) return false;
    ByteReader r(packed, length);
    // The unpacked size is the four bytes at offset 12, the last field of the 16-byte header.
    r.Seek(12);
    // The declared size is checked before anything is allocated for it.
    if (r.U32() > AutoQuestion::kMaxUnpacked) return false;
    CompressedBlob blob;
    if (!blob.Load(packed, length)) return false;
    image->assign(blob.GetData(), blob.GetData() + blob.GetSize());
    return true;
}

void ShowAutoQuestionNotice(const std::string& text, int32_t font) {
    CMainInterface* ui = CMainInterface::GetInstance();
    // Without a main interface or displayer the notice is dropped, as is an empty text, which is
    // what a missing table entry yields. A shown notice is given 6 seconds.
    if (CQuestItemDisplayer* notice = ui ? ui->GetNoticeDisplayer(0) : nullptr; notice && !text.empty())
        notice->ShowText(text, 6.0f, font);
}

// The derived class passes its layout name and the index of its edit box, since the two layouts
// number their controls differently.
CUIAutoQuestion::CUIAutoQuestion(CUIWindowMgr* windows, const char* layout, int editControl)
    : CUIBase(kWindowId),
      m_pWindows(windows),
      m_EditControl(editControl),
      m_Random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {
    // The layout must come first: the centring below uses the window size, and the edit box is
    // looked up among the loaded controls. The input is created last, from the rectangle its
    // control has once the window is placed.
    LoadWindowLayout(*this, layout);
    ArrangeControls();
    SetPosition(g_ScreenWidth / 2 - m_Width / 2, g_ScreenHeight / 2 - m_Height / 2);
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(editControl))) {
        edit->CreateEditControl(2, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, 160);
        ClearEdit();
    }
}

// Defined here because the header only forward-declares HalixTexture, and the unique_ptr needs the
// complete type to destroy it.
CUIAutoQuestion::~CUIAutoQuestion() = default;

CUIAutoQuestion* CUIAutoQuestion::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    // Gives whichever of the two generations exists. The cast yields null if the window found
    // under this id is of another class.
    return windows ? dynamic_cast<CUIAutoQuestion*>(windows->FindWindowById(kWindowId)) : nullptr;
}

std::string CUIAutoQuestion::EditText() const {
    const auto* edit = dynamic_cast<const CUIControlEditBox*>(GetControl(m_EditControl));
    // The zeroed buffer makes a missing edit box read as an empty answer, which SendAnswer
    // refuses.
    char text[1024] = {};
    if (edit) edit->GetText(text);
    return text;
}

void CUIAutoQuestion::ClearEdit() const {
    const auto* edit = dynamic_cast<const CUIControlEditBox*>(GetControl(m_EditControl));
    if (EditControlClass* input = edit ? edit->GetEditControl() : nullptr) input->ClearText();
}

void CUIAutoQuestion::Say(int32_t textId, int kind) {
    Services().Chat().AddSystemMessage(AutoText(textId).c_str(), kind);
}

// True means the request was handed over, not that the answer was right; the verdict arrives
// through Unflat_1420. Callers clear the box only on true, so a failed send keeps the typed text,
// while a text that is too long has already been cleared here.
bool CUIAutoQuestion::SendAnswer(const std::string& text) {
    if (text.empty()) return false;
    // Bytes, not characters: the field holds 161 bytes whatever the characters are.
    if (text.size() > kMaxAnswerBytes) {
        ClearEdit();
        Say(kAnswerTooLongText, 9);
        return false;
    }
    AutoAnswerRequest request;
    request.questionId = m_QuestionId;
    request.playerId = CPlayer::GetLocalPlayerId();
    // At most 159 bytes are copied into the zeroed 161-byte field, so at least two zero bytes
    // remain and the text stays terminated without writing a terminator.
    std::memcpy(request.answer, text.data(), text.size());
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(kAnswerRequest, &request) == 0;
}

bool CUIAutoQuestion::LoadPicture(const AutoQuestion& question, bool ownSize) {
    // The old picture goes before anything can fail, so a question whose picture cannot be loaded
    // never appears with the previous one.
    m_pPicture.reset();
    std::vector<uint8_t> image;
    if (!UnpackQuestionPicture(question.packed.data(), question.packed.size(), &image)) {
        ClientLog("automated-play question %u: its picture does not unpack", question.questionId);
        return false;
    }
    HalixD3DDevice* device = HalixD3DDevice::Get();
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    if (!d3d) return false;
    // D3DX_DEFAULT_NONPOW2 keeps the image's own dimensions without rounding them to powers of
    // two. The fixed size is what kAutoPictureSource is measured against, so ownSize here has to
    // agree with whole in DrawPicture.
    const UINT width = ownSize ? D3DX_DEFAULT_NONPOW2 : kAutoPictureWidth;
    const UINT height = ownSize ? D3DX_DEFAULT_NONPOW2 : kAutoPictureHeight;
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
            d3d, image.data(), static_cast<UINT>(image.size()), width, height, 1, 0, D3DFMT_UNKNOWN,
            D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture)) ||
        !texture) {
        ClientLog("automated-play question %u: its picture does not decode", question.questionId);
        return false;
    }
    D3DSURFACE_DESC desc;
    // The size is read back from the texture because with ownSize the requested width and height
    // are only a flag, not pixel counts.
    texture->GetLevelDesc(0, &desc);
    m_pPicture = std::make_unique<HalixTexture>();
    m_pPicture->TakeTexture(texture, static_cast<int>(desc.Width), static_cast<int>(desc.Height));
    return true;
}

// Component 0 is the alpha and stays at 250; the three colours each fall between 100 and 199, so
// the picture is darkened unevenly but never black.
void CUIAutoQuestion::NewTint() {
    std::uniform_int_distribution<int> component(100, 199);
    m_Tint[0] = 250;
    for (int i = 1; i < 4; ++i) m_Tint[i] = component(m_Random);
}

void CUIAutoQuestion::CloseBlockingWindows() const {
    if (!m_pWindows) return;
    m_pWindows->CloseWindowById(kExitWindow);
    m_pWindows->CloseWindowById(kRestartWindow);
}

void CUIAutoQuestion::Toggle() const {
    if (m_pWindows) m_pWindows->ToggleWindowById(kWindowId);
}

// Draws nothing when no picture was loaded or the layout lacks the control. With whole the full
// texture is used, otherwise only the kAutoPictureSource strip; the control gives just the top
// left corner.
void CUIAutoQuestion::DrawPicture(int atControl, bool whole) {
    const CUIControlBase* place = GetControl(atControl);
    if (!m_pPicture || !place) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (whole)
        batcher.DrawTextureColor(m_pPicture.get(), place->m_X, place->m_Y, m_Tint[0], m_Tint[1], m_Tint[2],
                                 m_Tint[3], 2);
    else
        batcher.DrawTextureRectColorEx(m_pPicture.get(), &kAutoPictureSource, place->m_X, place->m_Y,
                                       m_Tint[0], m_Tint[1], m_Tint[2], m_Tint[3], 2, 0.0f, 1.0f);
}

bool CUIAutoQuestion::OnLButtonDown() {
    // Control 0 is the drag handle in both layouts; OnMouseMove moves the window by the offsets
    // stored here.
    return PressFirstControl(0, m_DragX, m_DragY) >= 0;
}

bool CUIAutoQuestion::OnMouseMove() {
    FollowDragHandle(*this, GetControl(0), m_DragX, m_DragY);
    // The loop does not stop at the first hit, so controls the pointer has just left are called as
    // well.
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIAutoQuestion::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void CUIAutoQuestion::SetRect(int x, int y, int width, int height) {
    // The size is stored before SetPosition, which arranges the controls and must see the new
    // dimensions.
    m_Width = width;
    m_Height = height;
    SetPosition(x, y);
}

// The older window.

CUIAutoSystem::CUIAutoSystem(CUIWindowMgr* windows) : CUIAutoQuestion(windows, "Auto_2.ui", kEdit) {
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kExplanation))) {
        list->Clear();
        list->m_TopOffset = 7;
        list->SetRowGap(10);
        for (int32_t id : {1900007, 1900011, 1900055, 1900056, 1900057, 1900058})
            list->AddText(AutoText(id).c_str(), 13, 0);
    }
}

// Restarts the countdown even when the picture fails to load; a new tint is chosen only for a
// picture that can be drawn.
void CUIAutoSystem::SetQuestion(const AutoQuestion& question) {
    m_Elapsed = 0.0f;
    m_Remaining = kLimitSeconds;
    m_QuestionId = question.questionId;
    if (LoadPicture(question, false)) NewTint();
}

void CUIAutoSystem::ShowAnswerResult(uint8_t result) {
    switch (result) {
        case 1:
        case 2:
        case 3:
            // The text id follows from the result: 2 gives 1900002.
            Say(1900000 + result, 9);
            break;
        case 6:
            Toggle();
            if (AutoFeature(83))
                Services().Chat().AddSystemMessage((AutoText(5000072) + AutoText(5000073)).c_str(), 9);
            else
                Say(1900076, 9);
            break;
        default:
            break;
    }
}

bool CUIAutoSystem::OnLButtonUp() {
    if (FirstControlTaking(&CUIControlBase::OnLButtonUp) != kSend) return false;
    Services().Sound().PlayInterfaceSound("click.wav");
    // The window is toggled only once the request is out; a refused or failed answer leaves it up
    // for another try.
    if (SendAnswer(EditText())) {
        ClearEdit();
        Toggle();
    }
    return false;
}

void CUIAutoSystem::Update(float elapsedSeconds) {
    // A negative or non-finite frame time is skipped, since one infinite step added to the total
    // would spoil the countdown until the next question.
    if (std::isfinite(elapsedSeconds) && elapsedSeconds > 0.0f) m_Elapsed += elapsedSeconds;
    if (!GetControl(kTimer)) return;
    // Tested before the new value is computed, so the zero is written to the timer once and the
    // close is requested by the following call.
    if (m_Remaining <= 0) {
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        return;
    }
    // The cast cuts the fraction: 30.5 seconds elapsed leave 89.5, shown as 89, and the count
    // reads 0 once more than 119 seconds have passed.
    m_Remaining = static_cast<int32_t>(static_cast<float>(kLimitSeconds) - m_Elapsed);
    char line[256];
    std::snprintf(line, sizeof line, "%s : %d", AutoText(1900027).c_str(), static_cast<int>(m_Remaining));
    SetControlText(*this, kTimer, line);
}

void CUIAutoSystem::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    DrawPicture(kPicture, false);
}

void CUIAutoSystem::Show() {
    m_Visible = 1;
    CloseBlockingWindows();
    std::uniform_int_distribution<int> quarter(1, 2);
    // Each axis independently takes one or two quarters of the screen: at 1024 x 768 the corner
    // lands at x 256 or 512 and y 192 or 384.
    SetPosition(g_ScreenWidth / 4 * quarter(m_Random), g_ScreenHeight / 4 * quarter(m_Random));
}

// The read functions.

int Unflat_142B(CPacketReader* reader) {
    size_t received = 0;
    // The body is the question id at 0, the packed length at 8 and the packed bytes from 12 on.
    // The length is checked against both the fixed bounds and the bytes received before any are
    // copied.
    const std::vector<uint8_t> body = ReadSocialBlock(reader, AutoQuestion::kBodySize, &received);
    ByteReader r(body.data(), body.size());
    AutoQuestion question;
    question.questionId = r.U32();
    r.Seek(8);
    const uint32_t length = r.U32();
    // A picture outside its bounds is dropped, not the question: it stands without a picture and can
    // still be answered.
    if (length < AutoQuestion::kMinPacked || length > AutoQuestion::kMaxPacked ||
        received < 12 + size_t{length})
        ClientLog("automated-play question %u: a picture of %u bytes (%zu received) is dropped",
                  question.questionId, length, received);
    else
        question.packed.assign(body.begin() + 12, body.begin() + 12 + length);
    CUIAutoQuestion* window = CUIAutoQuestion::Find();
    if (!window) return 0;
    // The question is set before the window is toggled, so its first frame already has the new id
    // and picture.
    window->SetQuestion(question);
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
        windows->ToggleWindowById(CUIAutoQuestion::kWindowId);
    if (auto* newer = dynamic_cast<CUIAutoSystem2*>(window)) {
        Services().Chat().AddSystemMessage(
            (AutoText(1899996) + AutoText(1899997) + AutoText(1899998)).c_str(), 9);
        ShowAutoQuestionNotice(AutoText(1899994), 6);
        newer->SetNoticePending(true);
    }
    return 0;
}

int Unflat_1420(CPacketReader* reader) {
    size_t received = 0;
    const std::vector<uint8_t> body = ReadSocialBlock(reader, 9, &received);
    // A short reply is dropped whole, because a zero result or character id read from absent bytes
    // would look like a real one.
    if (received < 9) {
        ClientLog("automated-play answer reply cut short (%zu of 9 bytes); ignored", received);
        return 0;
    }
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    // Byte 0 is the result and bytes 5 to 8 the character id; the four between are skipped.
    r.Seek(5);
    const uint32_t characterId = r.U32();
    if (result == 0) Services().Chat().AddSystemMessage(AutoText(1900017).c_str(), 12);
    CUIAutoQuestion* window = CUIAutoQuestion::Find();
    if (!window) return 0;
    if (dynamic_cast<CUIAutoSystem2*>(window)) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        if (!player || player->GetID().m_ID != characterId)
            if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
                windows->ToggleWindowById(CUIAutoQuestion::kWindowId);
    }
    if (result != 0) window->ShowAnswerResult(result);
    return 0;
}

int Unflat_1443(CPacketReader* reader) {
    size_t received = 0;
    const std::vector<uint8_t> body = ReadSocialBlock(reader, 2, &received);
    auto* window = dynamic_cast<CUIAutoSystem2*>(CUIAutoQuestion::Find());
    if (received < 2 || !window) return 0;
    // The count is signed on the wire: 0xFFFF becomes -1, which SetTriesUsed ignores.
    window->SetTriesUsed(static_cast<int16_t>(ByteReader(body.data(), 2).U16()));
    return 0;
}

int RegisterAutoQuestionMessages() {
    // Static, so the table's address stays valid after this function returns.
    static const MessageFunctions kFunctions[] = {
        {0x142B, nullptr, nullptr, "Unflat_142B", Unflat_142B},
        {0x1420, nullptr, nullptr, "Unflat_1420", Unflat_1420},
        {0x1443, nullptr, nullptr, "Unflat_1443", Unflat_1443},
    };
    return RegisterMessageFunctions(kFunctions);
}
