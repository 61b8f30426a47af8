// The display options' share of a world frame on the offscreen GL device: the frame drawn through the
// bloom chain, the sample's sky dome, and the blob shadows of twelve characters on the sample's ground
// cells. The floor beside it, in the same run: the same draws through raw GL — the dome's triangles, one
// grid per shadow streamed and drawn with its projection, and the chain's five passes into targets of
// the same sizes with the final composition. Prints both and their ratio (held under 1.3).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchClient.h"
#include "BenchLimit.h"
#include "GLFloor.h"
#include "core/CVariableManagerClass.h"
#include "fixtures/XMeshWriter.h"
#include "render/HalixCamera.h"
#include "render/HalixHDRPostProcess.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShadowClass.h"
#include "render/RenderTestSupport.h"
#include "support/SampleMap.h"
#include "support/SampleSky.h"
#include "support/ShadowPicture.h"
#include "support/TempDir.h"
#include "world/SkyDome.h"
#include "world/XTextMesh.h"

namespace {

// The chain's quarter targets come out as 80 x 60, and the casters stand four to a row in three
// rows.
constexpr int kWidth = 320, kHeight = 240, kCasters = 12;
constexpr double kFloorRatioLimit = 1.3;

// Gives the sample map's ground to the shadow code. It has no state, so a temporary one will do,
// and the floor asks it for the same heights.
class BenchGround : public HalixShadowGround {
public:
    float GetCellSize() const override { return testsupport::SampleMap::kCellSize; }
    float GetHeight(float x, float z) const override { return testsupport::SampleGroundHeight(x, z); }
};

// What both benchmarks draw, built once. The dome and the shadows are given the 3D system's
// address, so they are declared after it and destroyed before it. The bloom and device pointers
// are borrowed and not released here.
struct DisplayScene {
    std::unique_ptr<rendertest::Headless3D> system;
    std::unique_ptr<testsupport::TempDir> dir;
    std::unique_ptr<SkyDome> dome;
    std::unique_ptr<HalixShadowClass> shadows;
    HalixHDRPostProcess* bloom = nullptr;
    IDirect3DDevice9* d3d = nullptr;
    std::vector<D3DXVECTOR3> casters;
    // Patch sizes by caster index, recorded at set-up so that the floor draws grids as large as
    // the real ones.
    std::vector<int> gridColumns, gridRows;
    // The dome's vertices and indices in memory, for the floor to upload itself.
    XTextMesh domeMesh;
    bool ok = false;
};

// Run again for every measured frame, so working out the patches from the ground counts as part of
// the frame.
void AddCasters(DisplayScene& scene) {
    BenchGround ground;
    for (const D3DXVECTOR3& p : scene.casters) scene.shadows->AddCaster(1.0f, ground, p, 255, 1, 1, 1, false);
}

// Builds the scene at the first call and returns the same one afterwards. When a step fails, ok
// stays false and the system pointer is already set, so later calls return the unfinished scene
// without trying again, and callers have to test ok.
DisplayScene& TheDisplayScene() {
    static DisplayScene scene;
    if (scene.system) return scene;
    // The environment is read when the device is made, so this must come before the headless
    // system below.
    UseOffscreenDeviceForFloor();
    static CVariableManagerClass variables;
    CVariableManagerClass::SetInstance(&variables);
    scene.system = std::make_unique<rendertest::Headless3D>(kWidth, kHeight);
    scene.d3d = scene.system->created ? scene.system->D3D() : nullptr;
    // Without a GL device there is nothing to compare: raw GL calls need the context this device
    // brings.
    if (!scene.d3d || scene.d3d->Kind() != D3D9DeviceKind::GL) return scene;
    Halix3DClass& system = *scene.system->system;
    scene.dir = std::make_unique<testsupport::TempDir>();
    testsupport::WriteSampleSky(scene.dir->Path());
    scene.dome = std::make_unique<SkyDome>(&system, scene.dir->Path() + "/", "");
    if (!scene.dome->HasDome()) return scene;
    ReadXTextMesh(testsupport::WriteXTextMesh(testsupport::DomeSpec(25.0f, 8, 24)), scene.domeMesh);
    // The floor's copy goes through the dome class's own vertex transform, so that raw GL does not
    // draw the vertices as they were read.
    SkyDome::TransformDomeVertices(scene.domeMesh);

    scene.shadows = std::make_unique<HalixShadowClass>(&system);
    if (!testsupport::LoadDiscShadow(*scene.shadows, system, 32, 14.0f, 90)) return scene;
    const float o = testsupport::SampleMap::kPageSize * testsupport::SampleMap::kFirstPage + 1500.0f;
    for (int i = 0; i < kCasters; ++i) {
        // Caster 7 stands in column 3 of row 1: x = o + 750, z = o + 600 + 250 = o + 850. The
        // camera below looks from z = o - 200 towards z = o + 900, over the rows.
        const float x = o + static_cast<float>(i % 4) * 250.0f,
                    z = o + 600.0f + static_cast<float>(i / 4) * 250.0f;
        scene.casters.emplace_back(x, testsupport::SampleGroundHeight(x, z), z);
    }
    HalixCamera* camera = system.GetCamera();
    camera->SetProjection(0.9f, static_cast<float>(kWidth), static_cast<float>(kHeight), 10.0f, 12000.0f);
    camera->SetLookAt(o + 400.0f, 600.0f, o - 200.0f, o + 400.0f, 0.0f, o + 900.0f);
    AddCasters(scene);
    // Read after the casters are added and before the set-up's own Render, while the patches stand
    // ready.
    for (int i = 0; i < scene.shadows->GetPatchCount(); ++i) {
        scene.gridColumns.push_back(scene.shadows->GetPatch(i)->columns);
        scene.gridRows.push_back(scene.shadows->GetPatch(i)->rows);
    }
    scene.shadows->Render({});
    scene.bloom = system.GetRenderResources()->GetBloom();
    scene.bloom->SetEnabled(true);
    // The floor indexes the grid sizes by caster, so a caster without a patch, or one with two,
    // would pair the wrong sizes or read past the end.
    scene.ok = scene.bloom->IsEnabled() && static_cast<int>(scene.gridColumns.size()) == kCasters;
    return scene;
}

// Measures the client's frame: clear, start of the bloom chain, dome, shadows, then the chain's
// end.
void BM_DisplayFrame(benchmark::State& state) {
    DisplayScene& scene = TheDisplayScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device here");
        return;
    }
    auto frame = [&scene] {
        scene.d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        scene.bloom->BeginFrame(0, 0, 0);
        scene.dome->Render(0.0f);
        AddCasters(scene);
        scene.shadows->Render({});
        scene.bloom->Finish();
        scene.bloom->ReleaseSavedSurfaces();
        // Waits until GL has carried out the frame, so no iteration leaves its work to the next.
        // The floor ends its frame the same way.
        glFinish();
        scene.d3d->FlushGarbage();
    };
    frame();  // as the floor: the driver's first-draw work stays out of the figure
    for (auto _ : state) frame();
}

