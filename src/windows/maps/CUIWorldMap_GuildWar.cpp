/*
 * Runs the guild-war map window, turning world positions into pixels inside the map box and
 * drawing the player, masters, targets and statues there. While the player stands in a war zone,
 * Update computes the scale, places the fixed markers, rebuilds the statue list when needed and
 * then places the statue images. The setters for masters, targets and owners only fill the shared
 * mark and statue records; the next Update moves the controls to match. Every world-to-pixel
 * conversion depends on the scale, so it fails until an area has been resolved once. Mouse
 * handling drags the window, names the hovered statue, sends target points and asks for statue
 * warps.
 */
#include "windows/maps/CUIWorldMap_GuildWar.h"

#include <algorithm>
#include <cmath>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/RotationHelpers.h"
#include "net/CDisposer.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guildwar/AreaWarWindows.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"
#include "windows/maps/CUIMiniMap.h"
#include "windows/maps/ZeravMapManager.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr int kGuildWarChatKind = 12;
// Guild grade that may open the points window and set a target by double click.
constexpr int kMasterGrade = 5;
// Viewers on this war side don't see the names of guilds that are neither their own nor allied;
// see StatueLabel.
constexpr int kRestrictedSide = 4;
// Upper limit on the owner entries read from one message, whatever count the message claims.
constexpr int kMaxOwnerEntries = 9;
constexpr int32_t kPointsWindow = 192;

CUIWindowMgr* GuildMapWindows() {
    return CUIWindowMgr::GetInstance();
}

// On failure the outputs are left untouched, so callers initialise them and test the result before
// using them.
bool GuildMapMouse(int* x, int* y) {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    *x = input->GetMouseX();
    *y = input->GetMouseY();
    return true;
}

int LocalWarSide() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetGuildWarSide() : 0;
}

bool LocalHasWarpSkill() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
    return skills && skills->HasSkillEffect(CUIWorldMap_GuildWar::kWarpSkill);
}

void RequestStatueWarp(int32_t statueId, int32_t value) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr)
        skills->UseGuildMapSkill(statueId, value);
}

// The lookup goes through the minimap window, so it gives null while that window does not exist.
// UpdateAreaRect then leaves its state alone and tries again on its next call.
const MinimapRoomEntry* GuildMapArea(int32_t code) {
    CUIMiniMap* minimap = CUIMiniMap::Find();
    ZeravMapManager* maps = minimap ? minimap->GetMapManager() : nullptr;
    return maps ? maps->FindAreaRect(code) : nullptr;
}

}  // namespace

CUIWorldMap_GuildWar::CUIWorldMap_GuildWar() : CUIBase(kWindowId) {
    // Controls are touched only when the layout has loaded.
    if (LoadCountedLayout(*this, "guildwar_map.ui", kControlCount)) BindControls();
    m_WarpValues.clear();
}

CUIWorldMap_GuildWar::~CUIWorldMap_GuildWar() {
    ClearStatueMarkers();
}

