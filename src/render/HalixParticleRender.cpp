/*
 * Queues particles as records during a frame, then sorts, batches and draws them through Direct3D
 * 9 in one flush. AddQuad and AddRecord fill a record from the shared pool and append its pointer
 * to m_Queue. Flush walks the queue from far to near, copies vertices and indices into the
 * file-wide arrays and has DrawBatch send each run of records that share blend mode, kind and
 * texture. A record returns to the pool once its vertices are copied, or undrawn when the device
 * is lost. The sorting depth is worked out when a record is queued, so the camera must already
 * stand where the frame needs it.
 */
#include "render/HalixParticleRender.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShaderSystem.h"
#include "render/HalixTexture.h"

namespace {

// The batch arrays every Render fills.
uint8_t g_ParticleVertices[HalixParticleRender::kBatchLimit * 32];
// Indices count from the batch's own first vertex, so 16 bits are ample. Both arrays are shared by
// every instance and hold one batch at a time.
uint16_t g_ParticleIndices[HalixParticleRender::kBatchLimit];

}  // namespace

ParticleRecordPool& ParticleRecordPool::Instance() {
    static ParticleRecordPool pool;
    return pool;
}

// Give fills m_Free and the count together; m_All then copies the same pointers, because it is the
// list the destructor deletes from.
ParticleRecordPool::ParticleRecordPool() {
    m_Free.reserve(5244);
    for (int i = 0; i < 200; ++i) Give(new ParticleDrawRecord());
    m_All = m_Free;
}

ParticleRecordPool::~ParticleRecordPool() {
    for (ParticleDrawRecord* r : m_All) delete r;
}

// An empty pool grows by 31 records: 30 go to the free list and the last goes straight to the
// caller. Records come back with their old contents, so the caller must overwrite every field. The
// pool keeps ownership through m_All, so a taken record is given back, never deleted.
ParticleDrawRecord* ParticleRecordPool::Take() {
    if (m_FreeCount < 1) {
        for (int i = 0; i < 30; ++i) {
            auto* r = new ParticleDrawRecord();
            m_All.push_back(r);
            Give(r);
        }
        auto* extra = new ParticleDrawRecord();
        m_All.push_back(extra);
        return extra;
    }
    ParticleDrawRecord* r = m_Free.back();
    m_Free.pop_back();
    --m_FreeCount;
    return r;
}

void ParticleRecordPool::Give(ParticleDrawRecord* record) {
    m_Free.push_back(record);
    ++m_FreeCount;
}

HalixParticleRender::HalixParticleRender(Halix3DClass* owner) : m_Owner(owner) {}

std::string HalixParticleRender::KindName(int kind) {
    switch (kind) {
        case 1:
            return "Billboard";
        case 2:
            return "YFixed";
        case 3:
            return "Free";
        case 4:
            return "Triangle";
        default:
            return {};
    }
}

void HalixParticleRender::AddRecord(const ParticleDrawRecord& source) {
    ParticleDrawRecord* r = ParticleRecordPool::Instance().Take();
    *r = source;
    HalixCamera* camera = m_Owner ? m_Owner->GetCamera() : nullptr;
    // Without a camera the record keeps the view position copied from the source.
    if (camera) D3DXVec3TransformCoord(&r->viewPosition, &source.worldPosition, &camera->GetView());
    m_Queue.push_back(r);
}

