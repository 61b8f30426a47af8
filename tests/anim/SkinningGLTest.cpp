/*
 * Draws a posed chain of bones through the skinning shader and checks the picture against
 * positions computed on the CPU. The test builds a small rigged model, advances an animation under
 * a manual clock, renders into a 96 by 96 target and reads the pixels back. It then carries the
 * centre of each bone's quad through that bone's skinning matrix, the actor's world matrix and the
 * camera, and looks up the pixel it lands on. Matching points must be covered and their mirror
 * images empty, so a chain bent the wrong way fails as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "anim/HalixActorCoreClass.h"
#include "anim/HalixActorInst.h"
#include "anim/HalixAnimCommon.h"
#include "anim/HalixBone.h"
#include "anim/HalixMaterialTable.h"
#include "anim/HalixModel.h"
#include "anim/HalixModelLayer.h"
#include "anim/HalixShaderMesh.h"
#include "anim/HalixSkeleton.h"
#include "core/PerformanceTime.h"
#include "fixtures/GbfWriter.h"
#include "fixtures/RiggedTestModel.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/RenderGLSupport.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

namespace {

constexpr int kSkinGLBones = 5;
constexpr uint32_t kSkinGLClear = 0x2040C0u;  // whatever the lighting gives the model, it is not this

// Compares colour without alpha. x and y must already lie inside the target, since the index is
// not checked here.
bool SkinGLCovered(const std::vector<uint32_t>& argb, UINT width, int x, int y) {
    return (argb[static_cast<size_t>(y) * width + static_cast<size_t>(x)] & 0xFFFFFFu) != kSkinGLClear;
}

// The posed chain drawn by the skinning shader on llvmpipe covers the screen points of the quads'
// centres skinned on the CPU, and not the points mirrored across the root.
TEST(SkinningGLTest, ShaderSilhouetteMatchesCpuSkinnedVertices) {
    rendertest::RunWithGL3D(96, 96, [](rendertest::Headless3D& gl, std::string&) {
        testsupport::ManualClock clock;
        // Performance time is shared by the process. It is reset here to start from the manual
        // clock, and again at the end so that later tests do not inherit this one's time.
        ResetPerformanceTime();
        HalixModelLayer::RegisterResourceClasses();
        Halix3DClass* system = gl.system.get();
        auto table = std::make_unique<HalixMaterialTable>();
        system->SetMeshQueue(new HalixShaderMesh(system));
        HalixCamera* camera = system->GetCamera();
        camera->SetProjection(0.9f, 96.0f, 96.0f, 1.0f, 100.0f);
        camera->SetLookAt(0.0f, 0.0f, -12.0f, 0.0f, 0.0f, 0.0f);
        HalixD3DDevice* device = system->GetDevice();
        device->Material().Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        device->SetAmbientColor(1.0f, 1.0f, 1.0f);
        device->SetDirectionalLight(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);

        testsupport::TempDir dir;
        // The fixture's key has to be in place before the core loads the model written with it.
        SetModelScrambleKey(fixtures::kTestGbfKey);
        const std::string folder = fixtures::WriteRiggedTestModel(dir, kSkinGLBones);
        HalixActorCoreClass core(fixtures::kRiggedModelFile, folder, {}, system, 10, false, 1);
        HalixActorInst actor(&core, system, 1, false);
        actor.PlayAnimation("ani_char_walk", 1, 0, false, 0, -1, 1.0f, 0.0);
        // Moves time between starting the animation and Update, so that the pose is taken partway
        // through the motion.
        clock.Advance(0.5);
        // Upright in front of the camera and turned to face it: the model's y is the world's -z.
        actor.Update(0.0f, -2.5f, 0.0f, 1.5707964f, 3.1415927f, 0.0f, true, 1.0f, 1.0f, 1.0f);

        IDirect3DDevice9* d3d = gl.D3D();
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u | kSkinGLClear, 1.0f, 0);
        // Without culling, a quad covers its pixels whichever way the pose turns it.
        d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        ASSERT_TRUE(actor.Render());
        // Render alone does not finish the picture: the mesh queue has to draw before the target
        // is read back.
        HalixShaderMesh::GetInstance(system)->RenderOpaque();
        std::vector<uint32_t> argb;
        UINT w = 0, h = 0;
        ASSERT_TRUE(d3d->ReadRenderTarget(argb, w, h));

        const std::vector<HalixBone*>& bones = actor.GetModel()->GetSkeletonInstance()->getBones();
        const D3DXVECTOR3 rootCentre(0, 0.25f, 0);
        // Row-vector order: the skinning matrix applies first and the world matrix second.
        // Swapping them would move the point in the wrong space.
        const D3DXMATRIX rootMatrix = bones[0]->m_SkinningMatrix * actor.GetWorldMatrix();
        D3DXVECTOR3 root;
        D3DXVec3TransformCoord(&root, &rootCentre, &rootMatrix);
        int rootX = 0, rootY = 0;
        ASSERT_TRUE(camera->WorldToScreen(&root, &rootX, &rootY));
        int covered = 0, mirroredEmpty = 0;
        for (int i = 0; i < kSkinGLBones; ++i) {
            // The quad of bone i is centred a quarter unit above the height i, so bone 3 is tested
            // at (0, 3.25, 0).
            const D3DXVECTOR3 centre(0.0f, static_cast<float>(i) + 0.25f, 0.0f);
            const D3DXMATRIX m = bones[static_cast<size_t>(i)]->m_SkinningMatrix * actor.GetWorldMatrix();
            D3DXVECTOR3 p;
            D3DXVec3TransformCoord(&p, &centre, &m);
            int x = 0, y = 0;
            ASSERT_TRUE(camera->WorldToScreen(&p, &x, &y)) << i;
            // Must stop the test here, because the lookup below indexes the pixel array directly.
            ASSERT_TRUE(x >= 0 && y >= 0 && x < static_cast<int>(w) && y < static_cast<int>(h)) << i;
            covered += SkinGLCovered(argb, w, x, y);
            // Reflects x across the root's column: with the root at 48, a point at 60 is mirrored
            // to 36. A mirror point within 4 pixels of the original, as for the root itself, or
            // outside the target proves nothing and is counted as empty, so the expected total
            // stays at the number of bones.
            const int mx = 2 * rootX - x;
            if (std::abs(mx - x) > 4 && mx >= 0 && mx < static_cast<int>(w))
                mirroredEmpty += !SkinGLCovered(argb, w, mx, y);
            else
                ++mirroredEmpty;
        }
        EXPECT_EQ(covered, kSkinGLBones);
        EXPECT_EQ(mirroredEmpty, kSkinGLBones);
        // A corner still holding the clear colour shows that the model did not simply fill the
        // target, which would satisfy the coverage count.
        EXPECT_FALSE(SkinGLCovered(argb, w, 1, 1));
        ResetPerformanceTime();
    });
}

}  // namespace