// Null when there is no window manager or when the window found under this id is of another type.
CUIWorldMap_GuildWar* CUIWorldMap_GuildWar::Find() {
    CUIWindowMgr* windows = GuildMapWindows();
    return windows ? dynamic_cast<CUIWorldMap_GuildWar*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Hides the controls that serve as templates or are shown on demand. The arrow, masters and
// targets become visible again in PlaceFixedMarkers, the label in OnMouseMove.
void CUIWorldMap_GuildWar::BindControls() {
    for (int control : {kMemberTemplate, kOwnMaster, kAllianceMaster, kOwnTarget, kAllianceTarget,
                        kPlayerArrow, kUnused, kNameLabel})
        if (CUIControlBase* c = GetControl(control)) c->SetVisible(false);
}

// Gives 0 when the control is absent or is not an image; a dynamic_cast of a null pointer is null,
// so one test covers both.
int32_t CUIWorldMap_GuildWar::GetTemplateImageId(int control) const {
    const auto* image = dynamic_cast<const CUIControlImage*>(GetControl(control));
    return image ? image->m_TextureId : 0;
}

const CUIControlButton* CUIWorldMap_GuildWar::GetMemberTemplate() const {
    return dynamic_cast<const CUIControlButton*>(GetControl(kMemberTemplate));
}

// Opens the map as a statue chooser. The flag stays set until a statue with a known warp value is
// clicked or Hide reports that none was chosen.
void CUIWorldMap_GuildWar::OpenForStatueWarp() {
    m_WarpChoice = 1;
    if (CUIWindowMgr* windows = GuildMapWindows()) windows->OpenWindowById(kWindowId, 0);
}

// Gives 0 for a statue without a stored value, which a caller can't tell apart from a stored 0.
int32_t CUIWorldMap_GuildWar::GetWarpValue(int32_t statueId) const {
    auto it = m_WarpValues.find(statueId);
    return it == m_WarpValues.end() ? 0 : it->second;
}

// Hides the marks but keeps their coordinates; the setters make a mark visible again when new data
// arrives.
void CUIWorldMap_GuildWar::ClearMarks() {
    for (Mark& mark : m_Marks) mark.visible = 0;
    for (int control : {kOwnMaster, kAllianceMaster, kOwnTarget, kAllianceTarget})
        if (CUIControlBase* c = GetControl(control)) c->SetVisible(false);
}

void CUIWorldMap_GuildWar::PrintErrorCode(uint32_t /*code*/) {
    Services().Chat().AddSystemMessage("Undifined ErrorCode..", kGuildWarChatKind);
}

// ---- area, scale and markers ----

void CUIWorldMap_GuildWar::UpdateAreaRect() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!player || !regions) return;
    const D3DXVECTOR3& p = player->GetPosition();
    const int32_t code = regions->GetAreaCodeAt(p.x, p.z);
    // The scale depends only on the area and the box size, so it is computed once per area. This
    // makes the repeated calls from Update and PlaceFixedMarkers cheap.
    if (m_HasArea && code == m_ScaleArea) return;
    const MinimapRoomEntry* area = GuildMapArea(code);
    const CUIControlBase* box = GetControl(kMapBox);
    if (!area || !box) return;
    // A box without size gives no scale; the markers stay where they are until it has one.
    if (box->m_Width <= 0 || box->m_Height <= 0) {
        ClientLogOnce("guildmap.box", "guild-war map: the map box has no size; markers not placed");
        return;
    }
    // World units per pixel: an area from 1000 to 2024 across a box 512 wide gives 1024 / 512 = 2.
    // A span that runs downwards gives a negative scale, which still works because the offset from
    // the edge is negative too.
    m_ScaleX = (area->R - area->L) / static_cast<float>(box->m_Width);
    m_ScaleZ = (area->B - area->T) / static_cast<float>(box->m_Height);
    m_AreaLeft = area->L;
    m_AreaTop = area->T;
    // Stored only after every lookup has succeeded, so a failed attempt is repeated instead of
    // being taken as done.
    m_ScaleArea = code;
    m_HasArea = true;
}

// Gives the top-left corner that centres a marker of the given size on a world point. With scale
// 2, left edge 1000, box at 20 and a marker 16 wide, x = 1300 gives 300 / 2 + 20 - 8 = 162. The
// outputs are written only on success.
bool CUIWorldMap_GuildWar::WorldToMarker(float x, float z, int width, int height, int* left, int* top) const {
    const CUIControlBase* box = GetControl(kMapBox);
    if (!m_HasArea || !box || m_ScaleX == 0.0f || m_ScaleZ == 0.0f) return false;
    const float fx =
        (x - m_AreaLeft) / m_ScaleX + static_cast<float>(box->m_X) - static_cast<float>(width / 2);
    const float fz =
        (z - m_AreaTop) / m_ScaleZ + static_cast<float>(box->m_Y) - static_cast<float>(height / 2);
    // Converting a float that is not finite or does not fit in an int is undefined behaviour, so
    // such values are rejected before the casts.
    if (!std::isfinite(fx) || !std::isfinite(fz) || std::fabs(fx) > 1e6f || std::fabs(fz) > 1e6f)
        return false;
    *left = static_cast<int>(fx);
    *top = static_cast<int>(fz);
    return true;
}