void HalixParticleRender::AddQuad(ParticleQuadRequest& request) {
    HalixCamera* camera = m_Owner ? m_Owner->GetCamera() : nullptr;
    D3DXVECTOR3 right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    if (camera) {
        const D3DXMATRIX& view = camera->GetView();
        D3DXVec3TransformCoord(&request.ViewPosition, &request.Centre, &view);
        // The view matrix works on row vectors, so its first two columns are the camera's right
        // and up axes in world space.
        right = D3DXVECTOR3(view._11, view._21, view._31);
        up = D3DXVECTOR3(view._12, view._22, view._32);
    }
    if (request.QuadType == ParticleQuadRequest::kYFixed) {
        // Turns about the vertical only: right kept level, up the world's.
        right.y = 0.0f;
        // A right axis that is almost vertical leaves nothing to normalize once its y is cleared,
        // so the world's x axis takes its place.
        if (D3DXVec3LengthSq(&right) < 1e-12f) right = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
        D3DXVec3Normalize(&right, &right);
        up = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    }
    const bool expand = request.QuadType == ParticleQuadRequest::kBillboard ||
                        request.QuadType == ParticleQuadRequest::kYFixed;
    ParticleDrawRecord* r = ParticleRecordPool::Instance().Take();
    r->viewPosition = request.ViewPosition;
    r->worldPosition = request.Centre;
    r->texture = request.TextureHandle;
    r->renderMode = request.BlendCode;
    // Any kind outside 1 to 4 becomes 3, so KindName always finds a name for a record queued here.
    r->kind = request.QuadType >= 1 && request.QuadType <= 4 ? request.QuadType : ParticleQuadRequest::kWorld;
    for (int i = 0; i < 4; ++i) {
        const ParticleQuadVertex& v = request.Vertices[i];
        D3DXVECTOR3 position = v.position;
        // The offset is added to the corner's own position, not to Centre, which serves the depth
        // sort. With right (1,0,0) and up (0,1,0), offsets -0.5 and 0.5 move the corner by (-0.5,
        // 0.5, 0).
        if (expand) position += right * v.offsetX + up * v.offsetY;
        uint8_t* out = r->vertices + i * 32;
        std::memcpy(out, &position, 12);
        std::memcpy(out + 12, &v.colour, 4);
        std::memcpy(out + 16, &v.u, 4);
        std::memcpy(out + 20, &v.v, 4);
        std::memcpy(out + 24, &v.offsetX, 4);
        std::memcpy(out + 28, &v.offsetY, 4);
    }
    m_Queue.push_back(r);
}

// Needs a non-null owner and device, which Flush has checked before calling. Sends the first
// vertexCount vertices and indexCount indices of the shared arrays, once for each pass.
void HalixParticleRender::DrawBatch(int indexCount, int vertexCount, unsigned passes) {
    HalixRenderResources* resources = m_Owner->GetRenderResources();
    HalixPrimitiveBatch* batch = resources ? resources->GetPairB() : nullptr;
    IDirect3DDevice9* d3d = m_Owner->GetDevice()->GetD3DDevice();
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    if (!batch || !d3d || !shaders || !batch->GetVertexBuffer()) return;
    const int vertexStart = batch->FillVertices(vertexCount, g_ParticleVertices);
    d3d->SetStreamSource(0, batch->GetVertexBuffer()->GetVertexBuffer(), 0, 32);
    const int indexStart = batch->WriteIndices(indexCount, g_ParticleIndices);
    for (unsigned pass = 0; pass < passes; ++pass) {
        // Every batch begins each pass again: a batch after the first follows the technique's last pass.
        shaders->BeginPass(pass, 0);
        // vertexStart is the base added to every index, which lets each batch number its vertices
        // from 0 wherever they landed in the buffer.
        d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, vertexStart, 0, static_cast<UINT>(vertexCount),
                                  static_cast<UINT>(indexStart), static_cast<UINT>(indexCount / 3));
    }
}

