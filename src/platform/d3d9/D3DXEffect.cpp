/*
 * Turns one GLSL source with directive lines into a set of compiled techniques and runs them
 * against the Direct3D 9 device. Creation goes from the registered text through include expansion,
 * directive and uniform parsing, and a compile of the first technique; other techniques compile
 * when they are selected. Parameter setters write into one uniform store, which is handed to each
 * program the effect creates. A draw needs SetTechnique, Begin, BeginPass and End in that order,
 * because Begin records the render states that End puts back. The source registry is shared by the
 * whole process and guarded by its own mutex.
 */
#include "platform/d3d9/D3DXEffect.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>

namespace {

// Handles: kind in the top byte (1 technique, 2 parameter), index + 1 below.
D3DXHANDLE EffectMakeHandle(uint32_t kind, int index) {
    // The + 1 keeps the low bits nonzero, so index 0 is still distinct from an empty handle:
    // technique 0 becomes 0x01000001 and parameter 4 becomes 0x02000005.
    return reinterpret_cast<D3DXHANDLE>(
        static_cast<uintptr_t>((kind << 24) | static_cast<uint32_t>(index + 1)));
}

// Gives -1 for null, for a handle of the other kind and for an empty low part. The upper bound is
// left to TechniqueIndex and ParameterIndex, which know the sizes.
int EffectHandleIndex(D3DXHANDLE handle, uint32_t kind) {
    auto v = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
    if ((v >> 24) != kind || (v & 0xFFFFFF) == 0) return -1;
    return static_cast<int>(v & 0xFFFFFF) - 1;
}

std::vector<std::string> EffectSplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Expands a technique pattern into every name it stands for, with the alternatives chosen.
struct EffectPatternName {
    std::string name;
    std::vector<std::string> chosen;
};

// Copies literal text up to the next group, then recurses once per choice with the rest of the
// pattern. The omitted form of a [..] group comes first, so D[S][T|A] gives D, DT, DA, DS, DST,
// DSA in that order. Order matters: the first name becomes the technique that Create compiles.
bool EffectExpandPattern(const std::string& pattern, size_t at, EffectPatternName current,
                         std::vector<EffectPatternName>& out) {
    // Bounds the growth, since each group multiplies the names: thirteen optional groups would
    // already give 8192. A false result here ends the whole expansion through every level of
    // recursion.
    if (out.size() > 4096) return false;
    while (at < pattern.size() && pattern[at] != '[' && pattern[at] != '(') current.name += pattern[at++];
    if (at >= pattern.size()) {
        out.push_back(std::move(current));
        return true;
    }
    const char open = pattern[at];
    const char close = open == '[' ? ']' : ')';
    // The first closing character ends the group, so groups cannot be nested.
    size_t end = pattern.find(close, at);
    if (end == std::string::npos) return false;
    std::vector<std::string> alternatives;
    std::string alt;
    for (size_t i = at + 1; i < end; ++i) {
        if (pattern[i] == '|') {
            alternatives.push_back(alt);
            alt.clear();
        } else {
            alt += pattern[i];
        }
    }
    // The last alternative has no '|' after it, so it is added here; for [S] it is the only one.
    // An empty alternative, as in (A|), is kept and adds nothing to the name.
    alternatives.push_back(alt);
    // Leaving an optional group out records nothing in chosen, so no T_ define results from it.
    if (open == '[') {
        if (!EffectExpandPattern(pattern, end + 1, current, out)) return false;
    }
    for (const std::string& a : alternatives) {
        EffectPatternName next = current;
        next.name += a;
        next.chosen.push_back(a);
        if (!EffectExpandPattern(pattern, end + 1, next, out)) return false;
    }
    return true;
}

// Matches the exact lower-case spelling; a name outside the table yields D3DBLEND_ONE instead of
// an error.
DWORD EffectBlendValue(const std::string& name) {
    static const std::pair<const char*, DWORD> kBlends[] = {
        {"zero", D3DBLEND_ZERO},           {"one", D3DBLEND_ONE},
        {"srccolor", D3DBLEND_SRCCOLOR},   {"invsrccolor", D3DBLEND_INVSRCCOLOR},
        {"srcalpha", D3DBLEND_SRCALPHA},   {"invsrcalpha", D3DBLEND_INVSRCALPHA},
        {"destcolor", D3DBLEND_DESTCOLOR}, {"invdestcolor", D3DBLEND_INVDESTCOLOR}};
    for (const auto& [n, v] : kBlends)
        if (name == n) return v;
    return D3DBLEND_ONE;
}

// Appends one or more render states per key=value word, starting at index from, which skips the
// directive's own words (1 for pass, 2 for state). Order is kept because BeginPass sets the
// entries in sequence and a later one overrides an earlier one. On failure states may already hold
// some entries, and Parse then gives up the whole effect.
bool EffectParseStates(const std::vector<std::string>& words, size_t from, D3D9StateList& states,
                       std::string* error) {
    for (size_t i = from; i < words.size(); ++i) {
        const std::string& w = words[i];
        size_t eq = w.find('=');
        if (eq == std::string::npos) {
            if (error) *error = "state without a value: " + w;
            return false;
        }
        std::string key = w.substr(0, eq), value = w.substr(eq + 1);
        if (key == "blend") {
            // Only the enable flag is recorded, so the blend factors on the device stay as they
            // were.
            if (value == "off") {
                states.emplace_back(D3DRS_ALPHABLENDENABLE, 0);
                continue;
            }
            size_t comma = value.find(',');
            states.emplace_back(D3DRS_ALPHABLENDENABLE, 1);
            states.emplace_back(D3DRS_SRCBLEND, EffectBlendValue(value.substr(0, comma)));
            // With one factor only, blend=one, the destination becomes zero;
            // blend=srcalpha,invsrcalpha names both. Either way three states are added.
            states.emplace_back(
                D3DRS_DESTBLEND,
                EffectBlendValue(comma == std::string::npos ? "zero" : value.substr(comma + 1)));
        } else if (key == "zwrite") {
            // Any value other than the exact text 0 switches the state on; zenable works the same
            // way.
            states.emplace_back(D3DRS_ZWRITEENABLE, value != "0");
        } else if (key == "zenable") {
            states.emplace_back(D3DRS_ZENABLE, value != "0");
        } else if (key == "cull") {
            // Every value except none and cw selects D3DCULL_CCW.
            states.emplace_back(D3DRS_CULLMODE, value == "none" ? D3DCULL_NONE
                                                : value == "cw" ? D3DCULL_CW
                                                                : D3DCULL_CCW);
        } else if (key == "alpharef") {
            // One key sets three states, so alpharef=128 turns the test on and keeps pixels whose
            // alpha is at least 128.
            states.emplace_back(D3DRS_ALPHATESTENABLE, 1);
            states.emplace_back(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
            states.emplace_back(D3DRS_ALPHAREF, static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10)));
        } else {
            if (error) *error = "unknown state: " + key;
            return false;
        }
    }
    return true;
}