// When the position can't be converted, the control and the mark both keep their previous place.
void CUIWorldMap_GuildWar::PlaceControlAt(int control, float x, float z, Mark* mark) {
    CUIControlBase* c = GetControl(control);
    int left = 0, top = 0;
    if (!c || !WorldToMarker(x, z, c->m_Width, c->m_Height, &left, &top)) return;
    c->SetPosition(left, top);
    if (mark) mark->left = left, mark->top = top;
}

// Moves the arrow, the two masters and the two targets. Marks 0 and 1 pair with the master
// controls and marks 2 and 3 with the target controls, in the order own, alliance; the control ids
// in each pair must therefore be consecutive.
void CUIWorldMap_GuildWar::PlaceFixedMarkers() {
    UpdateAreaRect();
    CPlayer* player = CPlayer::GetLocalPlayer();
    const CUIControlBase* box = GetControl(kMapBox);
    if (!player || !box || !m_HasArea) return;
    const D3DXVECTOR3& p = player->GetPosition();
    PlaceControlAt(kPlayerArrow, p.x, p.z, nullptr);
    if (auto* arrow = dynamic_cast<CUIControlImage*>(GetControl(kPlayerArrow))) {
        // Used as the facing when there is no camera.
        D3DXVECTOR3 view(0, 0, 1);
        if (Halix3DClass* system = Halix3DClass::Get())
            if (HalixCamera* camera = system->GetCamera()) view = *camera->GetViewDirection();
        // Only the heading matters on a flat map, so the vertical part is dropped and the rest is
        // normalised: (0.6, -0.8, 0) becomes (1, 0, 0). A camera looking straight down leaves
        // length 0, and the test avoids dividing by it.
        view.y = 0;
        const float length = std::sqrt(view.x * view.x + view.z * view.z);
        if (length > 0) view.x /= length, view.z /= length;
        arrow->m_Rotation = DirectionToYaw(view);
        arrow->SetVisible(true);
    }
    for (int i = 0; i < 2; ++i) {
        Mark& mark = m_Marks[static_cast<size_t>(i)];
        // Masters are kept in world coordinates, so their pixels are worked out afresh here and
        // written back to the mark as window-ready positions.
        PlaceControlAt(kOwnMaster + i, mark.x, mark.z, &mark);
        if (CUIControlBase* c = GetControl(kOwnMaster + i)) c->SetVisible(mark.visible != 0);
    }
    for (int i = 0; i < 2; ++i) {
        const Mark& mark = m_Marks[static_cast<size_t>(2 + i)];
        if (CUIControlBase* c = GetControl(kOwnTarget + i)) {
            // Targets keep left and top relative to the map box, unlike masters. Adding the box
            // position on each call makes them follow a dragged window: 150 in a box at 20 with a
            // control 16 wide gives 162.
            c->SetPosition(mark.left + box->m_X - c->m_Width / 2, mark.top + box->m_Y - c->m_Height / 2);
            c->SetVisible(mark.visible != 0);
        }
    }
}

// The statue entries hold owning raw pointers, so the images must be deleted before the list is
// emptied.
void CUIWorldMap_GuildWar::ClearStatueMarkers() {
    for (CGuildWarStatueMarker& statue : m_Statues) delete statue.image;
    m_Statues.clear();
}

// Rebuilds the statue list when the player's tile or zone area changes, and empties it outside a
// zone. New entries have no image and owner 0, so they are neither drawn nor clickable until
// ApplyOwner gives them an image.
void CUIWorldMap_GuildWar::RefreshStatueMarkers() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!player || !regions) return;
    const D3DXVECTOR3& p = player->GetPosition();
    const int area = regions->IsInGuildWarZone(p) ? regions->GetGuildWarZoneArea(p) : 0;
    if (area == 0) {
        // Area 0 never equals a real zone area, so the next entry into a zone rebuilds the list
        // even on the same tile.
        m_TileX = m_TileZ = m_MarkerArea = 0;
        ClearStatueMarkers();
        return;
    }
    int tx = 0, tz = 0;
    CRegionAttrMap::WorldToTile(p.x, p.z, &tx, &tz);
    if (tx == m_TileX && tz == m_TileZ && area == m_MarkerArea) return;
    ClearStatueMarkers();
    if (CStatueInfoManager* statues = CStatueInfoManager::GetInstance())
        for (const CMiniMapMarker& marker : statues->GetStatueInfo(area))
            m_Statues.push_back({marker, nullptr, 0, 0});
    m_TileX = tx;
    m_TileZ = tz;
    m_MarkerArea = area;
}

