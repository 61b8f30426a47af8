/*
 * Shows a start-up picture made of four quarter images, with a label that blinks by frame number.
 * The pictures are loaded once in the constructor, and DrawFrame then works on whichever of them
 * are present. The stage gates the drawing, while the process-wide frame counter drives both the
 * blinking and the change of stage.
 */
#include "frontend/InitScreenSheet.h"

#include "render/Halix3DClass.h"
#include "render/HalixMultiRender.h"
#include "render/HalixPixelTexture.h"

namespace {

constexpr int kInitScreenLabelFrame = 10;
constexpr int kInitScreenLabelX = 400;
constexpr int kInitScreenLabelY = 530;
const char* const kInitScreenQuarterNames[4] = {"CL_1", "CL_2", "CL_3", "CL_4"};

std::unique_ptr<HalixPixelTexture> LoadInitScreenPicture(Halix3DClass* system, const char* name) {
    auto picture = std::make_unique<HalixPixelTexture>(system, system->GetMultiRender());
    // Under the bitmaps folder; the name's own extension becomes ".emp".
    if (!picture->LoadEmp(name, "interface\\InitScreen")) return nullptr;
    return picture;
}

}  // namespace

InitScreenSheet::InitScreenSheet() {
    Halix3DClass* system = Halix3DClass::Get();
    // Leaving here keeps all five pointers null, which DrawFrame tests one by one before drawing.
    if (!system || !system->GetMultiRender()) return;
    for (size_t i = 0; i < m_Quarters.size(); ++i)
        m_Quarters[i] = LoadInitScreenPicture(system, kInitScreenQuarterNames[i]);
    m_Label = LoadInitScreenPicture(system, "NowLoading.emp");
}

InitScreenSheet::~InitScreenSheet() {
    Stop();
}

void InitScreenSheet::SetStage(int32_t stage) {
    std::lock_guard<std::mutex> guard(m_StageLock);
    m_Stage = stage;
}

void InitScreenSheet::DrawFrame() {
    Halix3DClass* system = Halix3DClass::Get();
    if (system) system->BeginScene(255, 255, 255, 255.0f, 255.0f, 255.0f);
    const int32_t frame = s_FrameCounter.load();
    // Stage 1 still lies in the drawn range 0 to 2, so the picture stays: frame 10 is even and
    // shows the label, frame 11 hides it.
    if (frame == kInitScreenLabelFrame) SetStage(1);
    const int32_t stage = GetStage();
    HalixMultiRender* batcher = system ? system->GetMultiRender() : nullptr;
    if (batcher && stage >= 0 && stage <= 2) {
        static constexpr int kAt[4][2] = {{0, 0}, {512, 0}, {0, 512}, {512, 512}};
        for (size_t i = 0; i < m_Quarters.size(); ++i)
            if (m_Quarters[i]) batcher->DrawPixelTexture(m_Quarters[i].get(), kAt[i][0], kAt[i][1]);
        if (m_Label && LabelShownOnFrame(frame))
            batcher->DrawPixelTexture(m_Label.get(), kInitScreenLabelX, kInitScreenLabelY);
    }
    if (system) system->Present();
    // Counts even when there is no 3D system and nothing was drawn.
    ++s_FrameCounter;
}