// The uniforms of a GLSL source: plain ones, arrays, and members of uniform structs.
struct EffectGlslType {
    D3D9UniformKind kind;
    // Floats or ints in one array element, so 16 for a mat4; the array length is held separately
    // in D3D9Uniform::count.
    int components;
};

// Leaves out untouched when the type is not in the table, which the caller uses to try uniform
// structs next.
bool EffectTypeOf(const std::string& type, EffectGlslType& out) {
    static const std::pair<const char*, EffectGlslType> kTypes[] = {
        {"float", {D3D9UniformKind::Float, 1}},
        {"vec2", {D3D9UniformKind::Float, 2}},
        {"vec3", {D3D9UniformKind::Float, 3}},
        {"vec4", {D3D9UniformKind::Float, 4}},
        {"mat3", {D3D9UniformKind::Float, 9}},
        {"mat4", {D3D9UniformKind::Float, 16}},
        {"int", {D3D9UniformKind::Int, 1}},
        {"sampler2D", {D3D9UniformKind::Sampler2D, 1}},
        {"samplerCube", {D3D9UniformKind::SamplerCube, 1}},
        {"sampler3D", {D3D9UniformKind::Sampler3D, 1}}};
    for (const auto& [name, t] : kTypes)
        if (type == name) {
            out = t;
            return true;
        }
    return false;
}

// "name[26]" -> name, 26.
void EffectSplitArray(const std::string& declarator, std::string& name, int& count) {
    size_t bracket = declarator.find('[');
    name = declarator.substr(0, bracket);
    count = 1;
    // atoi stops at the closing bracket. The lower limit of 1 means every uniform has at least one
    // element.
    if (bracket != std::string::npos) count = std::max(1, std::atoi(declarator.c_str() + bracket + 1));
}