void CUIWorldMap_GuildWar::PlaceStatueMarkers() {
    for (CGuildWarStatueMarker& statue : m_Statues) {
        if (!statue.image) continue;
        int left = 0, top = 0;
        if (!WorldToMarker(statue.marker.m_Position.x, statue.marker.m_Position.z, statue.image->m_Width,
                           statue.image->m_Height, &left, &top))
            continue;
        statue.image->SetPosition(left, top);
        statue.image->SetVisible(true);
    }
}

// Takes over the old image: it is either returned or deleted, so the caller must replace its
// pointer with the result. The result is null when the template control is missing or not an
// image.
CUIControlImage* CUIWorldMap_GuildWar::MakeStatueMarkerImage(int32_t oldOwner, int32_t newOwner,
                                                             CUIControlImage* old) {
    // The second test matters for a new entry: its owner is 0 and an unowned statue also reports
    // 0, yet an image still has to be made.
    if (oldOwner == newOwner && old) return old;
    delete old;
    const GuildDataManager& guilds = GuildDataManager::Instance();
    int control = kOtherStatue;
    // The order of the tests matters. Without a guild or alliance both ids may be 0, and owner 0
    // must then give the free image: it fails here on newOwner > 0 and reaches the alliance test,
    // which picks the free template for values of 0 or less.
    if (newOwner == guilds.GetGuildId() && newOwner > 0)
        control = kOwnStatue;
    else if (newOwner == guilds.GetAllianceId())
        control = newOwner <= 0 ? kFreeStatue : kAllianceStatue;
    else if (newOwner <= 0)
        control = kFreeStatue;
    const auto* tmpl = dynamic_cast<const CUIControlImage*>(GetControl(control));
    if (!tmpl) return nullptr;
    auto* image = new CUIControlImage(*tmpl);
    image->SetVisible(true);
    return image;
}

void CUIWorldMap_GuildWar::ApplyOwner(CGuildWarStatueMarker& statue, int32_t statueId, int32_t warpValue,
                                      int32_t owner) {
    // The image must be chosen before the owner is overwritten, because the choice compares the
    // old owner with the new one.
    statue.image = MakeStatueMarkerImage(statue.owner, owner, statue.image);
    statue.owner = owner;
    const bool own = owner != 0 && owner == GuildDataManager::Instance().GetGuildId();
    if (own) m_WarpValues[statueId] = warpValue;
    if (CUIAreaOccupyGuildWarScore* score = CUIAreaOccupyGuildWarScore::Find()) {
        const int row = score->FindRow(statue.marker.m_Key.m_Type, statue.marker.m_Key.m_ID);
        // A row at or past kRows means there is no row to change for this statue.
        if (row < CUIAreaOccupyGuildWarScore::kRows) score->SetRowVisible(row, own);
    }
}

void CUIWorldMap_GuildWar::SetStatueOwner(int32_t statueId, int32_t warpValue, int32_t owner) {
    // The loop does not stop at the first match, so all markers sharing the id get the new owner.
    for (CGuildWarStatueMarker& statue : m_Statues)
        if (static_cast<int32_t>(statue.marker.m_Key.m_Type) == statueId)
            ApplyOwner(statue, statueId, warpValue, owner);
    // Counted after the loop so that the total includes the rows just shown or hidden.
    if (CUIAreaOccupyGuildWarScore* score = CUIAreaOccupyGuildWarScore::Find()) score->CountVisibleRows();
}

