#pragma once
// The static data of one entity type: one record of one of the entity script files.
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tables/AnimationNameTable.h"

class ScriptRecordBase {
public:
    virtual ~ScriptRecordBase() = default;

    uint32_t m_Type = 0;
    std::string m_Text1;
    std::string m_Text2;  // display name
};

class EntityScript : public ScriptRecordBase {
public:
    std::string m_Text3;  // collision file name
    std::string m_Text4;  // model name
    std::string m_Text5;
    int32_t m_Value1 = 0;   // collision shape
    float m_Value2 = 0.0f;  // collision radius
    float m_Value3 = 0.0f;
    int32_t m_Value4 = 4;  // ground alignment: 2 lays a monster's or pet's model along the ground
    int32_t m_Value5 = 0;
    std::string m_Text6;
    float m_Value6 = 100000.0f;
    float m_Value7 = 0.0f;
    float m_Value8 = 0.0f;
    int32_t m_Value9 = 0;
    int32_t m_Value10 = 0;

    // Far pictures of static objects: 1 its own billboard file (named by m_Text6), 2 a billboard texture
    // of the billboard table (under the script's name).
    int32_t GetBillboardKind() const { return m_Value5; }
    const std::string& GetBillboardFile() const { return m_Text6; }

    // Effect objects (kind 12, ETC.bin): a switch word (0: no effect) and the effect template it starts.
    int32_t GetEffectSwitch() const { return m_Value9; }
    const std::string& GetEffectName() const { return m_Text5; }
    // The model key of EtcEffect.bin, and the hour window (both 0: none) of effect objects.
    const std::string& GetModelKey() const { return m_Text4; }
    float GetWindowStart() const { return m_Value7; }
    float GetWindowEnd() const { return m_Value8; }
};

class MonsterScript : public EntityScript {
public:
    MonsterScript() { m_Value10 = 1; }

    AnimationEventIndex m_Animations;
    uint16_t m_Word108 = 0;
    std::array<uint16_t, 19> m_Words220{};
    std::array<int32_t, 4> m_Ints260{};
    std::array<uint8_t, 4> m_Bytes276{};
    std::array<uint16_t, 10> m_Words280{};
    std::array<uint8_t, 10> m_Bytes300{};
    std::array<int32_t, 6> m_Ints312{};
    std::array<int32_t, 15> m_Ints336{};
    std::array<int32_t, 15> m_Ints396{};
    std::array<int32_t, 72> m_Ints456{};
};

class MagicBoxScript : public EntityScript {
public:
    std::array<int32_t, 5> m_Ints300{};
    uint8_t m_Byte320 = 0;
    std::array<int32_t, 7> m_Ints324{};
    std::array<int32_t, 15> m_Ints352{};
    std::array<int32_t, 15> m_Ints412{};
    std::array<int32_t, 66> m_Ints472{};
    int32_t m_Int736 = 0;
};

class CraftResourceScript : public EntityScript {
public:
    std::array<int32_t, 19> m_Ints300{};
    // A gathering object's type (1 to 5) and gathering time in milliseconds: the first two values.
    int32_t GetGatheringType() const { return m_Ints300[0]; }
    int32_t GetGatheringTimeMs() const { return m_Ints300[1]; }
};

class SiegeNpcGuardScript : public EntityScript {
public:
    std::string m_Text108;
    std::array<uint16_t, 16> m_Words268{};
    std::array<int32_t, 4> m_Ints300{};
    std::array<uint8_t, 4> m_Bytes316{};
    std::array<uint16_t, 4> m_Words320{};
    std::array<uint8_t, 4> m_Bytes328{};
    std::array<int32_t, 11> m_Ints332{};
};

class NpcScript : public EntityScript {
public:
    // The NPC menu type; bit 0x100 marks merchants.
    int32_t GetFunctionCode() const { return m_FunctionCode; }

    int32_t m_FunctionCode = 0;
    std::string m_Text180;
    int32_t m_Int232 = 0;
    uint8_t m_Byte237 = 0;
    uint8_t m_Byte238 = 0;
    std::array<std::string, 4> m_Texts239;
    std::string m_Text439;
    std::list<std::string> m_StringList;
    std::map<std::string, std::string> m_StringMap;
};

class PortalScript : public EntityScript {
public:
    std::string m_Text4Field;  // the 50-byte text at offset 4
    // The three portal lists: respawn points, home portals, and the third list.
    std::array<uint8_t, 3> m_ListFlags{};
};

class StatueScript : public EntityScript {
public:
    uint16_t m_Word108 = 0;
    uint16_t m_Word160 = 0;
    uint16_t m_Word172 = 0;
    int32_t m_Int176 = 0;
    std::array<uint16_t, 15> m_Words180{};
    std::array<int32_t, 4> m_Ints212{};
    std::array<uint8_t, 4> m_Bytes228{};
    std::array<uint16_t, 10> m_Words232{};
    std::array<uint8_t, 10> m_Bytes252{};
    std::array<int32_t, 7> m_Ints264{};
};

class PlayerScript : public EntityScript {
public:
    PlayerScript() { m_Value10 = 1; }

    int32_t m_ModelCode = 0;
    std::array<std::string, 10> m_Texts230;
    AnimationEventIndex m_Animations;
    const AnimationEventRecord* m_LastAnimation = nullptr;
};

class PetAsItemScript : public EntityScript {
public:
    int32_t m_Int168 = 0;
    int32_t m_PetAbility = 0;
};

class EtcSoundScript : public EntityScript {
public:
    std::string m_Text104;
    std::array<uint32_t, 7> m_Words156{};
};

class TriggerScript : public EntityScript {
public:
    int32_t m_TriggerAction = 0;
    int32_t m_CaptureShape = 0;
    std::string m_Text204;
    std::string m_Text254;
    int32_t m_Int304 = 0;
    int32_t m_Int308 = 0;
};

class MagicDoorScript : public EntityScript {
public:
    int32_t m_Int300 = 0;
};

class SiegeBuildingScript : public EntityScript {
public:
    int32_t m_Int300 = 0;
    int32_t m_BuildingCode = 0;
    uint32_t m_AddOnCode = 0x80000000u;
    int32_t m_BuildingClass = 0;
    int32_t m_Int404 = 0;
    uint8_t m_Byte408 = 0;
};

class SiegeWeaponScript : public EntityScript {
public:
    uint16_t m_Word216 = 0;
    std::array<uint16_t, 2> m_Words220{};
};

// Not an entity script: m_Type is an entry number and m_Text1 the name it is found by.
class BillboardLODEntry : public ScriptRecordBase {
public:
    std::array<int32_t, 3> m_Values{};
};

class TrapScript : public EntityScript {
public:
    std::array<uint16_t, 4> m_Words164{};
    std::array<int32_t, 8> m_Ints172{};
    std::array<uint16_t, 2> m_Words204{};
    std::array<uint8_t, 2> m_Bytes208{};
};