// Fills the store in two steps: cut the source into tokens, then walk them once for struct and
// uniform declarations. A struct must come before the uniform that uses it, as GLSL also demands.
// An unknown type fails the parse instead of leaving a parameter that callers could not find.
bool EffectParseUniforms(const std::string& source, D3D9UniformStore& store, std::string* error) {
    // Tokens split on white space and punctuation, keeping [n] with the name.
    std::vector<std::string> tokens;
    std::string token;
    bool lineComment = false;
    for (size_t i = 0; i < source.size(); ++i) {
        char c = source[i];
        if (lineComment) {
            if (c == '\n') lineComment = false;
            continue;
        }
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            lineComment = true;
            continue;
        }
        // Because #if lines are skipped rather than evaluated, uniforms from all conditional
        // branches enter the store, whichever technique uses them.
        if (c == '#') {  // preprocessor lines take no part
            lineComment = true;
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '[' || c == ']') {
            token += c;
            continue;
        }
        if (!token.empty()) tokens.push_back(token), token.clear();
        // Braces and semicolons are kept as tokens because the struct scan below relies on them;
        // other punctuation only separates words.
        if (c == '{' || c == '}' || c == ';') tokens.emplace_back(1, c);
    }
    if (!token.empty()) tokens.push_back(token);

    struct Member {
        std::string type, declarator;
    };
    std::map<std::string, std::vector<Member>> structs;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Recognises the sequence struct, name, opening brace, and then reads members in steps of
        // three tokens: type, declarator, semicolon.
        if (tokens[i] == "struct" && i + 2 < tokens.size() && tokens[i + 2] == "{") {
            std::vector<Member> members;
            size_t j = i + 3;
            while (j + 2 < tokens.size() && tokens[j] != "}") {
                members.push_back({tokens[j], tokens[j + 1]});
                j += 3;  // type name ;
            }
            structs[tokens[i + 1]] = members;
            // Continues from the closing brace, so member declarations are not looked at again.
            i = j;
            continue;
        }
        if (tokens[i] != "uniform" || i + 2 >= tokens.size()) continue;
        const std::string& type = tokens[i + 1];
        std::string name;
        int count = 1;
        EffectSplitArray(tokens[i + 2], name, count);
        EffectGlslType t{};
        // The type table is tried before the structs. A declaration such as vec4 uRows[3] becomes
        // a parameter named uRows with 4 components and a count of 3.
        if (EffectTypeOf(type, t)) {
            D3D9Uniform u;
            u.name = name;
            u.kind = t.kind;
            u.components = t.components;
            u.count = count;
            store.Add(std::move(u));
        } else if (auto it = structs.find(type); it != structs.end()) {
            for (const Member& m : it->second) {
                std::string member;
                int memberCount = 1;
                EffectSplitArray(m.declarator, member, memberCount);
                if (!EffectTypeOf(m.type, t)) {
                    if (error) *error = "unknown member type " + m.type;
                    return false;
                }
                D3D9Uniform u;
                // Each member becomes a parameter of its own: a struct with a member vec4 dir and
                // a uniform of that struct named uLight gives uLight.dir, the name
                // GetParameterByName expects.
                u.name = name + "." + member;
                u.kind = t.kind;
                u.components = t.components;
                u.count = memberCount;
                store.Add(std::move(u));
            }
        } else {
            if (error) *error = "unknown uniform type " + type;
            return false;
        }
    }
    return true;
}

// Holds only pointers to the text, so a registered source must stay in memory for as long as
// effects may be created from it.
struct EffectSourceRegistry {
    std::mutex lock;
    std::map<std::string, const char*> sources;
};

EffectSourceRegistry& EffectSources() {
    // Built on the first call, so sources can be registered from static initialisers in other
    // translation units regardless of their order.
    static EffectSourceRegistry registry;
    return registry;
}