// The body holds a result byte, where 0 means success, a count byte, and then 12-byte entries of
// statue id, warp value and owner. Entries for statues outside the current list have no effect.
void CUIWorldMap_GuildWar::SetStatueOwners(const uint8_t* body, size_t size) {
    if (!body || size < 2) return;
    if (body[0] != 0) {
        PrintErrorCode(body[0]);
        return;
    }
    // Whole entries that really fit: a body of 30 bytes has room for 28 / 12 = 2, so a claimed
    // count of 5 is cut to 2 and the loop can't read past the end.
    const int room = static_cast<int>((size - 2) / 12);
    const int count = std::min({static_cast<int>(body[1]), kMaxOwnerEntries, room});
    // Brings the list up to date first; otherwise the owners could go to old entries that the next
    // Update throws away.
    RefreshStatueMarkers();
    ByteReader r(body, size);
    for (CGuildWarStatueMarker& statue : m_Statues)
        for (int i = 0; i < count; ++i) {
            // Each statue scans the entries from the start, so the reader is moved back to the
            // entry's own offset every time.
            r.Seek(2 + static_cast<size_t>(i) * 12);
            const int32_t id = r.I32();
            const int32_t warp = r.I32();
            const int32_t owner = r.I32();
            if (static_cast<int32_t>(statue.marker.m_Key.m_Type) == id) ApplyOwner(statue, id, warp, owner);
        }
}

// Takes a point in map-box pixels, the same units that OnLButtonDblClk sends. Points for another
// area, or for a guild that is neither the player's own nor the allied one, are ignored.
void CUIWorldMap_GuildWar::SetTargetPoint(int area, int32_t guildId, int16_t x, int16_t y) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!player || !regions) return;
    // The conversion below needs a scale, and this call may come before the first Update.
    if (!m_HasArea) UpdateAreaRect();
    if (!m_HasArea || area != regions->GetGuildWarZoneArea(player->GetPosition())) return;
    const GuildDataManager& guilds = GuildDataManager::Instance();
    Mark* mark = nullptr;
    if (guildId == guilds.GetGuildId())
        mark = &m_Marks[2];
    else if (guildId == guilds.GetAllianceId())
        mark = &m_Marks[3];
    if (!mark) return;
    mark->left = x;
    mark->top = y;
    // The reverse of WorldToMarker without the box offset and centring: x = 150 with scale 2 and
    // left edge 1000 gives 1300.
    mark->x = x * m_ScaleX + m_AreaLeft;
    mark->z = y * m_ScaleZ + m_AreaTop;
    mark->y = player->GetPosition().y;
    mark->visible = 1;
}

void CUIWorldMap_GuildWar::SetMasterPosition(int area, int32_t characterId, float x, float y, float z) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!player || !regions || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    // The local player is already shown by the arrow.
    if (static_cast<uint32_t>(characterId) == player->GetSceneKey().m_ID) return;
    if (area != regions->GetGuildWarZoneArea(player->GetPosition())) return;
    const GuildDataManager& guilds = GuildDataManager::Instance();
    Mark* mark = characterId == guilds.GetGuildId()      ? &m_Marks[0]
                 : characterId == guilds.GetAllianceId() ? &m_Marks[1]
                                                         : nullptr;
    if (!mark) return;
    const D3DXVECTOR3 at(x, y, z);
    // A position outside the war zone hides the mark and leaves its last coordinates unchanged.
    if (regions->IsInGuildWarZone(at)) {
        mark->x = x, mark->y = y, mark->z = z;
        mark->visible = 1;
    } else {
        mark->visible = 0;
    }
}

