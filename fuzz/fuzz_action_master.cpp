// ZeravActionMaster.act through the master's loader, then look-ups and a dispatch of what it kept.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "fixtures/ActWriter.h"
#include "skill/ActionCommandList.h"
#include "skill/ActionMasterExcuter.h"

namespace {

std::vector<std::string> ActionMasterSeeds() {
    using fixtures::ActRecord;
    using fixtures::ActWriter;
    ActRecord hit;
    hit.kind = 0;
    hit.time = 40.0f;
    hit.typeWord = 0x40007;
    hit.animation = "ani_attack1";
    hit.text[2] = std::string(64, 'x');  // no terminator inside the field
    ActWriter two;
    two.Sound(0x40007, "ani_run", 30.0f, "step.wav").Record(hit);
    return {two.Bytes(), ActWriter(two).Count(9).Tail(std::string(100, 'r')).Bytes(),
            ActWriter().Sound(0x30180, "", 0.0f, "x.wav").Bytes()};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_action_master, ActionMasterSeeds) {
    ActionMasterExcuter::Destroy();
    ActionMasterExcuter* master = ActionMasterExcuter::GetInstance();
    master->Load(fuzzsupport::WriteFile("ZeravActionMaster.act", data, size).c_str());
    ActionCommandList list;
    for (uint32_t type : {0x40007u, 0x30180u, 0u})
        for (const char* animation : {"ani_run", "ani_attack1", ""}) {
            master->FindCommands(type, animation, "ass", list);
            // No extern module: hits and slides reach nothing; sounds need an entity.
            list.Dispatch(0, 100.0f, nullptr);
            list.Dispatch(2, 100.0f, nullptr);
            list.Dispatch(1, 100.0f, nullptr);
        }
    ActionMasterExcuter::Destroy();
    return 0;
}