std::string EffectLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Replaces "//! include <name>" lines by the registered source of that name (one level deep).
bool EffectExpandIncludes(const std::string& source, std::string& out, std::string* error) {
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> words =
            line.rfind("//!", 0) == 0 ? EffectSplitWords(line.substr(3)) : std::vector<std::string>{};
        if (words.size() == 2 && words[0] == "include") {
            EffectSourceRegistry& r = EffectSources();
            std::lock_guard lock(r.lock);
            auto it = r.sources.find(EffectLower(words[1]));
            if (it == r.sources.end()) {
                if (error) *error = "no include " + words[1];
                return false;
            }
            out += it->second;
            out += "\n";
            continue;
        }
        out += line;
        out += "\n";
    }
    return true;
}

}  // namespace

std::string D3D9EffectHeader(bool vertexStage) {
    std::string h;
    if (vertexStage) {
        // After the divide by w, the x and y terms move a vertex by 1/z and 1/w of uD3DViewport;
        // for a width of 800, 1/800 of a range that spans 2 is half a pixel. Depth 0 maps to -1,
        // 0.5 to 0 and 1 to 1. The clip distances are taken first, since the planes refer to the
        // unchanged position.
        h += R"(#define VERTEX_SHADER 1
#define VARYING out
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aColour1;
layout(location = 4) in vec4 aTex0;
layout(location = 5) in vec4 aTex1;
layout(location = 6) in vec4 aTex2;
layout(location = 7) in vec4 aTex3;
layout(location = 8) in vec3 aTangent;
layout(location = 9) in vec4 aBlendIndices;
layout(location = 10) in vec4 aBlendWeights;
uniform vec4 uD3DViewport;
uniform float uD3DFlipY;
uniform vec4 uD3DClipPlane[6];
out float gl_ClipDistance[6];
// Direct3D clip space (depth 0..1, pixel centres on integers) to GL's; the user clip planes are
// Direct3D clip-space planes.
vec4 D3DClipToGL(vec4 clip) {
    for (int i = 0; i < 6; ++i) gl_ClipDistance[i] = dot(clip, uD3DClipPlane[i]);
    clip.x += clip.w / uD3DViewport.z;
    clip.y -= clip.w / uD3DViewport.w;
    clip.y *= uD3DFlipY;
    clip.z = 2.0 * clip.z - clip.w;
    return clip;
}
)";
    } else {
        // mix runs from the fog colour to the surface colour, so a factor of 0.25 gives three
        // quarters fog.
        h += R"(#define FRAGMENT_SHADER 1
#define VARYING in
out vec4 oColour;
uniform vec4 uD3DFogColour;
uniform int uD3DFogOn;
// The device's fog: f is the fog factor, 1 for no fog.
vec3 D3DFog(vec3 colour, float f) {
    return uD3DFogOn != 0 ? mix(uD3DFogColour.rgb, colour, clamp(f, 0.0, 1.0)) : colour;
}
)";
    }
    return h;
}

// The effect keeps the device alive with a reference of its own, given back in the destructor.
ID3DXEffect::ID3DXEffect(IDirect3DDevice9* device, std::string label)
    : m_Device(device), m_Label(std::move(label)), m_Store(std::make_shared<D3D9UniformStore>()) {
    if (m_Device) m_Device->AddRef();
}

// End comes first because it still needs the device and the technique's programs; the device
// reference goes last.
ID3DXEffect::~ID3DXEffect() {
    if (m_Begun) End();
    for (Technique& t : m_Techniques)
        for (D3D9ShaderProgram* p : t.programs)
            if (p) p->Release();
    if (m_Device) m_Device->Release();
}

// The count starts at 1 for the creator, and the destructor is private, so callers destroy an
// effect through this method.
uint32_t ID3DXEffect::Release() {
    uint32_t left = --m_Refs;
    if (left == 0) delete this;
    return left;
}

ID3DXEffect* ID3DXEffect::Create(IDirect3DDevice9* device, const std::string& label,
                                 const std::string& source, std::string* error) {
    if (!device) {
        if (error) *error = "no device";
        return nullptr;
    }
    auto* effect = new ID3DXEffect(device, label);
    std::string expanded;
    // The new effect has a count of 1, so Release in the failure branches deletes it along with
    // whatever it had built so far.
    if (!EffectExpandIncludes(source, expanded, error) || !effect->Parse(expanded, error)) {
        effect->Release();
        return nullptr;
    }
    // The source is checked by compiling its first technique now; the others compile on first use.
    if (!effect->CompileTechnique(effect->m_Techniques.front(), error)) {
        effect->Release();
        return nullptr;
    }
    return effect;
}