// Builds the hover text: the marker's own name for an unowned statue, otherwise the owning guild's
// name from the directory. On the restricted side only friendly statues get angle brackets, so an
// unowned "Tower" stays plain there and reads "<Tower>" for everyone else.
std::string CUIWorldMap_GuildWar::StatueLabel(const CGuildWarStatueMarker& statue) {
    const GuildDataManager& guilds = GuildDataManager::Instance();
    const bool restricted = LocalWarSide() == kRestrictedSide;
    const bool friendly =
        statue.owner != 0 && (guilds.IsMyGuild(statue.owner) || guilds.IsAllianceGuild(statue.owner));
    std::string name;
    if (statue.owner == 0) {
        name = statue.marker.m_Name;
    } else if (const GuildDirectoryRecord* record = guilds.FindGuild(statue.owner)) {
        if (record->name.empty()) {
            // One request per guild: the reply fills the directory, hovering does not ask again.
            if (m_NameRequested.insert(statue.owner).second) {
                CDisposer* disposer = CDisposer::GetInstance();
                const int32_t id = statue.owner;
                if (!disposer || disposer->SendProtocol(kGuildInfoRequest, &id) != 0)
                    m_NameRequested.erase(statue.owner);
            }
            // Still in the set means a request is pending, and a placeholder text is shown until
            // the directory has the name.
            if (m_NameRequested.count(statue.owner)) {
                const char* text = GameText(400029);
                name = text ? text : "";
            }
        } else if (!restricted || friendly) {
            name = record->name;
        }
    }
    if (restricted && !friendly) return name;
    return "<" + name + ">";
}

// ---- window slots ----

bool CUIWorldMap_GuildWar::OnLButtonDown() {
    CUIControlBase* control = nullptr;
    if (!GetLButtonDownControl(&control) || !control) return false;
    if (GetControlIndex(control) == kTitle) {
        int x = 0, y = 0;
        // Remembers where in the window it was grabbed: window at 100 and mouse at 130 give 30, so
        // a later mouse position of 180 puts the window at 150.
        if (GuildMapMouse(&x, &y)) m_DragX = x - m_X, m_DragY = y - m_Y, m_Dragging = true;
    }
    return true;
}

bool CUIWorldMap_GuildWar::OnLButtonUp() {
    // Cleared before any return, so that a release ends the drag wherever it happens.
    m_Dragging = false;
    CUIControlBase* control = nullptr;
    if (GetLButtonUpControl(&control) && control) {
        const int index = GetControlIndex(control);
        if (index == kClose || index == kClose2) {
            Services().Sound().PlayInterfaceSound("click.wav");
            if (CUIWindowMgr* windows = GuildMapWindows()) windows->CloseWindowById(kWindowId);
        } else if (index == kPoints) {
            CPlayer* player = CPlayer::GetLocalPlayer();
            if (player && player->GetGuildGrade() == kMasterGrade) {
                CUIWindowMgr* windows = GuildMapWindows();
                CUIBase* points = windows ? windows->FindWindowById(kPointsWindow) : nullptr;
                if (points && !points->IsVisible()) windows->OpenWindowById(kPointsWindow, 0);
                Services().Sound().PlayInterfaceSound("click.wav");
            } else if (CUIAreaOccupyGuildWarNpcMgr::Find()) {
                CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(11);
            }
        }
        return true;
    }
    // Reached only when no control took the release. Statue clicks count only for a player who has
    // the warp skill.
    if (!LocalHasWarpSkill()) return false;
    int mx = 0, my = 0;
    if (!GuildMapMouse(&mx, &my)) return false;
    for (const CGuildWarStatueMarker& statue : m_Statues) {
        if (!statue.image || !statue.image->HitTest(mx, my)) continue;
        const int32_t id = static_cast<int32_t>(statue.marker.m_Key.m_Type);
        int32_t value = 0;
        if (auto it = m_WarpValues.find(id); it != m_WarpValues.end()) {
            // A choice with a known value settles the pending one, so Hide won't send its empty
            // request. Without a known value the request goes out with 0 and the flag stays set.
            m_WarpChoice = 0;
            value = it->second;
        }
        RequestStatueWarp(id, value);
        return true;
    }
    return false;
}