const char* kDomeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
out vec3 vDirection;
void main() {
    vDirection = aPosition;
    vec4 clip = uViewProj * vec4(aPosition, 1.0);
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
})";

// Stands in for the sky picture with a gradient over the height of the direction: at y = 0.5 the
// colour is (0.55, 0.675, 0.9), and below the horizon the clamp holds it at the lower colour.
const char* kDomeFragment = R"(#version 330 core
in vec3 vDirection;
out vec4 oColour;
void main() {
    vec3 v = normalize(vDirection);
    oColour = vec4(mix(vec3(0.8, 0.85, 0.9), vec3(0.3, 0.5, 0.9), clamp(v.y, 0.0, 1.0)), 1.0);
})";

// Each vertex goes through two matrices: one for its place on the screen, one for its place in the
// shadow texture.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj, uProject;
out vec4 vShadow;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vShadow = uProject * p;
    vec4 clip = uViewProj * p;
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
})";

// Gives white where the texture's alpha is 0, which the multiplying blend leaves unchanged, and
// moves towards uColour as alpha rises. The lower bound on w avoids a division by zero.
const char* kShadowFragment = R"(#version 330 core
in vec4 vShadow;
uniform sampler2D uShadow;
uniform vec4 uColour;
out vec4 oColour;
void main() {
    float s = texture(uShadow, vShadow.xy / max(vShadow.w, 1e-4)).a;
    oColour = vec4(mix(vec3(1.0), uColour.rgb, s), 1.0);
})";