// Reads the directives in one pass, merges the conditional states into the techniques, collects
// the uniforms, and finally applies the clamp lines. The order matters: state lines may name
// alternatives of techniques declared further down, and clamp needs a filled store. Errors leave a
// half-built effect, which Create discards.
bool ID3DXEffect::Parse(const std::string& source, std::string* error) {
    // The directives stay in the kept text; to the GLSL compiler they are plain comments.
    m_Source = source;
    std::vector<std::pair<std::string, D3D9StateList>> conditional;
    std::vector<size_t> groupStart;  // first technique of the last pattern
    size_t lastGroup = 0;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("//!", 0) != 0) continue;
        std::vector<std::string> words = EffectSplitWords(line.substr(3));
        if (words.empty()) continue;
        if (words[0] == "technique" && words.size() >= 2) {
            std::vector<EffectPatternName> names;
            if (!EffectExpandPattern(words[1], 0, {}, names)) {
                if (error) *error = "bad technique pattern " + words[1];
                return false;
            }
            // A pass line applies to every technique from this index on, that is, to all the names
            // the latest pattern added.
            lastGroup = m_Techniques.size();
            for (EffectPatternName& n : names) {
                // The first declaration of a name wins. A repeated name keeps its earlier passes
                // and takes none from the pass lines that follow this pattern.
                if (m_TechniqueByName.count(n.name)) continue;
                Technique t;
                t.name = n.name;
                t.defines = n.chosen;
                m_TechniqueByName[t.name] = static_cast<int>(m_Techniques.size());
                m_Techniques.push_back(std::move(t));
            }
        } else if (words[0] == "pass") {
            PassStates pass;
            if (!EffectParseStates(words, 1, pass.states, error)) return false;
            for (size_t i = lastGroup; i < m_Techniques.size(); ++i) m_Techniques[i].passes.push_back(pass);
        } else if (words[0] == "state" && words.size() >= 2) {
            D3D9StateList states;
            if (!EffectParseStates(words, 2, states, error)) return false;
            conditional.emplace_back(words[1], states);
        } else if (words[0] == "clamp" && words.size() >= 2) {
            // Applied after the uniforms are known.
        } else {
            if (error) *error = "unknown directive " + words[0];
            return false;
        }
    }
    if (m_Techniques.empty()) {
        if (error) *error = "no technique";
        return false;
    }
    for (Technique& t : m_Techniques) {
        // A technique without a pass line still gets one pass with no states of its own, so it can
        // be drawn.
        if (t.passes.empty()) t.passes.emplace_back();
        for (const auto& [alternative, states] : conditional) {
            if (alternative != "*" &&
                std::find(t.defines.begin(), t.defines.end(), alternative) == t.defines.end())
                continue;
            // Inserted in front so that the pass's own values are set later and win. For the same
            // reason an earlier state line overrides a later one that sets the same state.
            for (PassStates& p : t.passes) p.states.insert(p.states.begin(), states.begin(), states.end());
        }
        // One empty slot per pass, so CompileTechnique can store by pass index.
        t.programs.assign(t.passes.size(), nullptr);
    }
    if (!EffectParseUniforms(source, *m_Store, error)) return false;
    std::istringstream again(source);
    for (std::string line; std::getline(again, line);) {
        std::vector<std::string> words =
            line.rfind("//!", 0) == 0 ? EffectSplitWords(line.substr(3)) : std::vector<std::string>{};
        if (words.size() >= 2 && words[0] == "clamp") {
            int i = m_Store->Find(words[1]);
            // A clamp line that names no known uniform is ignored.
            if (i >= 0) m_Store->At(i).clampAddress = true;
        }
    }
    return true;
}