bool CUIWorldMap_GuildWar::OnLButtonDblClk() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    const CUIControlBase* box = GetControl(kMapBox);
    int mx = 0, my = 0;
    if (!player || player->GetGuildGrade() != kMasterGrade || !box || !GuildMapMouse(&mx, &my)) return false;
    // The right and bottom edges are excluded: a box at 20 that is 512 wide accepts 20 to 531,
    // which gives offsets 0 to 511.
    if (mx < box->m_X || my < box->m_Y || mx >= box->m_X + box->m_Width || my >= box->m_Y + box->m_Height)
        return false;
    const int16_t body[2] = {static_cast<int16_t>(mx - box->m_X), static_cast<int16_t>(my - box->m_Y)};
    // Nothing is marked here; the target appears once SetTargetPoint is called with a point.
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(kTargetRequest, body);
    return true;
}

bool CUIWorldMap_GuildWar::OnMouseMove() {
    int mx = 0, my = 0;
    const bool mouse = GuildMapMouse(&mx, &my);
    if (m_Dragging && mouse) SetRect(mx - m_DragX, my - m_DragY, m_Width, m_Height);
    // A control that handles the hover ends the search, and the statue label is then left as it
    // was.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnMouseHover()) return true;
    auto* label = dynamic_cast<CUIControlTextBox*>(GetControl(kNameLabel));
    if (label) label->SetVisible(false);
    for (const CGuildWarStatueMarker& statue : m_Statues) {
        if (!label || !mouse || !statue.image || !statue.image->HitTest(mx, my)) continue;
        label->SetText(StatueLabel(statue));
        label->m_Colour = 0xFFFFFFFF;
        // Centres the label on the statue's top edge and lifts it by 5 pixels. A statue at 200
        // that is 20 wide with a label 60 wide gives 200 + 10 - 30 = 180. If statues overlap, the
        // last one in the list sets the label.
        label->SetPosition(statue.image->m_X + statue.image->m_Width / 2 - label->m_Width / 2,
                           statue.image->m_Y - label->m_Height / 2 - 5);
        label->SetVisible(true);
    }
    return mouse && IsPointInside(mx, my);
}

// Outside a war zone, or without a region map, the marks are hidden and a visible window is asked
// to close.
void CUIWorldMap_GuildWar::Update(float) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!player) return;
    if (regions && regions->IsInGuildWarZone(player->GetPosition())) {
        UpdateAreaRect();
        PlaceFixedMarkers();
        // The list must be current before its images are placed, and the scale must already be
        // set.
        RefreshStatueMarkers();
        PlaceStatueMarkers();
        return;
    }
    ClearMarks();
    if (IsVisible())
        if (CUIWindowMgr* windows = GuildMapWindows()) windows->RequestCloseWindow(kWindowId);
}

void CUIWorldMap_GuildWar::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // Skips the range from kOwnStatue to kMemberTemplate, which holds templates. The statue images
    // are separate copies, drawn afterwards and therefore on top of the controls.
    for (int i = 0; i < GetControlCount(); ++i)
        if (i < kOwnStatue || i > kMemberTemplate) DrawControl(GetControl(i));
    for (CGuildWarStatueMarker& statue : m_Statues)
        if (statue.image && statue.image->m_Visible) statue.image->Draw();
}

void CUIWorldMap_GuildWar::Hide() {
    // Closing the map with a choice still pending sends a request with id 0 and value 0. The flag
    // is cleared first, so it goes out only once.
    if (m_WarpChoice && LocalHasWarpSkill()) {
        m_WarpChoice = 0;
        RequestStatueWarp(0, 0);
    }
    // Lets names that never arrived be requested again the next time the map is used.
    m_NameRequested.clear();
    CUIBase::Hide();
}

// The base class takes the new rectangle first, so the controls are then arranged for the window's
// new place; SetPosition keeps the same order.
void CUIWorldMap_GuildWar::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

void CUIWorldMap_GuildWar::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

void CUIWorldMap_GuildWar::KeepPositionOnResize() {
    KeepRelativePlace();
}

void CUIWorldMap_GuildWar::ResetToLayoutPosition() {
    RestoreLayoutPlace();
}

bool CUIWorldMap_GuildWar::IsMouseOver() {
    int x = 0, y = 0;
    return GuildMapMouse(&x, &y) && IsPointInside(x, y);
}