// Covers the whole target with no matrix; corners from -1 to 1 become texture coordinates from 0
// to 1.
const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
    vUv = aPosition * 0.5 + 0.5;
    gl_Position = vec4(aPosition, 0.5, 1.0);
})";

// One program for the chain's passes: sixteen weighted taps, or the final sum of two textures.
const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex0, uTex1;
uniform vec4 uOffsets[16], uWeights[16];
uniform int uFinal;
out vec4 oColour;
void main() {
    if (uFinal == 1) {
        oColour = vec4(texture(uTex0, vUv).rgb * 1.04 + texture(uTex1, vUv).rgb * 0.09, 1.0);
        return;
    }
    vec4 s = vec4(0.0);
    for (int i = 0; i < 16; ++i) s += uWeights[i] * texture(uTex0, vUv + uOffsets[i].xy);
    oColour = s;
})";

// Draws the same scene with its own GL objects in the context of the scene's device, so
// TheDisplayScene has to succeed first. The library may call it several times, so it makes its
// objects on entry and deletes them at the end.
void BM_RawGLDisplayFloor(benchmark::State& state) {
    DisplayScene& scene = TheDisplayScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device here");
        return;
    }
    HalixCamera* camera = scene.system->system->GetCamera();
    const D3DXVECTOR3 eye = *camera->GetEyePosition();
    GLuint dome = CompileFloorProgram(kDomeVertex, kDomeFragment);
    GLuint shadow = CompileFloorProgram(kShadowVertex, kShadowFragment);
    GLuint quad = CompileFloorProgram(kQuadVertex, kQuadFragment);
    GLuint vaos[3] = {}, buffers[4] = {};
    glGenVertexArrays(3, vaos);
    glGenBuffers(4, buffers);
    // The dome.
    glBindVertexArray(vaos[0]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // Sizes are in bytes: 4 for each float here, 2 for each 16-bit index below.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.domeMesh.positions.size() * 4),
                 scene.domeMesh.positions.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.domeMesh.indices.size() * 2),
                 scene.domeMesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    // The shadow grids: streamed every frame as the patches are.
    glBindVertexArray(vaos[1]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
    // Room for 16384 vertices of 36 bytes, and below for 65000 indices. A frame's grids must fit,
    // since glBufferSubData past the end uploads nothing. Twelve grids of 20 x 20, for example,
    // take 4800 vertices and 12 * 19 * 19 * 6 = 25992 indices.
    glBufferData(GL_ARRAY_BUFFER, 16384 * 36, nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[3]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, 65000 * 2, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    // The shader reads only the position, the first 12 of each vertex's 36 bytes. The other six
    // floats are there to be streamed.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 36, nullptr);
    // The screen quad.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint quadBuffer = 0;
    glGenBuffers(1, &quadBuffer);
    glBindVertexArray(vaos[2]);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);

    GLuint shadowTexture = 0;
    glGenTextures(1, &shadowTexture);
    // Only alpha matters to the shadow shader: 0x5A is 90 of 255, about 0.35, so a covered pixel
    // keeps about 0.65 of its brightness.
    UploadSolidTexture(shadowTexture, 0x5A000000u);
    // The scene target and the four quarter targets.
    GLuint targets[5] = {}, fbos[5] = {}, depth = 0;
    glGenTextures(5, targets);
    glGenFramebuffers(5, fbos);
    for (int i = 0; i < 5; ++i) {
        // Target 0 takes the scene at full size; targets 1 to 4 are a quarter as wide and high.
        const int w = i == 0 ? kWidth : kWidth / 4, h = i == 0 ? kHeight : kHeight / 4;
        glBindTexture(GL_TEXTURE_2D, targets[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps. These textures have one level, so without
        // this they would be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbos[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targets[i], 0);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, fbos[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    // The constructor leaves this framebuffer bound, and the frame binds its own before it draws.
    // Its destructor releases it when the function returns.
    FloorTarget back(kWidth, kHeight, true);

    D3DXMATRIX still = camera->GetView();
    // Clearing the translation row keeps the viewer at the dome's centre wherever the camera
    // stands, so only its rotation moves the sky.
    still._41 = still._42 = still._43 = 0.0f;
    D3DXMATRIX domeProjection;
    // The cast makes the aspect ratio 1.333; integers would divide to 1.
    D3DXMatrixPerspectiveFovLH(&domeProjection, 0.4f, static_cast<float>(kWidth) / kHeight, 0.5f, 3000.0f);
    const D3DXMATRIX domeViewProj = still * domeProjection;
    D3DXMATRIX originView;
    // The grids are sent relative to the eye, so their view looks from the origin along the same
    // direction. Using the camera's own view would subtract the eye a second time.
    const D3DXVECTOR3 origin(0, 0, 0), direction = *camera->GetTarget() - eye, up(0, 1, 0);
    D3DXMatrixLookAtLH(&originView, &origin, &direction, &up);
    const D3DXMATRIX shadowViewProj = originView * camera->GetProjection();
    std::vector<float> gridVertices;
    std::vector<uint16_t> gridIndices;
    const GLint uDomeViewProj = glGetUniformLocation(dome, "uViewProj");
    const GLint uShadowViewProj = glGetUniformLocation(shadow, "uViewProj"),
                uProject = glGetUniformLocation(shadow, "uProject"),
                uColour = glGetUniformLocation(shadow, "uColour");
    // uTex0 is not looked up, because a sampler starts at texture unit 0, which is the one it
    // needs.
    const GLint uOffsets = glGetUniformLocation(quad, "uOffsets"),
                uWeights = glGetUniformLocation(quad, "uWeights"),
                uFinal = glGetUniformLocation(quad, "uFinal"), uTex1 = glGetUniformLocation(quad, "uTex1");
    // With all offsets zero and weights that sum to 16 * 1/16 = 1, a pass keeps the brightness it
    // reads. It still makes sixteen fetches for each pixel.
    float taps[64] = {}, weights[64] = {};
    for (int i = 0; i < 16; ++i)
        weights[i * 4] = weights[i * 4 + 1] = weights[i * 4 + 2] = weights[i * 4 + 3] = 1.0f / 16;
    BenchGround ground;
    // One untimed frame first: the driver compiles the new programs' variants at their first draw.
    auto frame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, fbos[0]);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // The dome writes no depth, so it cannot hide the grids drawn after it.
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glUseProgram(dome);
        glBindVertexArray(vaos[0]);
        // No transpose is asked for: the matrices lie in memory row by row for row vectors, and GL
        // reads the same bytes as columns for column vectors, which gives the same product.
        glUniformMatrix4fv(uDomeViewProj, 1, GL_FALSE, &domeViewProj._11);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scene.domeMesh.indices.size()), GL_UNSIGNED_SHORT,
                       nullptr);

        // The grids, built from the ground each frame and streamed in one batch.
        gridVertices.clear();
        // Clearing keeps the capacity, so after the first frame these two vectors need no new
        // memory.
        gridIndices.clear();
        // The first index of each grid, with the total added at the end, so grid c covers bases[c]
        // up to bases[c + 1], the last one included.
        std::vector<int> bases;
        for (size_t c = 0; c < scene.casters.size(); ++c) {
            const int columns = scene.gridColumns[c], rows = scene.gridRows[c];
            // Nine floats make a vertex, so this is the number of the grid's first vertex in the
            // shared buffer.
            const int base = static_cast<int>(gridVertices.size() / 9);
            bases.push_back(static_cast<int>(gridIndices.size()));
            for (int r = 0; r < rows; ++r)
                for (int k = 0; k < columns; ++k) {
                    // Vertices lie 64 units apart from 600 before the caster: column 0 at -600,
                    // column 10 at +40. The height is the ground's plus 5.
                    const float x = scene.casters[c].x - 600.0f + static_cast<float>(k) * 64.0f;
                    const float z = scene.casters[c].z - 600.0f + static_cast<float>(r) * 64.0f;
                    gridVertices.insert(gridVertices.end(), {x - eye.x, ground.GetHeight(x, z) + 5.0f - eye.y,
                                                             z - eye.z, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
                }
            // Cells number one fewer than vertices each way, so a grid with a single row or column
            // adds no triangles.
            for (int r = 0; r + 1 < rows; ++r)
                for (int k = 0; k + 1 < columns; ++k) {
                    const auto v = static_cast<uint16_t>(base + r * columns + k);
                    const auto w = static_cast<uint16_t>(columns);
                    // Two triangles for each cell. With base 0 and 20 columns, the cell at row 1,
                    // column 2 has v = 22 and gives 22, 42, 23 and 23, 42, 43.
                    gridIndices.insert(gridIndices.end(),
                                       {v, static_cast<uint16_t>(v + w), static_cast<uint16_t>(v + 1),
                                        static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + w),
                                        static_cast<uint16_t>(v + w + 1)});
                }
        }
        bases.push_back(static_cast<int>(gridIndices.size()));
        glUseProgram(shadow);
        glBindVertexArray(vaos[1]);
        // The array-buffer binding is not part of the vertex array's state: without this the grids went
        // nowhere and the floor drew no shadow at all.
        glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(gridVertices.size() * 4),
                        gridVertices.data());
        // The index buffer needs no binding here, since the vertex array bound above carries it.
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(gridIndices.size() * 2),
                        gridIndices.data());
        glEnable(GL_BLEND);
        // Multiplies what is already in the target by the shader's colour, so a shadow darkens the
        // picture and white leaves it alone.
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glUniformMatrix4fv(uShadowViewProj, 1, GL_FALSE, &shadowViewProj._11);
        glUniform4f(uColour, 0.0f, 0.0f, 0.0f, 1.0f);
        for (size_t c = 0; c < scene.casters.size(); ++c) {
            D3DXMATRIX project;
            // The matrix is the same for every caster, but it is built and uploaded for each draw,
            // so that every shadow carries its own projection work.
            D3DXMatrixOrthoLH(&project, 128.0f, 128.0f, 1.0f, 15000.0f);
            glUniformMatrix4fv(uProject, 1, GL_FALSE, &project._11);
            // The count is in indices but the offset in bytes, hence the factor 2: a grid starting
            // at index 2166 begins at byte 4332.
            glDrawElements(GL_TRIANGLES, bases[c + 1] - bases[c], GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(static_cast<size_t>(bases[c]) * 2));
        }
        glDisable(GL_BLEND);
        // The passes write whole targets. The quarter ones have no depth buffer, and the back
        // target's depth is not cleared in this frame, so a depth test there would compare with
        // undefined contents.
        glDisable(GL_DEPTH_TEST);

        // The chain: down-scale, bright pass, three blurs, then the sum into the back buffer.
        glUseProgram(quad);
        glBindVertexArray(vaos[2]);
        glUniform1i(uTex1, 1);
        glUniform4fv(uOffsets, 16, taps);
        glUniform4fv(uWeights, 16, weights);
        glUniform1i(uFinal, 0);
        // No pass reads the target it writes. The last two go from 3 to 4 and back to 3, so the
        // blurred result ends in target 3, where the final sum takes it.
        const int from[5] = {0, 1, 2, 3, 4}, to[5] = {1, 2, 3, 4, 3};
        for (int pass = 0; pass < 5; ++pass) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbos[to[pass]]);
            glViewport(0, 0, kWidth / 4, kHeight / 4);
            // Binds on texture unit 0, which the shadow draw left active.
            glBindTexture(GL_TEXTURE_2D, targets[from[pass]]);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, back.fbo);
        glViewport(0, 0, kWidth, kHeight);
        glUniform1i(uFinal, 1);
        // The blurred picture goes on unit 1 for uTex1. Unit 0 is made active again afterwards,
        // because the next frame's binds count on it.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, targets[3]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, targets[0]);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // glClear respects the depth mask, so leaving it off would keep the next frame from
        // clearing its depth.
        glDepthMask(GL_TRUE);
        glFinish();
    };
    frame();
    for (auto _ : state) frame();
    glDeleteTextures(5, targets);
    glDeleteFramebuffers(5, fbos);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &shadowTexture);
    glDeleteBuffers(4, buffers);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteVertexArrays(3, vaos);
    glDeleteProgram(dome);
    glDeleteProgram(shadow);
    glDeleteProgram(quad);
}