// Builds one program per pass and remembers the outcome, so later calls return at once and a
// failed technique is neither retried nor logged again. Both stages use the same m_Source; the
// header in front decides which stage is compiled. If a later pass fails, the programs already
// made stay in their slots until the destructor releases them.
bool ID3DXEffect::CompileTechnique(Technique& technique, std::string* error) {
    if (technique.compileState != 0) return technique.compileState > 0;
    std::string defines;
    // Choosing S and T yields the lines T_S and T_T, each defined as 1. Empty alternatives are
    // left out because they have no name to define.
    for (const std::string& d : technique.defines)
        if (!d.empty()) defines += "#define T_" + d + " 1\n";
    for (size_t pass = 0; pass < technique.passes.size(); ++pass) {
        // GLSL requires #version before anything else but comments and white space, so it leads
        // the text. PASS lets one source behave differently per pass.
        std::string common = "#version 330 core\n" + defines + "#define PASS " + std::to_string(pass) + "\n";
        // The #line directive restarts the numbering after the header, so compiler messages count
        // lines within m_Source.
        std::string vs = common + D3D9EffectHeader(true) + "#line 1\n" + m_Source;
        std::string fs = common + D3D9EffectHeader(false) + "#line 1\n" + m_Source;
        std::string why;
        D3D9ShaderProgram* program = nullptr;
        if (FAILED(m_Device->CreateShaderProgram(m_Label + ":" + technique.name, vs, fs, m_Store, &program,
                                                 &why))) {
            std::fprintf(stderr, "[zerav] effect %s: technique %s does not compile: %s\n", m_Label.c_str(),
                         technique.name.c_str(), why.c_str());
            if (error) *error = "technique " + technique.name + ": " + why;
            technique.compileState = -1;
            return false;
        }
        technique.programs[pass] = program;
    }
    technique.compileState = 1;
    return true;
}

// A handle carries no mark of its effect: one taken from another effect is accepted here if its
// index is in range, and then means a different technique.
int ID3DXEffect::TechniqueIndex(D3DXHANDLE handle) const {
    int i = EffectHandleIndex(handle, 1);
    return i >= 0 && i < static_cast<int>(m_Techniques.size()) ? i : -1;
}

int ID3DXEffect::ParameterIndex(D3DXHANDLE handle) const {
    int i = EffectHandleIndex(handle, 2);
    return i >= 0 && i < m_Store->Size() ? i : -1;
}

// Arrays are found by their bare name, since the store holds uBones and not uBones[26].
D3DXHANDLE ID3DXEffect::GetParameterByName(D3DXHANDLE parent, const char* name) const {
    if (!name) return nullptr;
    std::string full = name;
    if (parent) return nullptr;  // members are reached by their dotted names
    int i = m_Store->Find(full);
    return i >= 0 ? EffectMakeHandle(2, i) : nullptr;
}

D3DXHANDLE ID3DXEffect::GetTechniqueByName(const char* name) const {
    if (!name) return nullptr;
    auto it = m_TechniqueByName.find(name);
    return it == m_TechniqueByName.end() ? nullptr : EffectMakeHandle(1, it->second);
}

// Passes over only those techniques that have already failed; an untried one is returned, and
// SetTechnique then shows whether it compiles. The end of the list is reported as D3D_OK with a
// null *next, so callers must test the handle too.
HRESULT ID3DXEffect::FindNextValidTechnique(D3DXHANDLE technique, D3DXHANDLE* next) {
    if (!next) return D3DERR_INVALIDCALL;
    *next = nullptr;
    int from = technique ? TechniqueIndex(technique) + 1 : 0;
    // A non-null handle leaves from at 0 only when TechniqueIndex returned -1.
    if (technique && from == 0) return D3DERR_INVALIDCALL;
    for (int i = from; i < static_cast<int>(m_Techniques.size()); ++i) {
        if (m_Techniques[static_cast<size_t>(i)].compileState < 0) continue;
        *next = EffectMakeHandle(1, i);
        return D3D_OK;
    }
    return D3D_OK;
}

HRESULT ID3DXEffect::GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) const {
    int i = TechniqueIndex(technique);
    if (i < 0 || !desc) return D3DERR_INVALIDCALL;
    // Points into the technique's own string, so the name is valid only while the effect exists.
    desc->Name = m_Techniques[static_cast<size_t>(i)].name.c_str();
    desc->Passes = static_cast<UINT>(m_Techniques[static_cast<size_t>(i)].passes.size());
    return D3D_OK;
}

// On failure the previously selected technique stays current.
HRESULT ID3DXEffect::SetTechnique(D3DXHANDLE technique) {
    int i = TechniqueIndex(technique);
    // Compiled here rather than at Begin, so a caller can still fall back to another technique.
    if (i < 0 || !CompileTechnique(m_Techniques[static_cast<size_t>(i)], nullptr)) return D3DERR_INVALIDCALL;
    m_Current = i;
    return D3D_OK;
}

D3DXHANDLE ID3DXEffect::GetCurrentTechnique() const {
    return m_Current >= 0 ? EffectMakeHandle(1, m_Current) : nullptr;
}