void HalixParticleRender::Flush() {
    ++m_Frames;
    ParticleRecordPool& pool = ParticleRecordPool::Instance();
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    HalixRenderResources* resources = m_Owner ? m_Owner->GetRenderResources() : nullptr;
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    // Nothing can be drawn now, so this frame's particles are dropped; their records still go
    // back, or the pool would grow each frame.
    if (!device || device->IsLost() || !shaders) {
        for (ParticleDrawRecord* r : m_Queue) pool.Give(r);
        std::vector<ParticleDrawRecord*>().swap(m_Queue);
        return;
    }
    if (m_Queue.empty()) return;
    // A larger view z is farther away and is drawn first, so nearer particles blend over it.
    // Records of equal depth come in no fixed order.
    std::sort(m_Queue.begin(), m_Queue.end(), [](const ParticleDrawRecord* a, const ParticleDrawRecord* b) {
        return a->viewPosition.z > b->viewPosition.z;
    });
    shaders->SelectShader(17);
    shaders->ApplyVertexDeclaration();
    shaders->SetTypeParameters();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    shaders->SetTransformParameters(identity);
    HalixPrimitiveBatch* batch = resources->GetPairB();
    if (batch && batch->GetIndexBuffer())
        device->GetD3DDevice()->SetIndices(batch->GetIndexBuffer()->GetIndexBuffer());

    // AddQuad stores no kind 0, so the first record it queued differs from this state and selects
    // a technique before anything is drawn.
    int mode = 0, kind = 0, i = 0, j = 0;
    ResHandle texture = ResHandle::Null();
    unsigned passes = 0;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    for (ParticleDrawRecord* r : m_Queue) {
        const bool modeChange = r->renderMode != mode || r->kind != kind;
        const bool textureChange = r->texture != texture;
        // Quads add 6 indices and 4 vertices, so a batch closes after 333 of them: 1998 indices
        // are in, and 1998 + 6 passes 2000. Triangles close at 1995 indices.
        if (modeChange || textureChange || i + 6 >= kBatchLimit || j + 4 >= kBatchLimit) {
            // The pending batch must go out before the technique or texture changes, since it
            // belongs to the old ones.
            if (i > 0) DrawBatch(i, j, passes);
            if (modeChange) {
                mode = r->renderMode;
                kind = r->kind;
                passes = shaders->SelectTechnique({nullptr, mode, KindName(kind)});
            }
            if (textureChange) {
                texture = r->texture;
                if (!texture.IsNull()) {
                    auto* t = manager ? dynamic_cast<HalixTexture*>(manager->GetResource(texture)) : nullptr;
                    if (t && t->GetTexture()) {
                        shaders->GetCurrent()->SetTexture(11, t->GetTexture());
                    } else {
                        char text[512];
                        std::snprintf(text, sizeof(text), "%s pointer null",
                                      manager ? manager->GetResourceName(texture).c_str() : "");
                        HalixException(4, text, "Pointer Null", "Render/HalixParticleRender", 269);
                        // A following record without a texture then sees no change and keeps the
                        // neutral one already bound.
                        texture = ResHandle::Null();
                        // Not another particle's texture: the neutral one stands in.
                        if (shaders->GetCurrent())
                            shaders->GetCurrent()->SetTexture(11, resources->GetNeutralTexture());
                    }
                } else if (shaders->GetCurrent()) {
                    // A record without a texture draws in its vertex colours, not with the last one bound.
                    shaders->GetCurrent()->SetTexture(11, resources->GetNeutralTexture());
                }
            }
            i = j = 0;
        }
        const int corners = r->kind == 4 ? 3 : 4;
        const int count = r->kind == 4 ? 3 : 6;
        // The second quad of a batch has j = 4 and gets 4, 5, 6, 4, 6, 7. A triangle takes just
        // the first three entries.
        for (int k = 0; k < count; ++k)
            g_ParticleIndices[i + k] = static_cast<uint16_t>(m_QuadIndices[k] + j);
        std::memcpy(g_ParticleVertices + static_cast<size_t>(j) * 32, r->vertices,
                    static_cast<size_t>(corners) * 32);
        j += corners;
        i += count;
        // The vertices are copied by now, and nothing takes from the pool before the queue is
        // emptied.
        pool.Give(r);
    }
    if (i > 0) DrawBatch(i, j, passes);
    shaders->EndShader();
    std::vector<ParticleDrawRecord*>().swap(m_Queue);
}