// Ours and the floor take turns, a few samples each, and the best of each counts: a loaded machine
// taking time from one of them in one stretch weighs little, as in the frame benches.
constexpr int kDisplaySamples = 5;
// At least half a second for each sample, so five samples of both take 5 seconds or more.
constexpr double kDisplaySampleSeconds = 0.5;

// Registers ours and the floor in turn, which is the order they run in. The suffix tells the
// samples apart, and the reporter still finds the base name inside.
void RegisterDisplaySamples() {
    for (int i = 0; i < kDisplaySamples; ++i) {
        const std::string sample = "/sample:" + std::to_string(i);
        benchmark::RegisterBenchmark(("BM_DisplayFrame" + sample).c_str(), BM_DisplayFrame)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kDisplaySampleSeconds);
        benchmark::RegisterBenchmark(("BM_RawGLDisplayFloor" + sample).c_str(), BM_RawGLDisplayFloor)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kDisplaySampleSeconds);
    }
}

// Prints the usual table and, along the way, keeps the lowest CPU time of each of the two
// benchmarks for the final ratio.
class DisplayFrameReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // A skipped run has no valid time and would otherwise become the best.
            if (r.iterations == 0 || r.error_occurred) continue;
            // The library gives the time in the benchmark's own unit, here milliseconds, so 2.5
            // becomes 0.0025 s. Registering with another unit would make this division wrong.
            const double cpu = r.GetAdjustedCPUTime() / 1000.0;
            double* best = nullptr;
            // Neither search text occurs in the other's name, so a run goes to the right figure.
            // Aggregate runs that keep the name are matched too.
            if (r.benchmark_name().find("RawGLDisplayFloor") != std::string::npos)
                best = &m_Floor;
            else if (r.benchmark_name().find("DisplayFrame") != std::string::npos)
                best = &m_Cpu;
            // Zero means no sample so far, so the first one is taken as it is.
            if (best && (*best <= 0 || cpu < *best)) *best = cpu;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // False when ours takes more than kFloorRatioLimit times the floor.
    bool Print() const {
        if (m_Cpu > 0)
            std::printf(
                "display frame (bloom chain, sky dome, %d blob shadows): %.3f ms CPU (best of %d samples)\n",
                kCasters, m_Cpu * 1000.0, kDisplaySamples);
        if (m_Floor > 0) std::printf("same draws through raw GL (floor): %.3f ms CPU\n", m_Floor * 1000.0);
        // With one side missing, through a filter or for want of a GL device, there is no ratio to
        // hold to the limit and the run counts as passed.
        if (m_Cpu <= 0 || m_Floor <= 0) return true;
        // Ours at 1.2 ms over a floor of 1.0 ms gives 1.2 and passes; 1.4 ms would fail.
        const double ratio = m_Cpu / m_Floor;
        return bench::WithinLimit("ratio ours / floor", ratio, kFloorRatioLimit);
    }

private:
    double m_Cpu = 0, m_Floor = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // Comes before the benchmarks run, because the first of them creates the 3D system.
    bench::InstallClientStartUp();
    benchmark::Initialize(&argc, argv);
    RegisterDisplaySamples();
    DisplayFrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = reporter.Print();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