// Reads the old value of each state that any pass will set, before a pass has changed it, so End
// can return the device to where it was. Only states named in the passes are covered; others that
// the caller changes in between are not restored.
HRESULT ID3DXEffect::Begin(UINT* passes, DWORD /*flags*/) {
    if (m_Current < 0) return D3DERR_INVALIDCALL;
    Technique& t = m_Techniques[static_cast<size_t>(m_Current)];
    if (!CompileTechnique(t, nullptr)) return D3DERR_INVALIDCALL;
    m_Saved.clear();
    for (const PassStates& p : t.passes)
        for (const auto& entry : p.states) {
            // Not a structured binding: clang 14 cannot capture one in the lambda.
            const auto state = entry.first;
            // A state used by several passes is saved once, which also means one restore in End.
            if (std::any_of(m_Saved.begin(), m_Saved.end(), [&](const auto& s) { return s.first == state; }))
                continue;
            DWORD old = 0;
            m_Device->GetRenderState(state, &old);
            m_Saved.emplace_back(state, old);
        }
    m_Begun = true;
    if (passes) *passes = static_cast<UINT>(t.passes.size());
    return D3D_OK;
}

// Valid only after Begin. EndPass undoes nothing, so a state set by pass 0 still holds in pass 1
// unless that pass sets it as well.
HRESULT ID3DXEffect::BeginPass(UINT pass) {
    if (!m_Begun || m_Current < 0) return D3DERR_INVALIDCALL;
    Technique& t = m_Techniques[static_cast<size_t>(m_Current)];
    if (pass >= t.passes.size() || !t.programs[pass]) return D3DERR_INVALIDCALL;
    for (const auto& [state, value] : t.passes[pass].states) m_Device->SetRenderState(state, value);
    m_Device->SetShaderProgram(t.programs[pass]);
    return D3D_OK;
}

// Clears the flag first, so a second call without a new Begin is refused and restores nothing.
HRESULT ID3DXEffect::End() {
    if (!m_Begun) return D3DERR_INVALIDCALL;
    m_Begun = false;
    for (const auto& [state, value] : m_Saved) m_Device->SetRenderState(state, value);
    m_Saved.clear();
    if (m_Current >= 0) {
        const Technique& t = m_Techniques[static_cast<size_t>(m_Current)];
        D3D9ShaderProgram* active = m_Device->GetShaderProgram();
        // The program is unset only if it belongs to this technique; one that other code has bound
        // since then stays.
        if (std::find(t.programs.begin(), t.programs.end(), active) != t.programs.end())
            m_Device->SetShaderProgram(nullptr);
    }
    return D3D_OK;
}

// The other numeric setters end up here. The count is in single floats, not in vectors or array
// elements; int uniforms are accepted as well, while samplers are refused.
HRESULT ID3DXEffect::SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) {
    int i = ParameterIndex(parameter);
    if (i < 0 || !values) return D3DERR_INVALIDCALL;
    const D3D9Uniform& u = m_Store->At(i);
    if (u.kind != D3D9UniformKind::Float && u.kind != D3D9UniformKind::Int) return D3DERR_INVALIDCALL;
    m_Store->SetFloats(i, values, count);
    return D3D_OK;
}

// Passes the 16 floats in stored row order, without transposing.
HRESULT ID3DXEffect::SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) {
    if (!matrix) return D3DERR_INVALIDCALL;
    return SetFloatArray(parameter, &matrix->m[0][0], 16);
}

HRESULT ID3DXEffect::SetMatrixArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count) {
    if (!matrices) return D3DERR_INVALIDCALL;
    // The array is read as one run of floats, which works only without padding between matrices:
    // 26 matrices are sent as 416 floats.
    static_assert(sizeof(D3DXMATRIX) == 64, "matrices are 16 packed floats");
    return SetFloatArray(parameter, &matrices[0].m[0][0], count * 16);
}

HRESULT ID3DXEffect::SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) {
    if (!data) return D3DERR_INVALIDCALL;
    // The data is taken as packed floats and bytes beyond a whole float are dropped, so 10 bytes
    // give 2 values. Copying also removes any alignment demand on the caller's pointer.
    std::vector<float> values(bytes / 4);
    if (!values.empty()) std::memcpy(values.data(), data, values.size() * 4);
    return SetFloatArray(parameter, values.data(), static_cast<UINT>(values.size()));
}

HRESULT ID3DXEffect::SetFloat(D3DXHANDLE parameter, float value) {
    return SetFloatArray(parameter, &value, 1);
}

HRESULT ID3DXEffect::SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) {
    if (!vector) return D3DERR_INVALIDCALL;
    const float v[4] = {vector->x, vector->y, vector->z, vector->w};
    return SetFloatArray(parameter, v, 4);
}

// Direct3D 9 refuses to reset a device while default-pool resources remain, so this must run
// before the reset.
HRESULT ID3DXEffect::OnLostDevice() {
    m_Store->ReleaseDefaultPoolTextures();
    return D3D_OK;
}

HRESULT ID3DXEffect::SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) {
    int i = ParameterIndex(parameter);
    if (i < 0) return D3DERR_INVALIDCALL;
    const D3D9Uniform& u = m_Store->At(i);
    // The kinds other than Float and Int are samplers, so numeric parameters are turned away here.
    if (u.kind == D3D9UniformKind::Float || u.kind == D3D9UniformKind::Int) return D3DERR_INVALIDCALL;
    m_Store->SetTexture(i, texture);
    return D3D_OK;
}

HRESULT ID3DXEffect::GetFloatArray(D3DXHANDLE parameter, float* values, UINT count) const {
    int i = ParameterIndex(parameter);
    if (i < 0 || !values) return D3DERR_INVALIDCALL;
    const D3D9Uniform& u = m_Store->At(i);
    // Copies no more than the store holds. When count is larger, the rest of the caller's buffer
    // is left unchanged and the call still succeeds.
    size_t n = std::min<size_t>(count, u.values.size());
    if (n) std::memcpy(values, u.values.data(), n * sizeof(float));
    return D3D_OK;
}

// Hands out the stored pointer without adding a reference; a caller that keeps it must take its
// own.
IDirect3DBaseTexture9* ID3DXEffect::GetTexture(D3DXHANDLE parameter) const {
    int i = ParameterIndex(parameter);
    return i >= 0 ? m_Store->At(i).texture : nullptr;
}

void D3DXRegisterEffectSource(const std::string& name, const char* source) {
    EffectSourceRegistry& r = EffectSources();
    std::lock_guard lock(r.lock);
    // Names are compared without regard to case, and registering one again replaces the pointer.
    // Existing effects are not affected, since each keeps its own copy of the text.
    r.sources[EffectLower(name)] = source;
}

// Only the path's file name matters; the file itself is not opened. With shaders\Skin2020.fxo the
// name becomes skin2020, which is looked up first, and then skin. D3DERR_NOTFOUND means that no
// source is registered, while D3DXERR_INVALIDDATA means that creating the effect from it failed.
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, const char* path, const void* /*defines*/,
                                  void* /*include*/, DWORD /*flags*/, void* /*pool*/, ID3DXEffect** effect,
                                  std::string* errors) {
    if (!effect || !path) return D3DERR_INVALIDCALL;
    *effect = nullptr;
    std::string base = path;
    size_t slash = base.find_last_of("\\/");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base = base.substr(0, dot);
    base = EffectLower(base);
    const char* source = nullptr;
    {
        // The lock covers the lookup alone. It must be released before Create, because expanding
        // includes takes the same mutex, which is not recursive.
        EffectSourceRegistry& r = EffectSources();
        std::lock_guard lock(r.lock);
        auto it = r.sources.find(base);
        for (const char* suffix : {"2020", "1111", "110"}) {
            // An exact match, or the first suffix that leads to one, ends the search.
            if (it != r.sources.end()) break;
            size_t n = std::strlen(suffix);
            // The size test keeps a file named just 2020 from being cut down to an empty name.
            if (base.size() > n && base.compare(base.size() - n, n, suffix) == 0)
                it = r.sources.find(base.substr(0, base.size() - n));
        }
        if (it != r.sources.end()) source = it->second;
    }
    if (!source) {
        if (errors) *errors = "no effect source for " + base;
        return D3DERR_NOTFOUND;
    }
    std::string why;
    *effect = ID3DXEffect::Create(device, base, source, &why);
    if (!*effect) {
        if (errors) *errors = why;
        return D3DXERR_INVALIDDATA;
    }
    return D3D_OK;
}
