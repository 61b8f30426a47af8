// Draws a Direct3D 9 device's state and draw calls with OpenGL 3.3 core, in an SDL window or in an
// offscreen EGL context. A draw binds the device's render target, applies either the
// fixed-function state or a linked shader program, brings its vertices and indices into GL buffers
// and issues one GL draw; Present then fits the back framebuffer into the window. Impl shadows
// what was last set in GL, so code that bypasses its helpers must leave the tracked bindings as
// they were or mark them kUnknown. Textures and buffers get their GL objects at first use and
// upload again when their version or dirty range says so. Names queued for deletion go through
// FlushGarbage, which also clears them from the shadows.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/d3d9/D3D9GLRenderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace {

// Screen-space vertices (uPreTransformed) are turned back into clip space: with a viewport of 0,
// 0, 800, 600 the point (400, 300) becomes NDC (0, 0), multiplied by w = 1 / aPosition.w for
// perspective-correct interpolation. Both paths then shift by clip.w / width and clip.w / height,
// which is half a pixel because NDC spans 2, and map depth 0..w to -w..w. The flip follows the
// shift, so the half-pixel step is mirrored with the image. Lighting runs in eye space and
// replaces only specular.rgb, as specular.a can carry a fog factor.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec4 aTex0;
layout(location = 5) in vec4 aTex1;
layout(location = 6) in vec4 aTex2;
layout(location = 7) in vec4 aTex3;

uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProj;
uniform int uPreTransformed;
uniform vec4 uViewport;     // x, y, width, height
uniform float uFlipY;       // -1 when drawing into a texture
uniform vec4 uClipPlane[6];  // world space
out float gl_ClipDistance[6];
uniform int uHasNormal, uHasDiffuse, uHasSpecular;
uniform int uLighting, uColorVertex, uSpecularEnable;
uniform int uDiffuseSrc, uAmbientSrc, uSpecularSrc, uEmissiveSrc;
uniform vec4 uMatDiffuse, uMatAmbient, uMatSpecular, uMatEmissive;
uniform float uMatPower;
uniform vec4 uAmbient;
// Up to eight lights in world space: type 1 point, 2 spot, 3 directional (0 off).
uniform int uLightType[8];
uniform vec3 uLightPos[8];
uniform vec3 uLightDir[8];  // pointing from the light
uniform vec4 uLightDiffuse[8], uLightSpecular[8], uLightAmbient[8];
uniform vec4 uLightAtten[8];  // constant, linear, quadratic, range
uniform vec3 uLightSpot[8];   // cos(theta / 2), cos(phi / 2), falloff
uniform int uRangeFog;

out vec4 vDiffuse;
out vec4 vSpecular;
out vec4 vTex0, vTex1, vTex2, vTex3;
out float vFogDistance;

vec4 Source(int src, vec4 material) {
    if (uColorVertex != 0 && src == 1 && uHasDiffuse != 0) return aDiffuse;
    if (uColorVertex != 0 && src == 2 && uHasSpecular != 0) return aSpecular;
    return material;
}

void main() {
    vec4 clip;
    vec3 eye = vec3(0.0);
    if (uPreTransformed != 0) {
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2((aPosition.x - uViewport.x) / uViewport.z * 2.0 - 1.0,
                        1.0 - (aPosition.y - uViewport.y) / uViewport.w * 2.0);
        clip = vec4(ndc * w, aPosition.z * w, w);
        for (int i = 0; i < 6; ++i) gl_ClipDistance[i] = 1.0;
    } else {
        vec4 world = uWorld * vec4(aPosition.xyz, 1.0);
        for (int i = 0; i < 6; ++i) gl_ClipDistance[i] = dot(world, uClipPlane[i]);
        vec4 view = uView * world;
        eye = view.xyz;
        clip = uProj * view;
    }
    // Direct3D samples pixel centres at integers, GL at halves; depth runs 0..1 there.
    clip.x += clip.w / uViewport.z;
    clip.y -= clip.w / uViewport.w;
    clip.y *= uFlipY;
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;

    vec4 diffuse = uHasDiffuse != 0 ? aDiffuse : vec4(1.0);
    vec4 specular = uHasSpecular != 0 ? aSpecular : vec4(0.0);
    if (uLighting != 0 && uPreTransformed == 0) {
        vec4 md = Source(uDiffuseSrc, uMatDiffuse);
        vec4 ma = Source(uAmbientSrc, uMatAmbient);
        vec4 ms = Source(uSpecularSrc, uMatSpecular);
        vec4 me = Source(uEmissiveSrc, uMatEmissive);
        vec3 colour = me.rgb + ma.rgb * uAmbient.rgb;
        vec3 spec = vec3(0.0);
        mat3 worldView = mat3(uView) * mat3(uWorld);
        vec3 n = normalize(worldView * aNormal);
        for (int i = 0; i < 8; ++i) {
            if (uLightType[i] == 0) continue;
            vec3 l;
            float att = 1.0;
            if (uLightType[i] == 3) {
                l = normalize(mat3(uView) * -uLightDir[i]);
            } else {
                vec3 toLight = (uView * vec4(uLightPos[i], 1.0)).xyz - eye;
                float d = length(toLight);
                if (d > uLightAtten[i].w) continue;
                l = toLight / max(d, 1e-6);
                float k = uLightAtten[i].x + uLightAtten[i].y * d + uLightAtten[i].z * d * d;
                att = k > 0.0 ? 1.0 / k : 1.0;
                if (uLightType[i] == 2) {
                    float rho = dot(-l, normalize(mat3(uView) * uLightDir[i]));
                    if (rho <= uLightSpot[i].y) att = 0.0;
                    else if (rho < uLightSpot[i].x)
                        att *= pow((rho - uLightSpot[i].y) / max(uLightSpot[i].x - uLightSpot[i].y, 1e-6),
                                   uLightSpot[i].z);
                }
            }
            colour += ma.rgb * uLightAmbient[i].rgb * att;
            if (uHasNormal == 0) continue;
            float ndl = max(dot(n, l), 0.0);
            colour += md.rgb * uLightDiffuse[i].rgb * ndl * att;
            if (uSpecularEnable != 0 && ndl > 0.0) {
                vec3 h = normalize(l + normalize(-eye));
                spec += ms.rgb * uLightSpecular[i].rgb * pow(max(dot(n, h), 0.0), max(uMatPower, 0.0001)) * att;
            }
        }
        diffuse = vec4(clamp(colour, 0.0, 1.0), md.a);
        specular = vec4(clamp(spec, 0.0, 1.0), specular.a);
    }
    vDiffuse = diffuse;
    vSpecular = specular;
    vTex0 = aTex0;
    vTex1 = aTex1;
    vTex2 = aTex2;
    vTex3 = aTex3;
    vFogDistance = uRangeFog != 0 ? length(eye) : abs(eye.z);
}
)";

// The texture stages, alpha test and fog mode come before this as constants (FixedFragmentState), so
// each combination compiles to a program without the branches of the others: a software rasteriser
// runs every branch for every pixel otherwise.
const char* kFragmentShader = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in vec4 vTex0, vTex1, vTex2, vTex3;
in float vFogDistance;
out vec4 oColour;

uniform sampler2D uTex0, uTex1, uTex2, uTex3;
uniform vec4 uTFactor;
uniform float uFogStart, uFogEnd, uFogDensity;
uniform vec4 uFogColour;
uniform float uAlphaRef;

vec4 Coord(int i) {
    if (i == 1) return vTex1;
    if (i == 2) return vTex2;
    if (i == 3) return vTex3;
    return vTex0;
}

vec4 Arg(int a, vec4 tex, vec4 current, vec4 temp) {
    int sel = a & 15;
    vec4 v = current;
    if (sel == 0) v = vDiffuse;
    else if (sel == 2) v = tex;
    else if (sel == 3) v = uTFactor;
    else if (sel == 4) v = vSpecular;
    else if (sel == 5) v = temp;
    if ((a & 16) != 0) v = vec4(1.0) - v;
    if ((a & 32) != 0) v = vec4(v.a);
    return v;
}

vec4 Op(int op, vec4 a1, vec4 a2, vec4 tex, vec4 current) {
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return 2.0 * a1 * a2;
    if (op == 6) return 4.0 * a1 * a2;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - 0.5;
    if (op == 9) return 2.0 * (a1 + a2 - 0.5);
    if (op == 10) return a1 - a2;
    if (op == 11) return a1 + a2 - a1 * a2;
    if (op == 12) return mix(a2, a1, vDiffuse.a);
    if (op == 13) return mix(a2, a1, tex.a);
    if (op == 14) return mix(a2, a1, uTFactor.a);
    if (op == 16) return mix(a2, a1, current.a);
    if (op == 24) return vec4(clamp(4.0 * dot(a1.rgb - 0.5, a2.rgb - 0.5), 0.0, 1.0));
    return a1;
}

bool Compare(int func, float a, float ref) {
    if (func == 1) return false;
    if (func == 2) return a < ref;
    if (func == 3) return a == ref;
    if (func == 4) return a <= ref;
    if (func == 5) return a > ref;
    if (func == 6) return a != ref;
    if (func == 7) return a >= ref;
    return true;
}

void main() {
    vec4 texel[4];
    texel[0] = uHasTex[0] != 0 ? texture(uTex0, Coord(uCoordIndex[0]).xy) : vec4(1.0);
    texel[1] = uHasTex[1] != 0 ? texture(uTex1, Coord(uCoordIndex[1]).xy) : vec4(1.0);
    texel[2] = uHasTex[2] != 0 ? texture(uTex2, Coord(uCoordIndex[2]).xy) : vec4(1.0);
    texel[3] = uHasTex[3] != 0 ? texture(uTex3, Coord(uCoordIndex[3]).xy) : vec4(1.0);

    vec4 current = vDiffuse;
    vec4 temp = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        if (uColorOp[i] == 1) break;
        vec4 tex = texel[i];
        vec4 c = Op(uColorOp[i], Arg(uColorArg1[i], tex, current, temp), Arg(uColorArg2[i], tex, current, temp),
                    tex, current);
        float a = current.a;
        if (uAlphaOp[i] != 1)
            a = Op(uAlphaOp[i], Arg(uAlphaArg1[i], tex, current, temp), Arg(uAlphaArg2[i], tex, current, temp),
                   tex, current).a;
        current = clamp(vec4(c.rgb, a), 0.0, 1.0);
    }
    if (uSpecularEnable != 0) current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);

    if (uAlphaTest != 0 && !Compare(uAlphaFunc, floor(current.a * 255.0 + 0.5), uAlphaRef)) discard;

    if (uFogOn != 0) {
        float f = 1.0;
        float d = vFogDistance;
        if (uFogMode == 3) f = (uFogEnd - d) / max(uFogEnd - uFogStart, 1e-6);
        else if (uFogMode == 1) f = exp(-d * uFogDensity);
        else if (uFogMode == 2) f = exp(-(d * uFogDensity) * (d * uFogDensity));
        else if (uFogFromSpecular != 0) f = vSpecular.a;
        f = clamp(f, 0.0, 1.0);
        current.rgb = mix(uFogColour.rgb, current.rgb, f);
    }
    oColour = current;
}
)";

// Render states are DWORDs, and fog start, end and density hold the bits of a float in them:
// 0x3F800000 comes back as 1.0, where a cast would give 1065353216. Going through memcpy keeps the
// reinterpretation defined.
float AsFloat(DWORD bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Splits a packed A8R8G8B8 value into the r, g, b, a order GL takes: 0x80FF0000 gives 1.0, 0.0,
// 0.0 and 128 / 255 = 0.502. The pointer needs room for four floats and may point into a larger
// array, as in ApplyProgram.
void ColourToFloats(D3DCOLOR c, float out[4]) {
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

// The two BOTH factors set source and destination together, so they have no case here;
// ApplyRasterState rewrites them as a pair first. A value without a case becomes GL_ONE.
GLenum BlendFactor(DWORD b) {
    switch (b) {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_ONE:
            return GL_ONE;
        case D3DBLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        case D3DBLEND_BLENDFACTOR:
            return GL_CONSTANT_COLOR;
        case D3DBLEND_INVBLENDFACTOR:
            return GL_ONE_MINUS_CONSTANT_COLOR;
        default:
            return GL_ONE;
    }
}

// Values without a case, plain addition among them, blend by adding.
GLenum BlendOp(DWORD op) {
    switch (op) {
        case D3DBLENDOP_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN:
            return GL_MIN;
        case D3DBLENDOP_MAX:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

// Serves the depth and the stencil test. The alpha test does not come through here, since the
// fragment shader compares by the Direct3D number itself. Values without a case pass everything.
GLenum CompareFunc(DWORD f) {
    switch (f) {
        case D3DCMP_NEVER:
            return GL_NEVER;
        case D3DCMP_LESS:
            return GL_LESS;
        case D3DCMP_EQUAL:
            return GL_EQUAL;
        case D3DCMP_LESSEQUAL:
            return GL_LEQUAL;
        case D3DCMP_GREATER:
            return GL_GREATER;
        case D3DCMP_NOTEQUAL:
            return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

// The triangle list has no case of its own; it shares the default with unknown types.
GLenum PrimitiveMode(D3DPRIMITIVETYPE t) {
    switch (t) {
        case D3DPT_POINTLIST:
            return GL_POINTS;
        case D3DPT_LINELIST:
            return GL_LINES;
        case D3DPT_LINESTRIP:
            return GL_LINE_STRIP;
        case D3DPT_TRIANGLESTRIP:
            return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN:
            return GL_TRIANGLE_FAN;
        default:
            return GL_TRIANGLES;
    }
}

// GL 3.3 core has no mirror-once mode, so that one is drawn as a clamp to the edge: coordinates
// between -1 and 0 show the edge texel.
GLint AddressMode(DWORD a) {
    switch (a) {
        case D3DTADDRESS_MIRROR:
            return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP:
        case D3DTADDRESS_MIRRORONCE:
            return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER:
            return GL_CLAMP_TO_BORDER;
        default:
            return GL_REPEAT;
    }
}

// Returns the shader's name, or 0 with the driver's log in error, which may be null. A shader that
// fails is deleted here, so the caller owns something only when the result is nonzero.
GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled and offered to GL one byte short, so the text is terminated even when the
        // driver writes nothing; a longer log is cut off.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        if (error) *error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Links the two stages into a program; 0 and the log after `what` when they do not link.
GLuint Link(GLuint vs, GLuint fs, const char* what, std::string* error) {
    // A linked program keeps its own code, so the shaders are detached right after linking. That
    // lets fixedVertexShader be linked into many programs and lets callers really free their other
    // shaders with glDeleteShader, which would otherwise wait for the program to go.
    const GLuint name = glCreateProgram();
    glAttachShader(name, vs);
    glAttachShader(name, fs);
    glLinkProgram(name);
    glDetachShader(name, vs);
    glDetachShader(name, fs);
    GLint linked = 0;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked) return name;
    char log[2048] = {};
    glGetProgramInfoLog(name, sizeof(log) - 1, nullptr, log);
    if (error) *error = std::string(what) + log;
    glDeleteProgram(name);
    return 0;
}

// What selects code in the fixed fragment stage (the values it works on stay uniforms).
struct FixedFragmentState {
    std::array<GLint, 4> hasTex{}, colorOp{}, colorArg1{}, colorArg2{}, alphaOp{}, alphaArg1{}, alphaArg2{},
        coord{};
    GLint specular = 0, fogOn = 0, fogMode = 0, fogFromSpecular = 0, alphaTest = 0, alphaFunc = 0;

    // The member-wise ordering makes the struct usable as the key of the specialised map. A new
    // member joins the key by itself, so it needs a rule in Normalise too, or states that draw
    // alike would compile separate programs.
    auto operator<=>(const FixedFragmentState&) const = default;

    // Settings that select no code are cleared, so they share one program: the stages from the first
    // disabled one on, the arguments of a disabled alpha operation, fog and alpha test when off (or
    // passing everything).
    void Normalise() {
        // Once true it stays true for the later stages, because the shader's loop breaks at the
        // first disabled one. With colour operations 4, 1, 4, 4 only stage 0 keeps its settings,
        // and stages 1 to 3 take the same cleared form.
        bool disabled = false;
        for (size_t i = 0; i < 4; ++i) {
            disabled = disabled || colorOp[i] == D3DTOP_DISABLE;
            if (disabled) {
                hasTex[i] = colorArg1[i] = colorArg2[i] = alphaOp[i] = alphaArg1[i] = alphaArg2[i] =
                    coord[i] = 0;
                colorOp[i] = D3DTOP_DISABLE;
            } else if (alphaOp[i] == D3DTOP_DISABLE) {
                // The shader carries current.a through such a stage and does not read the alpha
                // arguments.
                alphaArg1[i] = alphaArg2[i] = 0;
            }
        }
        if (!fogOn) fogMode = 0;
        // Modes 1 to 3 compute fog from the distance. The shader looks at the specular alpha only
        // in its last branch, with fog on and none of these modes set, so elsewhere the flag would
        // split equal programs.
        if (!fogOn || (fogMode >= 1 && fogMode <= 3)) fogFromSpecular = 0;
        // A test that always passes compiles to no discard, which keeps early depth testing.
        if (alphaFunc == D3DCMP_ALWAYS) alphaTest = 0;
        // Has to follow the ALWAYS check, which may just have cleared alphaTest: a test enabled
        // with ALWAYS and one disabled with LESS then both end as 0 and 0.
        if (!alphaTest) alphaFunc = 0;
    }

    // The fragment program's first lines: the state as constants, or as uniforms for the general program.
    std::string Declarations(bool general) const {
        // GLSL wants the version line before anything else. That is why kFragmentShader has none
        // of its own and LinkFixed appends it to this text.
        std::string text = "#version 330 core\n";
        char line[128];
        // The names have to be the ones kFragmentShader reads, because this is where they are
        // declared. For hasTex 1, 0, 0, 0 the specialised line reads "const int uHasTex[4] =
        // int[4](1, 0, 0, 0);", and the compiler can drop the texture reads of the other stages.
        const std::pair<const char*, const std::array<GLint, 4>*> arrays[] = {
            {"uHasTex", &hasTex},       {"uColorOp", &colorOp}, {"uColorArg1", &colorArg1},
            {"uColorArg2", &colorArg2}, {"uAlphaOp", &alphaOp}, {"uAlphaArg1", &alphaArg1},
            {"uAlphaArg2", &alphaArg2}, {"uCoordIndex", &coord}};
        for (const auto& [name, a] : arrays) {
            if (general)
                std::snprintf(line, sizeof line, "uniform int %s[4];\n", name);
            else
                std::snprintf(line, sizeof line, "const int %s[4] = int[4](%d, %d, %d, %d);\n", name, (*a)[0],
                              (*a)[1], (*a)[2], (*a)[3]);
            text += line;
        }
        // uSpecularEnable is a uniform of the vertex shader as well. A constant of that name in
        // the fragment stage leaves the other one in place, so ApplyFixedState sends it to
        // specialised programs too.
        const std::pair<const char*, GLint> scalars[] = {
            {"uSpecularEnable", specular},         {"uFogOn", fogOn},         {"uFogMode", fogMode},
            {"uFogFromSpecular", fogFromSpecular}, {"uAlphaTest", alphaTest}, {"uAlphaFunc", alphaFunc}};
        for (const auto& [name, v] : scalars) {
            if (general)
                std::snprintf(line, sizeof line, "uniform int %s;\n", name);
            else
                std::snprintf(line, sizeof line, "const int %s = %d;\n", name, v);
            text += line;
        }
        return text;
    }
};

}  // namespace

namespace {

// Bytes for the driver written straight into a persistently mapped buffer, so they never travel through
// a threaded dispatch's command stream (a copy there and a wake-up of the driver's thread every few
// kilobytes). Each quarter gets a fence when it is left and is waited on (long since passed) before it
// is written again.
class D3D9GLUploadRing {
public:
    // One Put takes at most a quarter (2 MB), so it touches two neighbouring quarters at the most
    // and leaves the others to the GPU. kNone is the largest size_t, which no offset in the ring
    // can reach.
    static constexpr size_t kSize = 8u << 20, kQuarter = kSize / 4, kNone = ~size_t{0};

    // Looks the extension up by name, since the context is only asked for version 3.3 and buffer
    // storage is not part of that. Without it, or when mapping fails, m_Map stays null, Put
    // returns kNone and the callers take their other upload route.
    void Create() {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        bool storage = false;
        for (GLint i = 0; i < count && !storage; ++i) {
            const auto* name =
                reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            storage = name && std::strcmp(name, "GL_ARB_buffer_storage") == 0;
        }
        if (!storage) return;
        // The same bits go to the storage and to the mapping. Persistent lets GL read the buffer
        // while it stays mapped; coherent makes what the CPU wrote visible to commands issued
        // later without an explicit flush.
        const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
        glGenBuffers(1, &m_Name);
        // The copy-write target is not one that Impl shadows, so binding it here and in Destroy
        // makes no tracked binding stale.
        glBindBuffer(GL_COPY_WRITE_BUFFER, m_Name);
        glBufferStorage(GL_COPY_WRITE_BUFFER, kSize, nullptr, flags);
        m_Map = static_cast<uint8_t*>(glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, kSize, flags));
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        if (!m_Map) Destroy();
    }

    // Create uses this as its failure path, so it copes with a half-made ring: null fences, a
    // missing mapping and name 0 are skipped. The fields are reset, so a second call does nothing.
    void Destroy() {
        for (GLsync& fence : m_Fences) {
            if (fence) glDeleteSync(fence);
            fence = nullptr;
        }
        if (m_Map) {
            glBindBuffer(GL_COPY_WRITE_BUFFER, m_Name);
            glUnmapBuffer(GL_COPY_WRITE_BUFFER);
            glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        }
        if (m_Name) glDeleteBuffers(1, &m_Name);
        m_Map = nullptr;
        m_Name = 0;
    }

    GLuint Name() const { return m_Name; }

    // The offset the bytes were copied to in the ring (a multiple of align), or kNone when it cannot
    // take them.
    size_t Put(const void* data, size_t size, size_t align = 16) {
        // An empty block is refused like one that is too large, so callers have to handle kNone
        // even for a size of 0.
        if (!m_Map || size == 0 || size > kQuarter || align == 0) return kNone;
        // Rounds up by division because align may be a vertex stride and need not be a power of
        // two: from a head of 5000, align 36 gives 5004 (139 * 36) and align 16 gives 5008.
        size_t at = (m_Head + align - 1) / align * align;
        // A block is not split over the end of the ring. If it does not fit it goes to offset 0,
        // which is a multiple of any alignment, and the bytes left at the end stay unused this
        // time round.
        if (at + size > kSize) at = 0;
        // Comes before the copy, since Enter waits on the fence of a quarter that was used before.
        // 1 MB placed at 1.5 MB ends inside quarter 1, so quarters 0 and 1 are both entered.
        for (size_t q = at / kQuarter; q <= (at + size - 1) / kQuarter; ++q) Enter(q);
        std::memcpy(m_Map + at, data, size);
        m_Head = at + size;
        return at;
    }

private:
    // Makes quarter the one being written. The quarter being left gets a fence behind the GL
    // commands issued so far, and the fence of the quarter being entered is waited on and dropped.
    // As long as writing stays in one quarter this returns at once, so fences are made only at
    // quarter borders.
    void Enter(size_t quarter) {
        if (quarter == m_Quarter) return;
        if (m_Fences[m_Quarter]) glDeleteSync(m_Fences[m_Quarter]);
        m_Fences[m_Quarter] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        m_Quarter = quarter;
        if (GLsync& fence = m_Fences[quarter]) {
            // The flush bit sends the fence itself off to the GPU; a fence still sitting in the
            // command queue could not be reached while this thread waits. The limit is in
            // nanoseconds, so it is 5 seconds.
            glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 5000000000ull);
            glDeleteSync(fence);
            fence = nullptr;
        }
    }

    GLuint m_Name = 0;
    uint8_t* m_Map = nullptr;
    size_t m_Head = 0, m_Quarter = 0;
    std::array<GLsync, 4> m_Fences{};
};

}  // namespace

// The GL side of the renderer: context handles, the objects it owns and a shadow of the GL state.
// The small methods below compare a value with the shadow and make the GL call only on a
// difference, so a tracked state has to be set through them. The struct is held by unique_ptr and
// does not move, which matters because general.uniforms points into general.
struct D3D9GLRenderer::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext sdlContext = nullptr;
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;
    // The same name as general.name. The destructor also takes it as the sign that Init got as far
    // as making GL objects.
    GLuint program = 0;
    GLuint vao = 0;
    // Buffers for a draw's own vertices and indices when the ring cannot take them; StreamBytes
    // gives them a fresh store each time.
    GLuint streamVertices = 0;
    GLuint streamIndices = 0;
    D3D9GLUploadRing ring;
    // The back buffer is a framebuffer of two renderbuffers in the Direct3D size. The window's own
    // framebuffer is touched only in Present, which scales between the two.
    GLuint backFbo = 0;
    GLuint backColour = 0;
    GLuint backDepth = 0;
    // The gamma ramp drawn by a shader where the window system has no ramp (Wayland, some X servers).
    bool rampInShader = false;
    // False while rampWords is newer than the contents of rampTexture; SetGamma clears it and
    // PresentThroughRamp uploads and sets it.
    bool rampUploaded = false;
    GLuint rampProgram = 0, rampVao = 0, rampTexture = 0, rampScene = 0, rampSceneFbo = 0;
    // The filter last set on rampScene. 0 is neither GL_NEAREST nor GL_LINEAR, so it makes the
    // next PresentThroughRamp set one.
    GLint rampSceneFilter = 0;
    UINT rampSceneWidth = 0, rampSceneHeight = 0;
    // Red at 0 to 255, green at 256 to 511 and blue at 512 to 767.
    std::array<uint16_t, 3 * 256> rampWords{};
    UINT width = 0;
    UINT height = 0;
    GLint maxTexture = 2048;
    GLint maxVolume = 256;
    std::string vendor, renderer;
    // Set by BindTarget: true when drawing goes into a texture, whose rows are kept top down as in
    // Direct3D. Clear, Draw and ReadPixels read it, so each calls BindTarget first.
    bool flipped = false;
    D3D9GLCallCounts counts;
    // The counts as they stood at the last report; ReportCalls prints the difference between
    // counts and these.
    D3D9GLCallCounts reported;
    double reportSince = 0;
    bool reportCalls = false;

    // What the device last set in GL, so that only changes are sent: each call is recorded for the
    // driver's thread, and most make the driver validate its state again before the next draw.
    // kUnknown where the device cannot tell (nothing set yet, or the object went away).
    static constexpr GLuint kUnknown = ~0u;
    // Stores the value and tells whether GL needs the call. An empty optional counts as a change,
    // so the first use of a state is sent whatever GL's default is. T is deduced from the optional
    // alone when the caller passes a braced list.
    template <class T>
    static bool Changed(std::optional<T>& last, const T& value) {
        if (last && *last == value) return false;
        last = value;
        return true;
    }

    // The framebuffer bound for drawing and reading, and what each framebuffer has attached.
    GLuint boundFramebuffer = kUnknown;
    // kUnknown and level -1 match no real attachment, so a new entry forces the first attach. A
    // depth of 0 is a real value here and means that no depth buffer is attached.
    struct Attached {
        GLuint colour = kUnknown;
        GLint level = -1;
        GLuint depth = kUnknown;
    };
    std::unordered_map<GLuint, Attached> attached;
    // One shadow stands for the draw and the read binding, since GL_FRAMEBUFFER sets both. Code
    // that binds only one of them has to put kUnknown here afterwards, or this would skip a bind
    // that is needed.
    void BindFramebuffer(GLuint name) {
        if (name == boundFramebuffer) return;
        glBindFramebuffer(GL_FRAMEBUFFER, name);
        boundFramebuffer = name;
        ++counts.framebufferBinds;
    }
    // Attaches to whichever framebuffer is bound; the first argument only selects the shadow
    // entry. BindFramebuffer with the same name therefore has to come first.
    void AttachDepth(GLuint framebuffer, GLuint depth) {
        Attached& a = attached[framebuffer];
        if (a.depth == depth) return;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        a.depth = depth;
        ++counts.attachments;
    }

    // Texture units: the active one, and what each holds per target with its sampler object.
    GLuint activeUnit = kUnknown;
    // A GL unit holds one texture per target at the same time, so the 2D, cube and volume names
    // are tracked apart. The sampler object belongs to the unit and applies to whichever target a
    // shader samples there.
    struct Unit {
        GLuint texture2D = kUnknown, cube = kUnknown, volume = kUnknown, sampler = kUnknown;
        GLuint& For(GLenum target) {
            return target == GL_TEXTURE_CUBE_MAP ? cube : target == GL_TEXTURE_3D ? volume : texture2D;
        }
    };
    static constexpr GLuint kUnits = 32;
    std::array<Unit, kUnits> units;
    // Takes the unit as a number from 0, not as a GL_TEXTUREn value.
    void ActiveUnit(GLuint unit) {
        if (unit == activeUnit) return;
        glActiveTexture(GL_TEXTURE0 + unit);
        activeUnit = unit;
        ++counts.activeTextures;
    }
    // Binds on the active unit (unit 0 when none is known).
    void BindTextureHere(GLenum target, GLuint name) {
        if (activeUnit == kUnknown) ActiveUnit(0);
        GLuint& bound = units[activeUnit % kUnits].For(target);
        if (bound == name) return;
        glBindTexture(target, name);
        bound = name;
        ++counts.textureBinds;
    }
    // Returns without switching units when the texture is already bound there. The active unit may
    // then be another one, so code that goes on to upload images or set parameters has to call
    // ActiveUnit itself.
    void BindTextureOn(GLuint unit, GLenum target, GLuint name) {
        if (units[unit % kUnits].For(target) == name) return;
        ActiveUnit(unit);
        BindTextureHere(target, name);
    }
    // glBindSampler names its unit directly, so the active unit does not change. Sampler 0 hands
    // filtering and wrapping back to the texture's own parameters.
    void BindSampler(GLuint unit, GLuint sampler) {
        GLuint& bound = units[unit % kUnits].sampler;
        if (bound == sampler) return;
        glBindSampler(unit, sampler);
        bound = sampler;
        ++counts.samplerBinds;
    }
    // One sampler object per sampler state in use.
    struct SamplerKey {
        // Holds GL values, already translated, so Direct3D states that come to the same thing in
        // GL share one sampler object: clamp and mirror-once, for example, give equal keys.
        GLint mag = 0, min = 0, wrapS = 0, wrapT = 0;
        DWORD border = 0;
        auto operator<=>(const SamplerKey&) const = default;
    };
    std::map<SamplerKey, GLuint> samplers;
    GLuint SamplerFor(const SamplerKey& key) {
        // Looks up and inserts in one search. A new entry starts as 0 and is filled through the
        // iterator just below. Entries stay until the destructor, so their number is that of the
        // different keys ever used.
        auto [at, made] = samplers.try_emplace(key, 0);
        if (!made) return at->second;
        glGenSamplers(1, &at->second);
        glSamplerParameteri(at->second, GL_TEXTURE_MAG_FILTER, key.mag);
        glSamplerParameteri(at->second, GL_TEXTURE_MIN_FILTER, key.min);
        glSamplerParameteri(at->second, GL_TEXTURE_WRAP_S, key.wrapS);
        glSamplerParameteri(at->second, GL_TEXTURE_WRAP_T, key.wrapT);
        float border[4];
        ColourToFloats(key.border, border);
        glSamplerParameterfv(at->second, GL_TEXTURE_BORDER_COLOR, border);
        return at->second;
    }
    void TexParameter(GLenum target, GLenum name, GLint value) {
        glTexParameteri(target, name, value);
        ++counts.textureParameters;
    }

    // Buffer bindings: the array buffer, and the element buffer of the main vertex array.
    GLuint vertexArray = kUnknown;
    // elementBuffer shadows the binding kept in vao, as the element buffer is part of a vertex
    // array object. It stays right while the ramp's vertex array is bound, because
    // PresentThroughRamp touches no element buffer.
    GLuint arrayBuffer = kUnknown, elementBuffer = kUnknown, copyReadBuffer = kUnknown;
    void BindVertexArray(GLuint name) {
        if (name == vertexArray) return;
        glBindVertexArray(name);
        vertexArray = name;
    }
    // A target that is neither the array nor the element buffer lands in the copy-read shadow, so
    // only those three may be passed. The element buffer may be bound only while vao is current.
    void BindBuffer(GLenum target, GLuint name) {
        GLuint& bound = target == GL_ARRAY_BUFFER           ? arrayBuffer
                        : target == GL_ELEMENT_ARRAY_BUFFER ? elementBuffer
                                                            : copyReadBuffer;
        if (bound == name) return;
        glBindBuffer(target, name);
        bound = name;
    }
    // The attribute pointers of the main vertex array.
    struct Pointer {
        GLuint buffer = 0;
        GLint size = 0;
        GLenum type = 0;
        GLboolean normalised = GL_FALSE;
        GLsizei stride = 0;
        size_t offset = 0;
        bool operator==(const Pointer&) const = default;
    };
    std::array<Pointer, kD3D9AttrCount> pointers{};
    // Bit i says that pointers[i] is what GL holds. ForgetDeleted clears it when the buffer behind
    // the pointer is deleted.
    uint32_t pointersKnown = 0;
    void AttribPointer(GLuint index, GLuint buffer, GLint size, GLenum type, GLboolean normalised,
                       GLsizei stride, size_t offset) {
        const Pointer p{buffer, size, type, normalised, stride, offset};
        // Leaves before the buffer is bound, so GL_ARRAY_BUFFER may still name another buffer
        // afterwards. Draws do not mind, as they read through the pointers and not through that
        // binding.
        if ((pointersKnown >> index) & 1u && pointers[index] == p) return;
        // glVertexAttribPointer captures the array buffer bound at the moment of the call, so the
        // bind has to come first. That is also why the buffer is part of the comparison above.
        BindBuffer(GL_ARRAY_BUFFER, buffer);
        glVertexAttribPointer(index, size, type, normalised, stride, reinterpret_cast<const void*>(offset));
        pointers[index] = p;
        pointersKnown |= 1u << index;
        ++counts.attribPointers;
    }
    // A draw's own vertices or indices: in the ring, or else a fresh store of name (orphaning never
    // waits). The offset of the first byte in the buffer now bound to target, a multiple of align.
    size_t StreamBytes(GLenum target, GLuint name, size_t size, const void* data, size_t align,
                       GLuint* bound);

    // Fixed render states as last set.
    enum Cap { kDepthTest, kBlend, kCullFace, kStencilTest, kScissorTest, kCapCount };
    // An empty optional means not sent yet. The values of a disabled feature are kept: blend
    // factors are left alone while blending is off, and the comparison still holds when it is
    // switched on again.
    struct Raster {
        std::array<std::optional<bool>, kCapCount> caps;
        std::optional<GLenum> depthFunc, frontFace, polygonMode;
        std::optional<bool> depthMask;
        std::optional<std::array<float, 2>> depthRange;
        std::optional<std::array<GLenum, 4>> blendFunc;
        std::optional<std::array<GLenum, 2>> blendEquation;
        std::optional<std::array<float, 4>> blendColour, clearColour;
        std::optional<uint32_t> colourMask;
        std::optional<std::array<GLuint, 3>> stencilFunc, stencilOp;
        std::optional<GLuint> stencilMask;
        std::optional<std::array<GLint, 4>> viewport, scissor;
        std::optional<float> clearDepth;
        std::optional<GLint> clearStencil;
    } raster;
    void Enable(Cap cap, bool on) {
        // In the order of Cap, which indexes this table as well as raster.caps.
        static constexpr GLenum kCaps[kCapCount] = {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_STENCIL_TEST,
                                                    GL_SCISSOR_TEST};
        if (!Changed(raster.caps[cap], on)) return;
        if (on)
            glEnable(kCaps[cap]);
        else
            glDisable(kCaps[cap]);
        ++counts.rasterStates;
    }
    void DepthFunc(GLenum f) {
        if (Changed(raster.depthFunc, f)) glDepthFunc(f), ++counts.rasterStates;
    }
    void DepthMask(bool on) {
        if (Changed(raster.depthMask, on)) glDepthMask(on ? GL_TRUE : GL_FALSE), ++counts.rasterStates;
    }
    void DepthRange(float zNear, float zFar) {
        if (Changed(raster.depthRange, {zNear, zFar})) glDepthRange(zNear, zFar), ++counts.rasterStates;
    }
    void BlendFunc(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha) {
        if (Changed(raster.blendFunc, {src, dst, srcAlpha, dstAlpha}))
            glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha), ++counts.rasterStates;
    }
    void BlendEquation(GLenum colour, GLenum alpha) {
        if (Changed(raster.blendEquation, {colour, alpha}))
            glBlendEquationSeparate(colour, alpha), ++counts.rasterStates;
    }
    void BlendColour(const float (&c)[4]) {
        if (Changed(raster.blendColour, {c[0], c[1], c[2], c[3]}))
            glBlendColor(c[0], c[1], c[2], c[3]), ++counts.rasterStates;
    }
    // Bits 0 to 3 are red, green, blue and alpha, as in D3DRS_COLORWRITEENABLE: 7 writes the
    // colour and keeps the target's alpha. Higher bits are cut off before the comparison, so they
    // cause no extra call.
    void ColourMask(uint32_t rgba) {
        if (Changed(raster.colourMask, rgba & 15u))
            glColorMask(rgba & 1, (rgba >> 1) & 1, (rgba >> 2) & 1, (rgba >> 3) & 1), ++counts.rasterStates;
    }
    void FrontFace(GLenum f) {
        if (Changed(raster.frontFace, f)) glFrontFace(f), ++counts.rasterStates;
    }
    void PolygonMode(GLenum mode) {
        if (Changed(raster.polygonMode, mode)) glPolygonMode(GL_FRONT_AND_BACK, mode), ++counts.rasterStates;
    }
    // The reference is kept as unsigned only to share an array with the function and the mask; the
    // cast does not change its bits.
    void StencilFunc(GLenum func, GLint ref, GLuint mask) {
        if (Changed(raster.stencilFunc, {func, static_cast<GLuint>(ref), mask}))
            glStencilFunc(func, ref, mask), ++counts.rasterStates;
    }
    void StencilOp(GLenum fail, GLenum zFail, GLenum pass) {
        if (Changed(raster.stencilOp, {fail, zFail, pass}))
            glStencilOp(fail, zFail, pass), ++counts.rasterStates;
    }
    void StencilMask(GLuint mask) {
        if (Changed(raster.stencilMask, mask)) glStencilMask(mask), ++counts.rasterStates;
    }
    // Expects GL coordinates, where y counts rows from the start of the framebuffer's storage. The
    // callers convert from Direct3D's top-down y, as they know the target's height.
    void Viewport(GLint x, GLint y, GLint w, GLint h) {
        if (Changed(raster.viewport, {x, y, w, h})) glViewport(x, y, w, h), ++counts.rasterStates;
    }
    void Scissor(GLint x, GLint y, GLint w, GLint h) {
        if (Changed(raster.scissor, {x, y, w, h})) glScissor(x, y, w, h), ++counts.rasterStates;
    }
    // Clear values are shadowed like the raster states but left out of the call counts.
    void ClearColour(const float (&c)[4]) {
        if (Changed(raster.clearColour, {c[0], c[1], c[2], c[3]})) glClearColor(c[0], c[1], c[2], c[3]);
    }
    void ClearDepth(float z) {
        if (Changed(raster.clearDepth, z)) glClearDepth(z);
    }
    void ClearStencil(GLint s) {
        if (Changed(raster.clearStencil, s)) glClearStencil(s);
    }

    // Forgets what refers to GL objects just deleted: a deleted object's bindings revert to zero, and
    // its name may come back for another object.
    void ForgetDeleted(const D3D9GLGarbage& garbage);
    template <class Texture>
    void UploadTexture(GLuint unit, Texture& texture, GLenum target, uint32_t& glName, uint64_t& glVersion,
                       std::mutex& lock, const int& lockCount);

    // The fixed program's uniforms as last uploaded: most draws change few of them, and an unchanged
    // value then costs no GL call.
    struct FixedUniforms {
        // Points at the locations array of the FixedProgram this object sits in. Copying a linked
        // FixedProgram would leave the copy pointing into the original, so linked programs are
        // used by reference.
        const GLint* locations = nullptr;
        // Indexed by the Uniform enum, whose 51 entries fit into the 64 here and in
        // FixedProgram::locations.
        std::array<std::vector<uint8_t>, 64> uploaded;
        // Compares raw bytes, so a NaN equals itself and does not go up again at each draw, while
        // 0.0 and -0.0 count as different. The stored vector starts empty, which makes the first
        // value a change.
        bool Changed(int index, const void* data, size_t bytes) {
            std::vector<uint8_t>& last = uploaded[static_cast<size_t>(index)];
            const auto* bytesIn = static_cast<const uint8_t*>(data);
            if (last.size() == bytes && std::memcmp(last.data(), bytesIn, bytes) == 0) return false;
            last.assign(bytesIn, bytesIn + bytes);
            return true;
        }
        // glUniform calls act on the program in use while this cache belongs to one program, so
        // UseProgram with that program has to come before any of these setters. A location of -1,
        // for a uniform that was optimised away or is a constant in a specialised program, is
        // ignored by GL.
        void Matrix(int index, const float* v) {
            if (Changed(index, v, 16 * sizeof(float))) glUniformMatrix4fv(locations[index], 1, GL_FALSE, v);
        }
        void Int(int index, GLint v) {
            if (Changed(index, &v, sizeof v)) glUniform1i(locations[index], v);
        }
        void Float(int index, float v) {
            if (Changed(index, &v, sizeof v)) glUniform1f(locations[index], v);
        }
        // count is a number of vectors, so six planes are compared and sent as one block of 96
        // bytes; a change in one of them sends all six.
        void Vec4(int index, GLsizei count, const float* v) {
            if (Changed(index, v, 4 * sizeof(float) * static_cast<size_t>(count)))
                glUniform4fv(locations[index], count, v);
        }
        void Vec3(int index, GLsizei count, const float* v) {
            if (Changed(index, v, 3 * sizeof(float) * static_cast<size_t>(count)))
                glUniform3fv(locations[index], count, v);
        }
        void Ints(int index, GLsizei count, const GLint* v) {
            if (Changed(index, v, sizeof(GLint) * static_cast<size_t>(count)))
                glUniform1iv(locations[index], count, v);
        }
    };
    // A linked fixed-function program with its uniform locations and the values last uploaded to it.
    struct FixedProgram {
        GLuint name = 0;
        GLint locations[64] = {};
        FixedUniforms uniforms;
    };
    // The general program (every state as a uniform) and one program per fragment state seen.
    FixedProgram general;
    // A map keeps its entries in place while others are added. The references returned by FixedFor
    // and the pointers in uniforms.locations depend on that.
    std::map<FixedFragmentState, FixedProgram> specialised;
    // Compiled once in Init and shared by the general and the specialised programs, which differ
    // only in their fragment stage.
    GLuint fixedVertexShader = 0;
    // Once this many states are stored FixedFor compiles no more and hands out the general
    // program, which bounds the memory and the compile time that changing states can cost.
    static constexpr size_t kMostSpecialised = 256;
    bool LinkFixed(FixedProgram& out, const FixedFragmentState& state, bool general, std::string* error);
    FixedProgram& FixedFor(const FixedFragmentState& state);
    // Vertex arrays enabled in vao, attribute values and clip planes as last set: a draw makes only the
    // calls that change them (each call is recorded for the driver's thread).
    uint32_t attribArrays = 0;
    std::array<std::array<float, 4>, kD3D9AttrCount> attribValues{};
    uint32_t attribValuesKnown = 0;
    uint32_t clipPlanes = 0;
    bool clipPlanesKnown = false;
    GLuint currentProgram = kUnknown;
    void UseProgram(GLuint name) {
        if (name == currentProgram) return;
        glUseProgram(name);
        currentProgram = name;
        ++counts.programs;
    }
    void EnableArrays(uint32_t mask) {
        // The XOR leaves a bit for each array that differs: going from mask 3 to mask 5 gives 6,
        // so array 1 is disabled and array 2 enabled, and array 0 is not touched. The loop ends
        // once no changed bit is left above i.
        for (uint32_t changed = mask ^ attribArrays, i = 0; changed; changed >>= 1, ++i) {
            if (!(changed & 1u)) continue;
            if ((mask >> i) & 1u)
                glEnableVertexAttribArray(i);
            else
                glDisableVertexAttribArray(i);
        }
        attribArrays = mask;
    }
    // Sets the constant that a shader input reads while its array is disabled. Such constants
    // belong to the context and not to the vertex array object, so they survive a switch of vertex
    // arrays.
    void AttribValue(GLuint i, float x, float y, float z, float w) {
        const std::array<float, 4> value{x, y, z, w};
        if ((attribValuesKnown >> i) & 1u && attribValues[i] == value) return;
        glVertexAttrib4f(i, x, y, z, w);
        attribValues[i] = value;
        attribValuesKnown |= 1u << i;
    }
    void EnableClipPlanes(uint32_t bits) {
        // On the first call GL's state counts as unknown and each plane is switched explicitly;
        // later calls touch only the planes whose bit differs.
        for (uint32_t i = 0; i < D3D9_MAX_CLIP_PLANES; ++i) {
            const uint32_t bit = 1u << i;
            if (clipPlanesKnown && (clipPlanes & bit) == (bits & bit)) continue;
            if (bits & bit)
                glEnable(GL_CLIP_DISTANCE0 + i);
            else
                glDisable(GL_CLIP_DISTANCE0 + i);
        }
        clipPlanes = bits;
        clipPlanesKnown = true;
    }
};

// Matches become kUnknown and not 0, so the next bind goes out whatever GL fell back to. Only the
// shadows change here, so the caller has to make the glDelete calls itself.
void D3D9GLRenderer::Impl::ForgetDeleted(const D3D9GLGarbage& garbage) {
    auto in = [](const std::vector<uint32_t>& names, GLuint name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (!garbage.textures.empty())
        for (Unit& unit : units)
            for (GLuint* bound : {&unit.texture2D, &unit.cube, &unit.volume})
                if (in(garbage.textures, *bound)) *bound = kUnknown;
    // The whole entry goes: a new framebuffer that gets this name has nothing attached, and an
    // entry left behind would make BindTarget skip the attach.
    for (GLuint name : garbage.framebuffers) {
        attached.erase(name);
        if (boundFramebuffer == name) boundFramebuffer = kUnknown;
    }
    // The framebuffer lives on but something attached to it is gone. If the name came back for a
    // new texture or renderbuffer, the comparison in BindTarget or AttachDepth would match and
    // leave the new object unattached.
    for (auto& [framebuffer, a] : attached) {
        if (in(garbage.textures, a.colour)) a.colour = kUnknown;
        if (in(garbage.renderbuffers, a.depth)) a.depth = kUnknown;
    }
    for (GLuint* bound : {&arrayBuffer, &elementBuffer, &copyReadBuffer})
        if (in(garbage.buffers, *bound)) *bound = kUnknown;
    // A new buffer with the same name would compare equal to the recorded pointer, although GL has
    // no pointer into it yet.
    for (GLuint i = 0; i < kD3D9AttrCount; ++i)
        if (in(garbage.buffers, pointers[i].buffer)) pointersKnown &= ~(1u << i);
    if (in(garbage.programs, currentProgram)) currentProgram = kUnknown;
}

namespace {

// The planes the shaders clip by: a disabled plane becomes (0, 0, 0, 1), which keeps every vertex
// in front of the eye, as some GL drivers clip by distances whose planes are disabled.
std::array<std::array<float, 4>, D3D9_MAX_CLIP_PLANES> D3D9GLClipPlanes(const D3D9FixedState& state) {
    std::array<std::array<float, 4>, D3D9_MAX_CLIP_PLANES> planes{};
    // Bit i switches plane i: with bits of 5, planes 0 and 2 keep the device's values and the
    // others get the neutral plane.
    const DWORD bits = state.renderStates[D3DRS_CLIPPLANEENABLE];
    for (uint32_t i = 0; i < D3D9_MAX_CLIP_PLANES; ++i)
        planes[i] = (bits >> i) & 1u ? state.clipPlanes[i] : std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f};
    return planes;
}

}  // namespace

namespace {
// Indexes kUniformNames, FixedProgram::locations and the upload cache alike. The order has to
// match the name table entry for entry, or a value would go to another uniform. U_Count gives the
// table its size and must not pass 64, the length of the other two arrays.
enum Uniform {
    U_World,
    U_View,
    U_Proj,
    U_PreTransformed,
    U_Viewport,
    U_FlipY,
    U_HasNormal,
    U_HasDiffuse,
    U_HasSpecular,
    U_Lighting,
    U_ColorVertex,
    U_SpecularEnable,
    U_DiffuseSrc,
    U_AmbientSrc,
    U_SpecularSrc,
    U_EmissiveSrc,
    U_MatDiffuse,
    U_MatAmbient,
    U_MatSpecular,
    U_MatEmissive,
    U_MatPower,
    U_Ambient,
    U_LightType,
    U_LightPos,
    U_LightDir,
    U_LightDiffuse,
    U_LightSpecular,
    U_LightAmbient,
    U_LightAtten,
    U_LightSpot,
    U_RangeFog,
    U_HasTex,
    U_ColorOp,
    U_ColorArg1,
    U_ColorArg2,
    U_AlphaOp,
    U_AlphaArg1,
    U_AlphaArg2,
    U_CoordIndex,
    U_TFactor,
    U_FogOn,
    U_FogMode,
    U_FogFromSpecular,
    U_FogStart,
    U_FogEnd,
    U_FogDensity,
    U_FogColour,
    U_AlphaTest,
    U_AlphaFunc,
    U_AlphaRef,
    U_ClipPlane,
    U_Count
};
// The size comes from the enum, so an enum entry added without a name would leave a null pointer
// at the end, and LinkFixed passes each entry to glGetUniformLocation.
const char* kUniformNames[U_Count] = {"uWorld",           "uView",         "uProj",
                                      "uPreTransformed",  "uViewport",     "uFlipY",
                                      "uHasNormal",       "uHasDiffuse",   "uHasSpecular",
                                      "uLighting",        "uColorVertex",  "uSpecularEnable",
                                      "uDiffuseSrc",      "uAmbientSrc",   "uSpecularSrc",
                                      "uEmissiveSrc",     "uMatDiffuse",   "uMatAmbient",
                                      "uMatSpecular",     "uMatEmissive",  "uMatPower",
                                      "uAmbient",         "uLightType",    "uLightPos",
                                      "uLightDir",        "uLightDiffuse", "uLightSpecular",
                                      "uLightAmbient",    "uLightAtten",   "uLightSpot",
                                      "uRangeFog",        "uHasTex",       "uColorOp",
                                      "uColorArg1",       "uColorArg2",    "uAlphaOp",
                                      "uAlphaArg1",       "uAlphaArg2",    "uCoordIndex",
                                      "uTFactor",         "uFogOn",        "uFogMode",
                                      "uFogFromSpecular", "uFogStart",     "uFogEnd",
                                      "uFogDensity",      "uFogColour",    "uAlphaTest",
                                      "uAlphaFunc",       "uAlphaRef",     "uClipPlane"};
}  // namespace

// Builds a fixed program around the shared vertex shader. The output is written only after a
// successful link, so a failure leaves it as it was. Success leaves the new program in use, and a
// caller that wants another one has to call UseProgram again.
bool D3D9GLRenderer::Impl::LinkFixed(FixedProgram& out, const FixedFragmentState& state, bool general,
                                     std::string* error) {
    const std::string source = state.Declarations(general) + kFragmentShader;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, source.c_str(), error);
    if (!fs) return false;
    const GLuint name = Link(fixedVertexShader, fs, "program: ", error);
    glDeleteShader(fs);
    if (!name) return false;
    out.name = name;
    for (int i = 0; i < U_Count; ++i) out.locations[i] = glGetUniformLocation(name, kUniformNames[i]);
    out.uniforms.locations = out.locations;
    UseProgram(name);
    // A sampler uniform holds a unit number and belongs to the program, so setting it once is
    // enough. Units 0 to 3 are the ones ApplyFixedState binds stages 0 to 3 on.
    const char* samplers[4] = {"uTex0", "uTex1", "uTex2", "uTex3"};
    for (int i = 0; i < 4; ++i) glUniform1i(glGetUniformLocation(name, samplers[i]), i);
    return true;
}

// Finds or builds the program for a normalised state. A state that was not normalised would draw
// the same but fill the map with equal programs. The result can be the general program, and then
// the caller has to send the stage states as uniforms.
D3D9GLRenderer::Impl::FixedProgram& D3D9GLRenderer::Impl::FixedFor(const FixedFragmentState& state) {
    if (auto found = specialised.find(state); found != specialised.end())
        return found->second.name ? found->second : general;
    // A state that fails to compile keeps an empty entry and draws with the general program.
    if (specialised.size() >= kMostSpecialised) return general;
    // The entry is made before linking so that LinkFixed works in the map's own node;
    // uniforms.locations would otherwise point into a temporary.
    FixedProgram& made = specialised[state];
    std::string error;
    if (!LinkFixed(made, state, false, &error)) {
        std::fprintf(stderr, "[zerav] fixed-function program for this stage state failed: %s\n",
                     error.c_str());
        made = FixedProgram();
        return general;
    }
    return made;
}

std::unique_ptr<D3D9GLRenderer> D3D9GLRenderer::Create(SDL_Window* window,
                                                       const D3DPRESENT_PARAMETERS& params,
                                                       std::string* error) {
    std::unique_ptr<D3D9GLRenderer> r(new D3D9GLRenderer());
    r->m = std::make_unique<Impl>();
    // When Init fails the renderer is dropped, and its destructor releases whichever context was
    // made by then. m->program is still 0 in that case, so no GL objects are deleted by name; they
    // go with the context.
    if (!r->Init(window, params, error)) return nullptr;
    return r;
}

// A null window selects the offscreen context. After a false return, error (if given) holds the
// reason and the object is only good for being destroyed.
bool D3D9GLRenderer::Init(SDL_Window* window, const D3DPRESENT_PARAMETERS& params, std::string* error) {
    m->window = window;
    if (window) {
        // SDL reads these attributes while creating the context, so setting them after
        // SDL_GL_CreateContext would have no effect on it.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m->sdlContext = SDL_GL_CreateContext(window);
        if (!m->sdlContext) {
            if (error) *error = std::string("GL context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window, m->sdlContext);
        // Only the immediate interval turns vertical sync off; any other value waits for one
        // refresh per swap.
        SDL_GL_SetSwapInterval(params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    } else {
        // Offscreen: a surfaceless EGL context; everything draws into our own framebuffer anyway. Mesa's
        // threaded dispatch (read when the display is initialised; a user's own setting wins) leaves this
        // thread only recording GL commands, as for a window.
        setenv("mesa_glthread", "true", 0);
        // The entry point belongs to an extension and is looked up at run time. Where it is
        // missing or gives no display, the default display is tried instead.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            m->eglDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m->eglDisplay == EGL_NO_DISPLAY) m->eglDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (m->eglDisplay == EGL_NO_DISPLAY || !eglInitialize(m->eglDisplay, nullptr, nullptr)) {
            if (error) *error = "EGL: no display";
            // Keeps the destructor from terminating a display that was not initialised.
            m->eglDisplay = EGL_NO_DISPLAY;
            return false;
        }
        // eglCreateContext creates a context for the API bound to this thread, and EGL starts out
        // with OpenGL ES.
        eglBindAPI(EGL_OPENGL_API);
        const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        // Without a matching config the null handle is still passed on, which EGL accepts where
        // contexts without a config are supported. No EGL surface is ever made here, so the
        // config's pixel format does not matter.
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(m->eglDisplay, configAttribs, &config, 1, &count) || count == 0)
            config = nullptr;
        const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                         3,
                                         EGL_CONTEXT_MINOR_VERSION,
                                         3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};
        m->eglContext = eglCreateContext(m->eglDisplay, config, EGL_NO_CONTEXT, contextAttribs);
        if (m->eglContext == EGL_NO_CONTEXT ||
            !eglMakeCurrent(m->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, m->eglContext)) {
            if (error) *error = "EGL: no GL 3.3 core context";
            return false;
        }
    }
#ifdef M_TRIM_THRESHOLD
    // A software rasterizer allocates its frame's binned triangles (tens of megabytes) and frees them
    // every frame; past the allocator's default trim point that memory went back to the system and was
    // faulted in again on the next frame, which cost more than the drawing. Keep up to 64 MB of it.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    // glGetString may return null, and building a std::string from null is undefined, hence the
    // tests that put an empty text in its place.
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m->vendor = vendor ? vendor : "";
    m->renderer = renderer ? renderer : "";
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m->maxTexture);
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &m->maxVolume);

    m->fixedVertexShader = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    // The general program has to link, as it is what FixedFor falls back to. The state passed
    // along does not matter, since the general declarations print only names.
    if (!m->fixedVertexShader || !m->LinkFixed(m->general, FixedFragmentState(), true, error)) return false;
    m->program = m->general.name;
    m->UseProgram(m->program);

    glGenVertexArrays(1, &m->vao);
    // A core context draws only with a vertex array object bound, and element buffer bindings are
    // stored in it as well.
    m->BindVertexArray(m->vao);
    glGenBuffers(1, &m->streamVertices);
    glGenBuffers(1, &m->streamIndices);
    m->ring.Create();
    // Back faces are the side that is culled from here on; ApplyRasterState chooses which winding
    // counts as the front and does not change this setting.
    glCullFace(GL_BACK);
    const char* report = std::getenv("ZERAV_FRAME_REPORT");
    m->reportCalls = report && *report;
    m->reportSince = static_cast<double>(SDL_GetTicks64()) / 1000.0;
    // Width and height are replaced one by one when they are 0, so a back buffer without a size
    // becomes 1024 by 768.
    Resize(params.BackBufferWidth ? params.BackBufferWidth : 1024,
           params.BackBufferHeight ? params.BackBufferHeight : 768);
    return true;
}

// GL objects go first, while their context still exists, then the context and last the display.
// Names that were never generated are 0, which the glDelete calls ignore, so the ramp's objects
// need no test of their own.
D3D9GLRenderer::~D3D9GLRenderer() {
    if (!m) return;
    if (m->program) {
        // This is also general's program, so only the specialised ones are left for the loop.
        glDeleteProgram(m->program);
        for (auto& [state, program] : m->specialised)
            if (program.name) glDeleteProgram(program.name);
        glDeleteShader(m->fixedVertexShader);
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->streamVertices);
        glDeleteBuffers(1, &m->streamIndices);
        m->ring.Destroy();
        glDeleteFramebuffers(1, &m->backFbo);
        for (const auto& [key, sampler] : m->samplers) glDeleteSamplers(1, &sampler);
        glDeleteRenderbuffers(1, &m->backColour);
        glDeleteRenderbuffers(1, &m->backDepth);
        if (m->rampProgram) glDeleteProgram(m->rampProgram);
        glDeleteVertexArrays(1, &m->rampVao);
        glDeleteTextures(1, &m->rampTexture);
        glDeleteTextures(1, &m->rampScene);
        glDeleteFramebuffers(1, &m->rampSceneFbo);
    }
    if (m->sdlContext) SDL_GL_DeleteContext(m->sdlContext);
    if (m->eglDisplay != EGL_NO_DISPLAY) {
        // Releases the context from the thread first, since destroying a context that is current
        // only marks it for later.
        eglMakeCurrent(m->eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m->eglContext != EGL_NO_CONTEXT) eglDestroyContext(m->eglDisplay, m->eglContext);
        eglTerminate(m->eglDisplay);
        eglReleaseThread();
    }
}

// Several figures repeat limits of the code here and have to change with it: four stages and
// textures as in the fragment shader, and one stream because BindDeclaration skips elements of the
// others.
void D3D9GLRenderer::FillCaps(D3DCAPS9& caps, D3DADAPTER_IDENTIFIER9& adapter, UINT& textureMemory) const {
    caps = D3DCAPS9{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.Caps2 = D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_DYNAMICTEXTURES;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    // Fog is computed per pixel from the eye distance, so range and W fog come for free.
    caps.RasterCaps = D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGRANGE |
                      D3DPRASTERCAPS_WFOG | D3DPRASTERCAPS_ZFOG;
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED |
                       D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPMAP;
    // The driver's limit, held to 8192: one that reports 16384 is announced as 8192, one that
    // reports 4096 as 4096.
    caps.MaxTextureWidth = caps.MaxTextureHeight = static_cast<DWORD>(std::min(m->maxTexture, 8192));
    caps.MaxVolumeExtent = static_cast<DWORD>(std::min(m->maxVolume, 1024));
    caps.MaxTextureBlendStages = 4;
    caps.MaxSimultaneousTextures = 4;
    caps.MaxActiveLights = D3D9_MAX_LIGHTS;
    caps.MaxPrimitiveCount = 0xFFFFFF;
    caps.MaxVertexIndex = 0xFFFFFF;
    caps.MaxStreams = 1;
    caps.VertexShaderVersion = D3DVS_VERSION(2, 0);
    caps.MaxVertexShaderConst = 256;
    caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
    adapter = D3DADAPTER_IDENTIFIER9{};
    // snprintf cuts a long text to the fixed field and still terminates it.
    std::snprintf(adapter.Description, sizeof(adapter.Description), "%s %s", m->vendor.c_str(),
                  m->renderer.c_str());
    std::snprintf(adapter.Driver, sizeof(adapter.Driver), "OpenGL");
    // A constant, 536870912 bytes, since core GL offers no query for texture memory.
    textureMemory = 512u * 1024 * 1024;
}

bool D3D9GLRenderer::SupportsFormat(D3DFORMAT format) const {
    return D3D9FormatBytes(format) != 0;
}

// Gives the back buffer's renderbuffers new storage under their old names, so the old picture is
// gone. PresentThroughRamp notices the new size by comparing it with that of its scene texture. A
// repeated call with another size is fine, as the objects are generated only once.
void D3D9GLRenderer::Resize(UINT width, UINT height) {
    m->width = width;
    m->height = height;
    if (!m->backFbo) glGenFramebuffers(1, &m->backFbo);
    if (!m->backColour) glGenRenderbuffers(1, &m->backColour);
    if (!m->backDepth) glGenRenderbuffers(1, &m->backDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m->backColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    glBindRenderbuffer(GL_RENDERBUFFER, m->backDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    m->BindFramebuffer(m->backFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m->backColour);
    ++m->counts.attachments;
    // Makes the AttachDepth below issue its call even though the renderbuffer's name is the one
    // attached before.
    m->attached[m->backFbo].depth = Impl::kUnknown;
    m->AttachDepth(m->backFbo, m->backDepth);
}

// Binds the framebuffer for the device's target and depth surface and sets m->flipped for the
// caller. A target that is null, is the back buffer or has no texture goes to backFbo; any other
// uses its texture's own framebuffer. With an unchanged target the shadows filter out the GL
// calls, so it can run for each draw.
void D3D9GLRenderer::BindTarget(IDirect3DDevice9& device) {
    IDirect3DSurface9* target = device.m_RenderTarget;
    IDirect3DSurface9* depth = device.m_DepthStencil;
    // 0 detaches the depth buffer, which is what a device without a depth surface needs.
    GLuint depthName = 0;
    if (depth) {
        if (depth->m_BackBuffer) {
            depthName = m->backDepth;
        } else {
            // Storage is made at first use, in the surface's own size. The renderbuffer binding is
            // not shadowed, so each place that needs it binds for itself.
            if (!depth->m_GLRenderbuffer) {
                glGenRenderbuffers(1, &depth->m_GLRenderbuffer);
                glBindRenderbuffer(GL_RENDERBUFFER, depth->m_GLRenderbuffer);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8,
                                      static_cast<GLsizei>(depth->m_Own.width),
                                      static_cast<GLsizei>(depth->m_Own.height));
            }
            depthName = depth->m_GLRenderbuffer;
        }
    }
    if (!target || target->m_BackBuffer || !target->m_Texture) {
        m->BindFramebuffer(m->backFbo);
        m->AttachDepth(m->backFbo, depthName);
        m->flipped = false;
        return;
    }
    // Each render target has a framebuffer of its own: switching targets then attaches nothing.
    IDirect3DTexture9* texture = target->m_Texture;
    // The storage has to exist before the texture is attached, or the framebuffer would be
    // incomplete.
    if (!texture->m_GLName) MakeTargetTexture(*texture);
    if (!texture->m_GLFramebuffer) glGenFramebuffers(1, &texture->m_GLFramebuffer);
    const GLuint framebuffer = texture->m_GLFramebuffer;
    m->BindFramebuffer(framebuffer);
    // The reference stays valid over the AttachDepth call below, which looks into the same map,
    // because unordered_map does not move its elements.
    Impl::Attached& a = m->attached[framebuffer];
    const GLint level = static_cast<GLint>(target->m_Level);
    // The level is part of the test because the surfaces of one texture share its framebuffer:
    // drawing into level 1 after level 0 has to attach again.
    if (a.colour != texture->m_GLName || a.level != level) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->m_GLName, level);
        a.colour = texture->m_GLName;
        a.level = level;
        ++m->counts.attachments;
    }
    m->AttachDepth(framebuffer, depthName);
    m->flipped = true;
}

// A render target's GL texture is made with its storage, whether it is first drawn into or sampled.
void D3D9GLRenderer::MakeTargetTexture(IDirect3DTexture9& texture) {
    const D3D9Image& level = texture.Level(0);
    if (!texture.m_GLName) glGenTextures(1, &texture.m_GLName);
    // Binds on whichever unit is active. The shadow records it, so a later BindTextureOn still
    // knows what that unit holds.
    m->BindTextureHere(GL_TEXTURE_2D, texture.m_GLName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(level.width),
                 static_cast<GLsizei>(level.height), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    // Only level 0 gets storage here. With GL's default maximum level of 1000, a mipmapping filter
    // would find the texture incomplete.
    m->TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The version is taken as current without an upload: the contents come from drawing, not from
    // the CPU images.
    texture.m_GLVersion = texture.Version();
}

// Clears the viewport's rectangle only, by way of the scissor, since glClear ignores the viewport.
// It does obey the write masks, so the mask of each part is opened first. As the changes go
// through the shadowed setters, ApplyRasterState sees them at the next draw and puts the device's
// own values back.
void D3D9GLRenderer::Clear(IDirect3DDevice9& device, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    BindTarget(device);
    const D3DVIEWPORT9& vp = device.m_State.viewport;
    D3DSURFACE_DESC desc;
    device.m_RenderTarget->GetDesc(&desc);
    // Direct3D's y counts from the top and the back framebuffer's rows from the bottom: with
    // height 768, Y 100 and Height 200 the rectangle starts at 768 - 300 = 468. A texture target
    // is drawn top down, so Y serves as it is.
    GLint y = m->flipped ? static_cast<GLint>(vp.Y)
                         : static_cast<GLint>(desc.Height) - static_cast<GLint>(vp.Y + vp.Height);
    m->Enable(Impl::kScissorTest, true);
    m->Scissor(static_cast<GLint>(vp.X), y, static_cast<GLsizei>(vp.Width), static_cast<GLsizei>(vp.Height));
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ColourToFloats(color, c);
        m->ColourMask(15);
        m->ClearColour(c);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        m->DepthMask(true);
        m->ClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        // The stencil part of GL_DEPTH24_STENCIL8 has eight bits, so 0xFF opens the whole of it.
        m->StencilMask(0xFF);
        m->ClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
}

namespace {

// Under Mesa's threaded dispatch an upload that fits in one recorded command is copied into the command
// stream; a larger one makes this thread wait for the driver's thread and then run its queued draws
// itself (their vertex work included). So bytes go up in pieces that each fit.
void UploadBytes(GLenum target, size_t offset, size_t size, const uint8_t* data) {
    // 10000 bytes go up as 4096, 4096 and 1808. The data pointer is the start of the whole array
    // and not of the changed part, because offset is added to the source as well as to the
    // destination.
    constexpr size_t kPiece = 4096;
    for (size_t done = 0; done < size; done += kPiece)
        glBufferSubData(target, static_cast<GLintptr>(offset + done),
                        static_cast<GLsizeiptr>(std::min(kPiece, size - done)), data + offset + done);
}

}  // namespace

// The returned offset counts only together with the buffer written to *bound, which is the ring or
// the named buffer depending on the route taken. That buffer is also the one bound to target on
// return.
size_t D3D9GLRenderer::Impl::StreamBytes(GLenum target, GLuint name, size_t size, const void* data,
                                         size_t align, GLuint* bound) {
    if (const size_t at = ring.Put(data, size, align); at != D3D9GLUploadRing::kNone) {
        BindBuffer(target, ring.Name());
        *bound = ring.Name();
        return at;
    }
    BindBuffer(target, name);
    // The null upload gives the name a new store while draws already queued keep reading the old
    // one. The store belongs to this draw alone, so offset 0 meets any alignment.
    glBufferData(target, static_cast<GLsizeiptr>(size), nullptr, GL_STREAM_DRAW);
    if (size) UploadBytes(target, 0, size, static_cast<const uint8_t*>(data));
    *bound = name;
    return 0;
}

// Brings the GL copy of a vertex or index buffer up to date with m_Data. The buffer's lock is held
// throughout, so code that takes the same lock cannot change the range or the bytes meanwhile. A
// buffer with nothing to send returns before it is bound, so callers must not count on target
// being bound afterwards.
void D3D9GLRenderer::UploadBuffer(D3D9Buffer& buffer, GLenum target) {
    std::lock_guard lock(buffer.m_Lock);
    if (!buffer.m_GLName) {
        glGenBuffers(1, &buffer.m_GLName);
        // A new name has no store yet. The orphan flag makes the code below allocate one, and the
        // dirty range covers the whole array so that nothing is left unsent.
        buffer.m_Orphan = true;
        buffer.m_DirtyBegin = 0;
        buffer.m_DirtyEnd = buffer.m_Data.size();
    }
    // An open lock is filled on another thread: its bytes go up with the first draw after the unlock.
    const bool dirty = buffer.m_LockCount == 0 && buffer.m_DirtyBegin < buffer.m_DirtyEnd;
    // An orphan request goes ahead even while a lock is open: the store is replaced now, and the
    // bytes follow with the first draw that finds the lock closed.
    if (!buffer.m_Orphan && !dirty) return;
    m->BindBuffer(target, buffer.m_GLName);
    GLenum usage = (buffer.m_Usage & D3DUSAGE_DYNAMIC) ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    if (buffer.m_Orphan) {
        glBufferData(target, static_cast<GLsizeiptr>(buffer.m_Data.size()), nullptr, usage);
        buffer.m_Orphan = false;
    }
    if (dirty) {
        const size_t size = buffer.m_DirtyEnd - buffer.m_DirtyBegin;
        if (const size_t at = m->ring.Put(buffer.m_Data.data() + buffer.m_DirtyBegin, size);
            at != D3D9GLUploadRing::kNone) {
            // The copy is a GL command queued in order with the draws, so draws issued earlier
            // still read the old bytes. The ring refuses ranges above 2 MB, and those go up in
            // pieces by UploadBytes.
            m->BindBuffer(GL_COPY_READ_BUFFER, m->ring.Name());
            glCopyBufferSubData(GL_COPY_READ_BUFFER, target, static_cast<GLintptr>(at),
                                static_cast<GLintptr>(buffer.m_DirtyBegin), static_cast<GLsizeiptr>(size));
        } else {
            UploadBytes(target, buffer.m_DirtyBegin, size, buffer.m_Data.data());
        }
        // Begin equal to end is the empty range. It is reset only after an upload, so a range
        // found under an open lock is kept for later.
        buffer.m_DirtyBegin = buffer.m_DirtyEnd = 0;
    }
}

// Binds a 2D texture with a sampler object and tells whether there is something to sample. Null,
// cube and volume textures fail the cast and leave texture 0 on the unit; the fixed shader then
// takes white for that stage. Changed images are uploaded here, so the cost of a change falls on
// the first draw that uses it.
bool D3D9GLRenderer::BindTexture(int unit, IDirect3DBaseTexture9* base,
                                 const std::array<DWORD, D3D9_SAMPLERSTATE_COUNT>& s) {
    auto* texture = dynamic_cast<IDirect3DTexture9*>(base);
    const GLuint u = static_cast<GLuint>(unit);
    if (!texture) {
        m->BindTextureOn(u, GL_TEXTURE_2D, 0);
        return false;
    }
    if (texture->IsRenderTarget() && !texture->m_GLName) MakeTargetTexture(*texture);
    if (!texture->m_GLName) glGenTextures(1, &texture->m_GLName);
    m->BindTextureOn(u, GL_TEXTURE_2D, texture->m_GLName);
    // A first comparison without the lock, so unchanged textures do not take it. Render targets
    // stay out: uploading their CPU images would overwrite what was drawn into them.
    if (texture->m_GLVersion != texture->Version() && !texture->IsRenderTarget()) {
        std::lock_guard lock(texture->m_Lock);
        // Read under the lock with the images; a texture being filled keeps what GL holds until unlocked.
        const uint64_t version = texture->Version();
        if (texture->m_LockCount == 0) {
            // BindTextureOn may have found the texture in place and left another unit active, and
            // the calls below act on the active one.
            m->ActiveUnit(u);
            std::vector<uint32_t> argb;
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // Compared over all the levels against the first texel of level 0, because a mipmapped
            // sample can blend two levels. One differing texel in a small level is enough to clear
            // it.
            bool oneColour = true;
            uint32_t first = 0;
            for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
                const D3D9Image& image = texture->Level(level);
                const size_t pixels = static_cast<size_t>(image.width) * image.height;
                // A8R8G8B8 rows without padding are GL's BGRA bytes already: no copy to convert them (a
                // font page changes with every new glyph and goes up whole).
                const uint32_t* data = nullptr;
                // The size test is needed because GL reads width * height * 4 bytes from the
                // pointer whatever the vector holds. An image that fails a test goes through the
                // decoder, which is handed the whole image.
                if (texture->GetFormat() == D3DFMT_A8R8G8B8 && image.pitch == image.width * 4 &&
                    image.bytes.size() >= pixels * sizeof(uint32_t)) {
                    data = reinterpret_cast<const uint32_t*>(image.bytes.data());
                } else {
                    // When decoding fails the level is filled with zeros, transparent black, so
                    // the levels stay complete and the rest of the texture can be drawn.
                    if (!D3D9DecodeToArgb(texture->GetFormat(), image, argb)) argb.assign(pixels, 0);
                    data = argb.data();
                }
                if (level == 0 && pixels > 0) first = data[0];
                oneColour =
                    oneColour && std::all_of(data, data + pixels, [&](uint32_t c) { return c == first; });
                // From the ring as a pixel buffer the upload is recorded, not waited for.
                const size_t at = m->ring.Put(data, pixels * sizeof(uint32_t));
                // With an unpack buffer bound, glTexImage2D takes its last argument as an offset
                // into that buffer and not as an address.
                if (at != D3D9GLUploadRing::kNone) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, m->ring.Name());
                glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8,
                             static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                             GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                             at != D3D9GLUploadRing::kNone ? reinterpret_cast<const void*>(at) : data);
                // Left bound, it would make GL read the client pointers of other uploads, such as
                // those of cube and volume textures, as offsets.
                if (at != D3D9GLUploadRing::kNone) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
            }
            // A texture may have fewer levels than a chain down to 1x1. GL would call it
            // incomplete under a mipmap filter if the last level were not named.
            m->TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                            static_cast<GLint>(texture->GetLevelCount()) - 1);
            // The version read under the lock together with the images, so a change made after the
            // lock is released compares as different and goes up with a later draw.
            texture->m_GLVersion = version;
            texture->m_GLOneColour = oneColour;
        }
    }
    const GLint levels = static_cast<GLint>(texture->GetLevelCount());
    // A LOD past the last level is held to it: with 4 levels, LOD 7 gives base level 3. The base
    // level is a texture parameter and not a sampler one, so it is remembered per texture and set
    // apart from the sampler key.
    const GLint baseLevel = std::min<GLint>(static_cast<GLint>(texture->GetLOD()), levels - 1);
    if (texture->m_GLBaseLevel != baseLevel) {
        m->ActiveUnit(u);
        m->TexParameter(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, baseLevel);
        texture->m_GLBaseLevel = baseLevel;
    }
    // Filters and addressing come from a sampler object, so a texture drawn with other sampler states
    // by different draws is not set up again each time.
    const bool linearMin = s[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
    // With a single level there is nothing to choose between, so the mip filter is ignored and
    // key.min stays a plain filter.
    const DWORD mip = levels > 1 ? s[D3DSAMP_MIPFILTER] : D3DTEXF_NONE;
    Impl::SamplerKey key;
    key.mag = s[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    key.min = linearMin ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT) key.min = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mip >= D3DTEXF_LINEAR) key.min = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    key.wrapS = AddressMode(s[D3DSAMP_ADDRESSU]);
    key.wrapT = AddressMode(s[D3DSAMP_ADDRESSV]);
    // The border colour joins the key only where it can be seen. Otherwise a state that merely
    // differs in an unused border colour would get a sampler object of its own.
    if (key.wrapS == GL_CLAMP_TO_BORDER || key.wrapT == GL_CLAMP_TO_BORDER)
        key.border = s[D3DSAMP_BORDERCOLOR];
    else if (texture->m_GLOneColour)
        // The nearest texel gives the very value a blend of equal texels gives, for a fraction of a
        // software rasteriser's work; only a border colour could differ from it.
        key.min = key.mag = GL_NEAREST;
    m->BindSampler(u, m->SamplerFor(key));
    return true;
}

// Sends the fixed pipeline's state in three steps: bind the stages' textures and collect the
// fragment state, pick the program for it, then fill that program's uniforms through its cache.
// The order is needed, because the textures decide hasTex, hasTex is part of the program's key,
// and uniforms go to the program in use.
void D3D9GLRenderer::ApplyFixedState(IDirect3DDevice9& device, DWORD fvf, bool renderTarget) {
    const D3D9FixedState& st = device.m_State;
    const auto& rs = st.renderStates;
    // XYZRHW vertices are in screen space already. They skip the matrices, lighting and the user
    // clip planes in the vertex shader, and ApplyRasterState turns culling off for them.
    bool pre = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    FixedFragmentState fragment;
    for (size_t i = 0; i < 4; ++i) {
        const auto& s = st.stages[i];
        fragment.hasTex[i] = BindTexture(static_cast<int>(i), device.m_Textures[i], st.samplers[i]);
        fragment.colorOp[i] = static_cast<GLint>(s[D3DTSS_COLOROP]);
        fragment.colorArg1[i] = static_cast<GLint>(s[D3DTSS_COLORARG1]);
        fragment.colorArg2[i] = static_cast<GLint>(s[D3DTSS_COLORARG2]);
        fragment.alphaOp[i] = static_cast<GLint>(s[D3DTSS_ALPHAOP]);
        fragment.alphaArg1[i] = static_cast<GLint>(s[D3DTSS_ALPHAARG1]);
        fragment.alphaArg2[i] = static_cast<GLint>(s[D3DTSS_ALPHAARG2]);
        // Keeps only the number of the coordinate set, as the shader has four of them; a value of
        // 5 reads set 1.
        fragment.coord[i] = static_cast<GLint>(s[D3DTSS_TEXCOORDINDEX] & 3);
    }
    // The table mode wins over the vertex mode. For vertices in screen space the vertex mode is
    // passed over, so with no table mode set the shader can take the fog factor from their
    // specular alpha.
    DWORD fogMode = rs[D3DRS_FOGTABLEMODE];
    if (fogMode == D3DFOG_NONE && !pre) fogMode = rs[D3DRS_FOGVERTEXMODE];
    fragment.specular = rs[D3DRS_SPECULARENABLE] != 0;
    fragment.fogOn = rs[D3DRS_FOGENABLE] != 0;
    fragment.fogMode = static_cast<GLint>(fogMode);
    fragment.fogFromSpecular = (fvf & D3DFVF_SPECULAR) != 0;
    fragment.alphaTest = rs[D3DRS_ALPHATESTENABLE] != 0;
    fragment.alphaFunc = static_cast<GLint>(rs[D3DRS_ALPHAFUNC]);
    // Copied before Normalise, as the general program is given the device's own values and sorts
    // out unused ones in its branches.
    const FixedFragmentState general = fragment;
    fragment.Normalise();
    // Compiles and links at the first draw with a new state, which also changes the program in
    // use. The UseProgram call therefore has to follow it.
    Impl::FixedProgram& program = m->FixedFor(fragment);
    m->UseProgram(program.name);
    Impl::FixedUniforms& cache = program.uniforms;
    // The general program reads the state from uniforms; a specialised one has it built in.
    if (&program == &m->general) {
        cache.Ints(U_HasTex, 4, general.hasTex.data());
        cache.Ints(U_ColorOp, 4, general.colorOp.data());
        cache.Ints(U_ColorArg1, 4, general.colorArg1.data());
        cache.Ints(U_ColorArg2, 4, general.colorArg2.data());
        cache.Ints(U_AlphaOp, 4, general.alphaOp.data());
        cache.Ints(U_AlphaArg1, 4, general.alphaArg1.data());
        cache.Ints(U_AlphaArg2, 4, general.alphaArg2.data());
        cache.Ints(U_CoordIndex, 4, general.coord.data());
        cache.Int(U_FogOn, general.fogOn);
        cache.Int(U_FogMode, general.fogMode);
        cache.Int(U_FogFromSpecular, general.fogFromSpecular);
        cache.Int(U_AlphaTest, general.alphaTest);
        cache.Int(U_AlphaFunc, general.alphaFunc);
    }
    // Direct3D stores matrices by rows for row vectors, GL by columns for column vectors. The two
    // differences cancel out, so the 16 floats go up as they lie, without transposing.
    cache.Matrix(U_World, &st.world.m[0][0]);
    cache.Matrix(U_View, &st.view.m[0][0]);
    cache.Matrix(U_Proj, &st.projection.m[0][0]);
    cache.Int(U_PreTransformed, pre);
    const D3DVIEWPORT9& vp = st.viewport;
    // Width and height are at least 1 because the vertex shader divides by them.
    const float viewport[4] = {static_cast<float>(vp.X), static_cast<float>(vp.Y),
                               static_cast<float>(std::max(1u, vp.Width)),
                               static_cast<float>(std::max(1u, vp.Height))};
    cache.Vec4(U_Viewport, 1, viewport);
    // Mirrors y when drawing into a texture, so that its first row is the top one, as it is in
    // uploaded textures.
    cache.Float(U_FlipY, renderTarget ? -1.0f : 1.0f);
    cache.Int(U_HasNormal, (fvf & D3DFVF_NORMAL) != 0);
    cache.Int(U_HasDiffuse, (fvf & D3DFVF_DIFFUSE) != 0);
    cache.Int(U_HasSpecular, (fvf & D3DFVF_SPECULAR) != 0);
    cache.Int(U_Lighting, rs[D3DRS_LIGHTING] != 0);
    cache.Int(U_ColorVertex, rs[D3DRS_COLORVERTEX] != 0);
    // Needed by specialised programs as well: the fragment stage has it as a constant, but the
    // vertex shader still reads the uniform to decide about highlights.
    cache.Int(U_SpecularEnable, rs[D3DRS_SPECULARENABLE] != 0);
    cache.Int(U_DiffuseSrc, static_cast<GLint>(rs[D3DRS_DIFFUSEMATERIALSOURCE]));
    cache.Int(U_AmbientSrc, static_cast<GLint>(rs[D3DRS_AMBIENTMATERIALSOURCE]));
    cache.Int(U_SpecularSrc, static_cast<GLint>(rs[D3DRS_SPECULARMATERIALSOURCE]));
    cache.Int(U_EmissiveSrc, static_cast<GLint>(rs[D3DRS_EMISSIVEMATERIALSOURCE]));
    const D3DMATERIAL9& mt = st.material;
    // The address of r stands for four floats, which relies on r, g, b and a lying next to each
    // other in the colour struct.
    cache.Vec4(U_MatDiffuse, 1, &mt.Diffuse.r);
    cache.Vec4(U_MatAmbient, 1, &mt.Ambient.r);
    cache.Vec4(U_MatSpecular, 1, &mt.Specular.r);
    cache.Vec4(U_MatEmissive, 1, &mt.Emissive.r);
    cache.Float(U_MatPower, mt.Power);
    float c[4];
    ColourToFloats(rs[D3DRS_AMBIENT], c);
    cache.Vec4(U_Ambient, 1, c);
    GLint types[D3D9_MAX_LIGHTS];
    float pos[D3D9_MAX_LIGHTS][3], dir[D3D9_MAX_LIGHTS][3], dif[D3D9_MAX_LIGHTS][4], spe[D3D9_MAX_LIGHTS][4],
        amb[D3D9_MAX_LIGHTS][4], att[D3D9_MAX_LIGHTS][4], spot[D3D9_MAX_LIGHTS][3];
    // The lights are regrouped from one struct per light into one packed array per property, the
    // layout glUniform*v takes. A light that is switched off gets type 0; its other values are
    // still sent, but the shader skips it.
    for (uint32_t i = 0; i < D3D9_MAX_LIGHTS; ++i) {
        const D3DLIGHT9& l = st.lights[i];
        types[i] = st.lightEnabled[i] ? static_cast<GLint>(l.Type) : 0;
        const float p[3] = {l.Position.x, l.Position.y, l.Position.z},
                    d[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
        std::memcpy(pos[i], p, sizeof(p));
        std::memcpy(dir[i], d, sizeof(d));
        std::memcpy(dif[i], &l.Diffuse.r, 16);
        std::memcpy(spe[i], &l.Specular.r, 16);
        std::memcpy(amb[i], &l.Ambient.r, 16);
        // The shader drops a light whose distance exceeds its range, so a range of 0 or less would
        // switch it off nearly everywhere. It is replaced by a range no scene reaches.
        const float a[4] = {l.Attenuation0, l.Attenuation1, l.Attenuation2, l.Range > 0.0f ? l.Range : 1e30f};
        std::memcpy(att[i], a, sizeof(a));
        // Theta and Phi are full cone angles while the shader compares cosines measured from the
        // axis: a Phi of 60 degrees becomes cos 30 = 0.866, and a vertex whose rho is at or below
        // that gets no light.
        const float sp[3] = {std::cos(l.Theta * 0.5f), std::cos(l.Phi * 0.5f), l.Falloff};
        std::memcpy(spot[i], sp, sizeof(sp));
    }
    // The counts come from D3D9_MAX_LIGHTS while the vertex shader declares its arrays and its
    // loop with eight, so the two have to agree.
    cache.Ints(U_LightType, D3D9_MAX_LIGHTS, types);
    cache.Vec3(U_LightPos, D3D9_MAX_LIGHTS, &pos[0][0]);
    cache.Vec3(U_LightDir, D3D9_MAX_LIGHTS, &dir[0][0]);
    cache.Vec4(U_LightDiffuse, D3D9_MAX_LIGHTS, &dif[0][0]);
    cache.Vec4(U_LightSpecular, D3D9_MAX_LIGHTS, &spe[0][0]);
    cache.Vec4(U_LightAmbient, D3D9_MAX_LIGHTS, &amb[0][0]);
    cache.Vec4(U_LightAtten, D3D9_MAX_LIGHTS, &att[0][0]);
    cache.Vec3(U_LightSpot, D3D9_MAX_LIGHTS, &spot[0][0]);
    cache.Int(U_RangeFog, rs[D3DRS_RANGEFOGENABLE] != 0);

    ColourToFloats(rs[D3DRS_TEXTUREFACTOR], c);
    cache.Vec4(U_TFactor, 1, c);

    cache.Float(U_FogStart, AsFloat(rs[D3DRS_FOGSTART]));
    cache.Float(U_FogEnd, AsFloat(rs[D3DRS_FOGEND]));
    cache.Float(U_FogDensity, AsFloat(rs[D3DRS_FOGDENSITY]));
    ColourToFloats(rs[D3DRS_FOGCOLOR], c);
    cache.Vec4(U_FogColour, 1, c);
    // The shader rounds alpha to a whole number from 0 to 255 before comparing, so the reference
    // stays in that scale: alpha 0.5 becomes floor(127.5 + 0.5) = 128, which passes GREATEREQUAL
    // with a reference of 128.
    cache.Float(U_AlphaRef, static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF));
    // The planes are a temporary that lives until the end of this statement. That is long enough,
    // since the cache copies the bytes and GL reads them during the call.
    cache.Vec4(U_ClipPlane, D3D9_MAX_CLIP_PLANES, D3D9GLClipPlanes(st).data()->data());
    ApplyRasterState(device, pre, renderTarget);
}

// Shared by the fixed and the shader path. Settings of a disabled feature are mostly not sent, and
// the shadows drop what has not changed. BindTarget has to come first, because renderTarget
// decides the winding and from which end y is counted.
void D3D9GLRenderer::ApplyRasterState(IDirect3DDevice9& device, bool pre, bool renderTarget) {
    const D3D9FixedState& st = device.m_State;
    const auto& rs = st.renderStates;
    const D3DVIEWPORT9& vp = st.viewport;
    // Without a depth surface the test is off whatever the render state says. GL writes no depth
    // while the test is disabled, so the depth mask below matters only when it is on.
    const bool depthTest = rs[D3DRS_ZENABLE] != D3DZB_FALSE && device.m_DepthStencil;
    m->Enable(Impl::kDepthTest, depthTest);
    if (depthTest) m->DepthFunc(CompareFunc(rs[D3DRS_ZFUNC]));
    m->DepthMask(rs[D3DRS_ZWRITEENABLE] != 0);
    m->DepthRange(vp.MinZ, vp.MaxZ);
    m->Enable(Impl::kBlend, rs[D3DRS_ALPHABLENDENABLE] != 0);
    if (rs[D3DRS_ALPHABLENDENABLE]) {
        DWORD src = rs[D3DRS_SRCBLEND], dst = rs[D3DRS_DESTBLEND];
        // Either BOTH value defines the two factors at once and overrides the destination state,
        // so the pair is written out before the translation.
        if (src == D3DBLEND_BOTHSRCALPHA) {
            src = D3DBLEND_SRCALPHA;
            dst = D3DBLEND_INVSRCALPHA;
        } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
            src = D3DBLEND_INVSRCALPHA;
            dst = D3DBLEND_SRCALPHA;
        }
        if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
            m->BlendFunc(BlendFactor(src), BlendFactor(dst), BlendFactor(rs[D3DRS_SRCBLENDALPHA]),
                         BlendFactor(rs[D3DRS_DESTBLENDALPHA]));
            m->BlendEquation(BlendOp(rs[D3DRS_BLENDOP]), BlendOp(rs[D3DRS_BLENDOPALPHA]));
        } else {
            // GL holds separate factors for alpha. They are set to the colour ones explicitly, or
            // those of an earlier draw with separate alpha blending would remain.
            m->BlendFunc(BlendFactor(src), BlendFactor(dst), BlendFactor(src), BlendFactor(dst));
            m->BlendEquation(BlendOp(rs[D3DRS_BLENDOP]), BlendOp(rs[D3DRS_BLENDOP]));
        }
        float c[4];
        ColourToFloats(rs[D3DRS_BLENDFACTOR], c);
        m->BlendColour(c);
    }
    m->ColourMask(rs[D3DRS_COLORWRITEENABLE]);
    // Direct3D culls by screen winding, clockwise front; drawing into a texture mirrors y.
    const DWORD cull = pre ? D3DCULL_NONE : rs[D3DRS_CULLMODE];
    m->Enable(Impl::kCullFace, cull != D3DCULL_NONE);
    // For counter-clockwise culling on the back buffer the front is set to clockwise, so the
    // counter-clockwise faces are back faces and drop out. In a texture target the mirrored y
    // swaps the windings: true != true is false, which gives GL_CCW.
    if (cull != D3DCULL_NONE) m->FrontFace((cull == D3DCULL_CCW) != renderTarget ? GL_CW : GL_CCW);
    m->PolygonMode(rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                   : rs[D3DRS_FILLMODE] == D3DFILL_POINT   ? GL_POINT
                                                           : GL_FILL);
    m->Enable(Impl::kStencilTest, rs[D3DRS_STENCILENABLE] != 0);
    if (rs[D3DRS_STENCILENABLE]) {
        m->StencilFunc(CompareFunc(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF]),
                       rs[D3DRS_STENCILMASK]);
        // Cases 4 and 5 stop at the ends of the stencil range while 7 and 8 wrap around it. A
        // value without a case keeps what is stored.
        auto op = [](DWORD o) -> GLenum {
            switch (o) {
                case 2:
                    return GL_ZERO;
                case 3:
                    return GL_REPLACE;
                case 4:
                    return GL_INCR;
                case 5:
                    return GL_DECR;
                case 6:
                    return GL_INVERT;
                case 7:
                    return GL_INCR_WRAP;
                case 8:
                    return GL_DECR_WRAP;
                default:
                    return GL_KEEP;
            }
        };
        m->StencilOp(op(rs[D3DRS_STENCILFAIL]), op(rs[D3DRS_STENCILZFAIL]), op(rs[D3DRS_STENCILPASS]));
        // Set only while the stencil test is on; Clear opens the mask for itself and does not
        // depend on this.
        m->StencilMask(rs[D3DRS_STENCILWRITEMASK]);
    }
    D3DSURFACE_DESC desc;
    device.m_RenderTarget->GetDesc(&desc);
    const GLint y = renderTarget ? static_cast<GLint>(vp.Y)
                                 : static_cast<GLint>(desc.Height) - static_cast<GLint>(vp.Y + vp.Height);
    m->Viewport(static_cast<GLint>(vp.X), y, static_cast<GLsizei>(vp.Width), static_cast<GLsizei>(vp.Height));
    m->Enable(Impl::kScissorTest, rs[D3DRS_SCISSORTESTENABLE] != 0);
    if (rs[D3DRS_SCISSORTESTENABLE]) {
        const RECT& r = device.m_Scissor;
        // Counting from the other end makes bottom the starting edge: in a back buffer of 768
        // rows, a rectangle from 100 to 300 starts at 468.
        const GLint sy = renderTarget ? r.top : static_cast<GLint>(desc.Height) - r.bottom;
        // An inverted rectangle becomes an empty one, as GL rejects negative sizes with an error
        // and would keep the old scissor.
        m->Scissor(r.left, sy, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
    }
}

// Carries out one draw. The shader path needs an FVF of 0, a linked program and a vertex
// declaration; otherwise the FVF has to describe the vertices, and a draw with neither is dropped
// before it is counted. BindTarget comes before the state because both ways of applying it take
// m->flipped.
void D3D9GLRenderer::Draw(IDirect3DDevice9& device, const D3D9DrawSpec& spec) {
    DWORD fvf = device.m_FVF;
    D3D9ShaderProgram* program = device.m_Program;
    const bool shaderPath = fvf == 0 && program && program->m_Linked && device.m_Declaration;
    if (!shaderPath && IDirect3DDevice9::FVFSize(fvf) == 0) return;
    ++m->counts.draws;
    BindTarget(device);
    m->EnableClipPlanes(device.m_State.renderStates[D3DRS_CLIPPLANEENABLE]);
    if (shaderPath)
        ApplyProgram(device, *program, m->flipped);
    else
        ApplyFixedState(device, fvf, m->flipped);
    // The uploads of index data below bind the element buffer into whichever vertex array is
    // current, so vao has to be in place before them.
    m->BindVertexArray(m->vao);

    size_t base = spec.byteOffset;
    GLuint vertices = 0;
    GLint shift = 0;
    if (spec.vertexBuffer) {
        UploadBuffer(*spec.vertexBuffer, GL_ARRAY_BUFFER);
        vertices = spec.vertexBuffer->m_GLName;
        // A stream offset of whole vertices moves the draw's first vertex, not the attribute pointers.
        if (spec.stride) {
            // An offset of 100 with a stride of 32 gives shift 3 and leaves base 4, since 100 = 3
            // * 32 + 4.
            shift = static_cast<GLint>(base / spec.stride);
            base %= spec.stride;
        }
    } else {
        // Put at a whole number of vertices into the ring, a draw's own vertices keep the attribute
        // pointers of the last such draw: the draw starts that many vertices in instead.
        const bool whole = spec.stride % 4 == 0;
        // A stride that is no multiple of 4 could place floats at odd addresses in the ring. Such
        // a draw is aligned to 16 bytes instead and keeps base as the offset of its pointers.
        base = m->StreamBytes(GL_ARRAY_BUFFER, m->streamVertices, spec.vertexBytes, spec.userVertices,
                              whole ? spec.stride : 16, &vertices);
        if (whole) {
            // Divides without a remainder: offset 7200 with a stride of 36 is vertex 200. When the
            // ring refused the data the offset is 0, and so is the shift.
            shift = static_cast<GLint>(base / spec.stride);
            base = 0;
        }
    }
    if (shaderPath) {
        BindDeclaration(*device.m_Declaration, static_cast<int>(spec.stride), vertices, base);
        DrawElementsOrArrays(spec, shift);
        return;
    }
    // Attributes from the FVF layout.
    GLsizei stride = static_cast<GLsizei>(spec.stride);
    // Walks through the vertex in the order an FVF prescribes: position, blend weights, normal,
    // point size, diffuse, specular, texture coordinates. The offset has to move past fields that
    // are not drawn with too, or the later ones would be read from the wrong bytes. The mask
    // arrays collects the attributes present, with bit 0 for the position.
    size_t offset = base;
    uint32_t arrays = 1u;
    DWORD position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZRHW || position == D3DFVF_XYZW) {
        m->AttribPointer(0, vertices, 4, GL_FLOAT, GL_FALSE, stride, offset);
        offset += 16;
    } else {
        m->AttribPointer(0, vertices, 3, GL_FLOAT, GL_FALSE, stride, offset);
        offset += 12;
        // Blend weights are stepped over. XYZB1 is 6 and XYZRHW is 4, so (6 - 4) / 2 = 1 weight or
        // 4 bytes; XYZB5 is 14 and gives 5 weights or 20 bytes.
        if (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5)
            offset += 4 * ((position - D3DFVF_XYZRHW) / 2);
    }
    if (fvf & D3DFVF_NORMAL) {
        arrays |= 1u << 1;
        m->AttribPointer(1, vertices, 3, GL_FLOAT, GL_FALSE, stride, offset);
        offset += 12;
    }
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        arrays |= 1u << 2;
        // GL_BGRA in place of a size reads the four bytes as blue, green, red, alpha, the way a
        // D3DCOLOR lies in memory, and the shader receives r, g, b, a from 0 to 1.
        m->AttribPointer(2, vertices, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        arrays |= 1u << 3;
        m->AttribPointer(3, vertices, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
        offset += 4;
    }
    UINT coords = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (UINT i = 0; i < coords && i < 8; ++i) {
        // Two bits per set, from bit 16 on, code the number of floats: 0 means 2, 1 means 3, 2
        // means 4 and 3 means 1. The format of set 1 is in bits 18 and 19.
        static const GLint kFloats[4] = {2, 3, 4, 1};
        GLint n = kFloats[(fvf >> (16 + 2 * i)) & 3];
        // The vertex shader takes four sets; the ones after them only move the offset.
        if (i < 4) {
            arrays |= 1u << (4 + i);
            m->AttribPointer(4 + i, vertices, n, GL_FLOAT, GL_FALSE, stride, offset);
        }
        offset += 4 * static_cast<size_t>(n);
    }
    m->EnableArrays(arrays);
    // From here on, constants for inputs without an array: a zero normal, white diffuse, black
    // specular and coordinates of (0, 0, 0, 1). The normal's is set without a test, which does no
    // harm since an enabled array takes precedence over the constant.
    m->AttribValue(1, 0, 0, 0, 0);
    if (!(fvf & D3DFVF_DIFFUSE)) m->AttribValue(2, 1, 1, 1, 1);
    if (!(fvf & D3DFVF_SPECULAR)) m->AttribValue(3, 0, 0, 0, 0);
    for (GLuint i = coords; i < 4; ++i) m->AttribValue(4 + i, 0, 0, 0, 1);
    DrawElementsOrArrays(spec, shift);
}

// The shift is the number of whole vertices that Draw took out of the byte offset. Each branch
// adds it to whatever chooses the first vertex, so the attribute pointers can stay as they are.
void D3D9GLRenderer::DrawElementsOrArrays(const D3D9DrawSpec& spec, int32_t shift) {
    auto pointer = [](size_t o) { return reinterpret_cast<const void*>(o); };
    GLenum mode = PrimitiveMode(spec.type);
    GLenum indexType = spec.index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    size_t indexSize = spec.index32 ? 4 : 2;
    if (spec.indexBuffer) {
        UploadBuffer(*spec.indexBuffer, GL_ELEMENT_ARRAY_BUFFER);
        // UploadBuffer returns without binding when there is nothing to send, so the binding is
        // made certain here.
        m->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, spec.indexBuffer->m_GLName);
        // The start is given to GL in bytes: startIndex 30 with 16-bit indices is offset 60. The
        // sum of baseVertex and shift is added to each index by GL.
        glDrawElementsBaseVertex(mode, static_cast<GLsizei>(spec.indexCount), indexType,
                                 pointer(spec.startIndex * indexSize), spec.baseVertex + shift);
    } else if (spec.userIndices) {
        GLuint bound = 0;
        // Indices supplied with the call go through the ring as well, and 16-byte alignment suits
        // both index sizes. StreamBytes binds the buffer it used, so the result can serve directly
        // as the byte offset into it.
        const size_t at = m->StreamBytes(GL_ELEMENT_ARRAY_BUFFER, m->streamIndices,
                                         spec.indexCount * indexSize, spec.userIndices, 16, &bound);
        if (shift)
            glDrawElementsBaseVertex(mode, static_cast<GLsizei>(spec.indexCount), indexType, pointer(at),
                                     shift);
        else
            glDrawElements(mode, static_cast<GLsizei>(spec.indexCount), indexType, pointer(at));
    } else {
        glDrawArrays(mode, static_cast<GLint>(spec.firstVertex) + shift,
                     static_cast<GLsizei>(spec.vertexCount));
    }
}

namespace {

// Needs no vertex data: vertex numbers 0 to 3 give (-1, -1), (3, -1), (-1, 3) and (3, 3), a strip
// that covers the viewport and is clipped to it. vUv is 0 at -1 and 1 at 1, so the visible part
// shows exactly the whole scene.
const char* const kRampVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID & 1) * 4.0 - 1.0, (gl_VertexID & 2) * 2.0 - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Rounds a channel back to its 8-bit step and reads the centre of that texel in the 256 texels
// wide ramp: step 128 is read at 128.5 / 256. The ramp's red, green and blue columns are looked up
// separately, and alpha comes out as 1.
const char* const kRampFragmentShader = R"(#version 330 core
in vec2 vUv;
out vec4 oColour;
uniform sampler2D uScene;
uniform sampler2D uRamp;
float Ramp(float c, int channel) {
    return texture(uRamp, vec2((floor(c * 255.0 + 0.5) + 0.5) / 256.0, 0.5))[channel];
}
void main() {
    vec4 c = texture(uScene, vUv);
    oColour = vec4(Ramp(c.r, 0), Ramp(c.g, 1), Ramp(c.b, 2), 1.0);
}
)";

// i * 257 spreads 0 to 255 exactly over 0 to 65535. The tolerance of 255 also accepts a ramp built
// as i * 256, whose last entry, 65280, is 255 short of 65535.
bool RampIsIdentity(const D3DGAMMARAMP& ramp) {
    for (int i = 0; i < 256; ++i) {
        const int expected = i * 257;
        for (int d : {ramp.red[i] - expected, ramp.green[i] - expected, ramp.blue[i] - expected})
            if (d > 255 || d < -255) return false;
    }
    return true;
}

}  // namespace

// Draws the back buffer into the window through the ramp texture. It returns false only while its
// program is being built, before any framebuffer or viewport is changed, so Present can carry on
// with its plain blit. It relies on Present having switched the scissor off and opened the colour
// mask.
bool D3D9GLRenderer::PresentThroughRamp(const win32::FrameFit& fit, int windowHeight) {
    if (!m->rampProgram) {
        std::string error;
        GLuint vs = Compile(GL_VERTEX_SHADER, kRampVertexShader, &error);
        GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kRampFragmentShader, &error) : 0;
        if (!vs || !fs) return false;
        m->rampProgram = Link(vs, fs, "", nullptr);
        glDeleteShader(vs);
        glDeleteShader(fs);
        if (!m->rampProgram) return false;
        // glUniform1i acts on the program in use. The units, 0 for the scene and 1 for the ramp,
        // then stay with the program.
        m->UseProgram(m->rampProgram);
        glUniform1i(glGetUniformLocation(m->rampProgram, "uScene"), 0);
        glUniform1i(glGetUniformLocation(m->rampProgram, "uRamp"), 1);
        glGenVertexArrays(1, &m->rampVao);
        glGenTextures(1, &m->rampTexture);
        glGenTextures(1, &m->rampScene);
        glGenFramebuffers(1, &m->rampSceneFbo);
    }
    // The ramp and the scene copy are sampled as their own parameters say.
    m->BindSampler(0, 0);
    m->BindSampler(1, 0);
    m->BindTextureOn(1, GL_TEXTURE_2D, m->rampTexture);
    if (!m->rampUploaded) {
        // The ramp may have been on unit 1 already, in which case the bind above did not make that
        // unit active.
        m->ActiveUnit(1);
        std::array<uint16_t, 3 * 256> rgb{};
        // Turns three runs of 256 into one run of triples: green of step 10 moves from word 1 *
        // 256 + 10 = 266 to 10 * 3 + 1 = 31.
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                rgb[static_cast<size_t>(i * 3 + c)] = m->rampWords[static_cast<size_t>(c * 256 + i)];
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, rgb.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Linear filtering would mix neighbouring steps of the ramp. GL's default minifying filter
        // also expects mipmaps, which this texture does not have.
        m->TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        m->TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        m->TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        m->rampUploaded = true;
    }
    m->BindTextureOn(0, GL_TEXTURE_2D, m->rampScene);
    // The colour of the back buffer is a renderbuffer, which a shader cannot sample, so the frame
    // is copied into this texture first. The stored sizes start at 0, so the first call creates
    // the storage, and a Resize makes it anew.
    if (m->rampSceneWidth != m->width || m->rampSceneHeight != m->height) {
        m->ActiveUnit(0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(m->width),
                     static_cast<GLsizei>(m->height), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        m->TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        m->TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m->rampSceneFilter = 0;
        m->BindFramebuffer(m->rampSceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m->rampScene, 0);
        ++m->counts.attachments;
        m->rampSceneWidth = m->width;
        m->rampSceneHeight = m->height;
    }
    // A copy of equal size, so nearest filtering changes no pixel; the scaling to the window is
    // left to the draw below. The two binding points now hold different framebuffers, which the
    // single shadow cannot express.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m->backFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m->rampSceneFbo);
    m->boundFramebuffer = Impl::kUnknown;
    m->counts.framebufferBinds += 2;
    glBlitFramebuffer(0, 0, static_cast<GLint>(m->width), static_cast<GLint>(m->height), 0, 0,
                      static_cast<GLint>(m->width), static_cast<GLint>(m->height), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    const GLint filter = fit.sharp ? GL_NEAREST : GL_LINEAR;
    if (m->rampSceneFilter != filter) {
        m->ActiveUnit(0);
        m->TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        m->TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        m->rampSceneFilter = filter;
    }
    m->BindFramebuffer(0);
    m->Viewport(fit.x, windowHeight - fit.y - fit.height, fit.width, fit.height);
    // What the last draw left enabled would act on this one too. Clip planes are among it, since
    // the ramp's vertex shader writes no clip distances. The shadows record the changes, so the
    // next draw switches back on what it needs.
    m->Enable(Impl::kDepthTest, false);
    m->Enable(Impl::kStencilTest, false);
    m->Enable(Impl::kBlend, false);
    m->Enable(Impl::kCullFace, false);
    m->PolygonMode(GL_FILL);
    m->EnableClipPlanes(0);
    m->UseProgram(m->rampProgram);
    m->BindVertexArray(m->rampVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The shadows of attribute pointers, enabled arrays and the element buffer describe vao, so it
    // becomes current again right after the draw.
    m->BindVertexArray(m->vao);
    return true;
}

// Ends a frame: fits the back buffer into the window, through the ramp shader if that is in use
// and by a blit otherwise, and swaps. Without a window there is nothing to show, and the flush
// only sends the queued commands off.
void D3D9GLRenderer::Present() {
    ++m->counts.frames;
    if (m->window) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m->window, &w, &h);
        const win32::FrameFit fit =
            win32::FitFrame(w, h, static_cast<int>(m->width), static_cast<int>(m->height));
        // The clears of the bars and the ramp's draw obey the colour mask, which the last draw may
        // have narrowed.
        m->ColourMask(15);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        m->boundFramebuffer = Impl::kUnknown;
        ++m->counts.framebufferBinds;
        // Only the bars are cleared: the frame covers the rest.
        if (fit.width < w || fit.height < h) {
            m->Enable(Impl::kScissorTest, true);
            m->ClearColour({0.0f, 0.0f, 0.0f, 1.0f});
            // GL counts from the window's bottom. In a window 1080 high, a frame with y 100 and
            // height 900 has its end at 1000: the lower bar is the first 80 rows, the upper one
            // starts at 980 and is 100 high, and the frame itself starts at row 80.
            const GLint top = fit.y + fit.height;
            const GLint right = fit.x + fit.width;
            if (fit.width < w) {
                m->Scissor(0, 0, fit.x, h);
                glClear(GL_COLOR_BUFFER_BIT);
                m->Scissor(right, 0, w - right, h);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            if (fit.height < h) {
                m->Scissor(0, 0, w, h - top);
                glClear(GL_COLOR_BUFFER_BIT);
                m->Scissor(0, h - fit.y, w, fit.y);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
        // Scissoring cuts blits as well as draws, so a rectangle left from a bar would hide the
        // frame.
        m->Enable(Impl::kScissorTest, false);
        // The window's rows run bottom up: the frame's top sits fit.y below the window's top.
        const GLint x0 = fit.x, y0 = h - fit.y - fit.height;
        // When the ramp path gives up, the window is still bound for drawing, so the blit only has
        // to bind the read side.
        if (!m->rampInShader || !PresentThroughRamp(fit, h)) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m->backFbo);
            ++m->counts.framebufferBinds;
            glBlitFramebuffer(0, 0, static_cast<GLint>(m->width), static_cast<GLint>(m->height), x0, y0,
                              x0 + fit.width, y0 + fit.height, GL_COLOR_BUFFER_BIT,
                              fit.sharp ? GL_NEAREST : GL_LINEAR);
        }
        SDL_GL_SwapWindow(m->window);
        // Puts one name on both binding points again and with that gives the shadow a known value
        // for the next frame.
        m->BindFramebuffer(m->backFbo);
    } else {
        glFlush();
    }
    ReportCalls();
}

// With ZERAV_FRAME_REPORT set, what a frame asked of GL on average, every five seconds.
void D3D9GLRenderer::ReportCalls() {
    if (!m->reportCalls) return;
    const double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
    if (now - m->reportSince < 5.0) return;
    const D3D9GLCallCounts& c = m->counts;
    const D3D9GLCallCounts& r = m->reported;
    // At least 1, so the division below holds for an interval without a finished frame.
    const double frames = static_cast<double>(std::max<uint64_t>(1, c.frames - r.frames));
    // Takes a pointer to a member, so one lambda serves each counter: 3000 more draws over 300
    // frames give 10.0.
    auto per = [&](uint64_t D3D9GLCallCounts::*field) {
        return static_cast<double>(c.*field - r.*field) / frames;
    };
    std::fprintf(stderr,
                 "[zerav] d3d9: GL calls per frame over %llu frames: draws %.1f, framebuffer binds %.1f, "
                 "attachments %.1f, active texture %.1f, texture binds %.1f, sampler binds %.1f, texture "
                 "parameters %.1f, attribute pointers %.1f, programs %.1f, raster states %.1f\n",
                 static_cast<unsigned long long>(c.frames - r.frames), per(&D3D9GLCallCounts::draws),
                 per(&D3D9GLCallCounts::framebufferBinds), per(&D3D9GLCallCounts::attachments),
                 per(&D3D9GLCallCounts::activeTextures), per(&D3D9GLCallCounts::textureBinds),
                 per(&D3D9GLCallCounts::samplerBinds), per(&D3D9GLCallCounts::textureParameters),
                 per(&D3D9GLCallCounts::attribPointers), per(&D3D9GLCallCounts::programs),
                 per(&D3D9GLCallCounts::rasterStates));
    // Becomes the base of the next interval, while counts itself keeps growing and stays a running
    // total for CallCounts.
    m->reported = c;
    m->reportSince = now;
}

D3D9GLCallCounts D3D9GLRenderer::CallCounts() const {
    return m->counts;
}

// Keeps the ramp for the shader in any case and then decides who applies it: the window system if
// SDL accepts the ramp, otherwise the shader pass in Present.
void D3D9GLRenderer::SetGamma(const D3DGAMMARAMP& ramp) {
    std::copy(ramp.red, ramp.red + 256, m->rampWords.begin());
    std::copy(ramp.green, ramp.green + 256, m->rampWords.begin() + 256);
    std::copy(ramp.blue, ramp.blue + 256, m->rampWords.begin() + 512);
    m->rampUploaded = false;
    if (RampIsIdentity(ramp)) {
        // An identity ramp needs no shader pass. It is still handed to SDL, so that it replaces a
        // ramp set on the window before.
        m->rampInShader = false;
        if (m->window) SDL_SetWindowGammaRamp(m->window, ramp.red, ramp.green, ramp.blue);
        return;
    }
    const char* forced = std::getenv("ZERAV_GAMMA_SHADER");
    // An unset or empty variable, or one that starts with 0, leaves the choice to the window
    // system's answer.
    const bool shader = forced && *forced && *forced != '0';
    // The terms are tried in order, so SDL is not called when the shader is forced or there is no
    // window. SDL returns 0 for success, which is why a nonzero result selects the shader.
    m->rampInShader =
        shader || !m->window || SDL_SetWindowGammaRamp(m->window, ramp.red, ramp.green, ramp.blue) != 0;
}

bool D3D9GLRenderer::GammaInShader() const {
    return m->rampInShader;
}

// Reads the device's current render target into argb, width * height values with the top row first
// and no padding. The size comes from the target and replaces what the caller passed in.
bool D3D9GLRenderer::ReadPixels(IDirect3DDevice9& device, std::vector<uint32_t>& argb, UINT& width,
                                UINT& height) {
    BindTarget(device);
    D3DSURFACE_DESC desc;
    device.m_RenderTarget->GetDesc(&desc);
    width = desc.Width;
    height = desc.Height;
    argb.assign(static_cast<size_t>(width) * height, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // This format and type pack a pixel into one 32-bit word as 0xAARRGGBB, the layout of
    // A8R8G8B8, so the words need no conversion.
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    // GL hands out the back buffer from the bottom row up, so rows are swapped in pairs around the
    // middle: of 5 rows, 0 goes with 4 and 1 with 3, and row 2 stays. Texture targets were drawn
    // mirrored and are in order already.
    if (!m->flipped) {
        for (UINT y = 0; y < height / 2; ++y)
            std::swap_ranges(argb.begin() + static_cast<ptrdiff_t>(y) * width,
                             argb.begin() + static_cast<ptrdiff_t>(y + 1) * width,
                             argb.begin() + static_cast<ptrdiff_t>(height - 1 - y) * width);
    }
    return glGetError() == GL_NO_ERROR;
}

// Deletes the GL names waiting in the lists, which needs the context current on this thread. The
// lock is held until the lists are empty, so a name added under the same lock cannot be cleared
// without having been deleted.
void D3D9GLRenderer::FlushGarbage(D3D9GLGarbage& garbage) {
    std::lock_guard lock(garbage.lock);
    if (!garbage.buffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(garbage.buffers.size()), garbage.buffers.data());
    if (!garbage.textures.empty())
        glDeleteTextures(static_cast<GLsizei>(garbage.textures.size()), garbage.textures.data());
    if (!garbage.framebuffers.empty())
        glDeleteFramebuffers(static_cast<GLsizei>(garbage.framebuffers.size()), garbage.framebuffers.data());
    if (!garbage.renderbuffers.empty())
        glDeleteRenderbuffers(static_cast<GLsizei>(garbage.renderbuffers.size()),
                              garbage.renderbuffers.data());
    for (uint32_t program : garbage.programs) glDeleteProgram(program);
    // Has to run before the lists are cleared, as it searches them, and before new objects are
    // generated, since GL may hand out the same names again.
    m->ForgetDeleted(garbage);
    garbage.programs.clear();
    garbage.buffers.clear();
    garbage.textures.clear();
    garbage.framebuffers.clear();
    garbage.renderbuffers.clear();
}

// Builds the GL program of a Direct3D shader pair and the tables that go with it. m_Locations,
// m_Uploaded and m_TextureUnits run parallel to the uniform store: entry i of each belongs to
// store.At(i). A failed compile or link returns before any of these members is set.
bool D3D9GLRenderer::CompileProgram(D3D9ShaderProgram& program, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, program.VertexSource().c_str(), error);
    // The fragment stage is compiled only if the vertex stage succeeded, so error keeps the log of
    // the first failure.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, program.FragmentSource().c_str(), error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    const GLuint name = Link(vs, fs, "link: ", error);
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!name) return false;
    program.m_GLProgram = name;
    program.m_Linked = true;
    m->UseProgram(name);
    const D3D9UniformStore& store = program.Store();
    program.m_Locations.assign(static_cast<size_t>(store.Size()), -1);
    program.m_Uploaded.assign(static_cast<size_t>(store.Size()), 0);
    program.m_TextureUnits.assign(static_cast<size_t>(store.Size()), -1);
    int unit = 0;
    for (int i = 0; i < store.Size(); ++i) {
        const D3D9Uniform& u = store.At(i);
        GLint location = glGetUniformLocation(name, u.name.c_str());
        if (location < 0 && u.count > 1) location = glGetUniformLocation(name, (u.name + "[0]").c_str());
        program.m_Locations[static_cast<size_t>(i)] = location;
        // A kind that is neither Float nor Int is a sampler and takes the next free unit, counted
        // from 0 for each program. Samplers the linker dropped have no location and use up no
        // unit. The unit is written into the program once, here.
        if (location >= 0 && u.kind != D3D9UniformKind::Float && u.kind != D3D9UniformKind::Int &&
            unit < static_cast<int>(D3D9_MAX_STAGES) + 8) {
            program.m_TextureUnits[static_cast<size_t>(i)] = unit;
            glUniform1i(location, unit++);
        }
    }
    program.m_ViewportLocation = glGetUniformLocation(name, "uD3DViewport");
    program.m_FlipLocation = glGetUniformLocation(name, "uD3DFlipY");
    program.m_FogColourLocation = glGetUniformLocation(name, "uD3DFogColour");
    program.m_FogOnLocation = glGetUniformLocation(name, "uD3DFogOn");
    program.m_ClipPlaneLocation = glGetUniformLocation(name, "uD3DClipPlane");
    // Makes the next ApplyProgram send these values whatever the cached copies say, since a newly
    // linked program does not hold them yet.
    program.m_FixedUploaded = program.m_ClipPlanesUploaded = false;
    return true;
}

// Binds a cube or volume texture on unit, uploading its images when they changed.
template <class Texture>
void D3D9GLRenderer::Impl::UploadTexture(GLuint unit, Texture& texture, GLenum target, uint32_t& glName,
                                         uint64_t& glVersion, std::mutex& lock, const int& lockCount) {
    if (!glName) glGenTextures(1, &glName);
    BindTextureOn(unit, target, glName);
    // Sampled as its own parameters say.
    BindSampler(unit, 0);
    // Compared before the lock is taken, as textures seldom change. While a lock is open the old
    // images and the old version stay, so a later draw tries again.
    if (glVersion == texture.Version()) return;
    std::lock_guard guard(lock);
    if (lockCount != 0) return;
    ActiveUnit(unit);
    std::vector<uint32_t> argb;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const UINT levels = texture.GetLevelCount();
    if constexpr (std::is_same_v<Texture, IDirect3DCubeTexture9>) {
        // Both interfaces number the faces +X, -X, +Y, -Y, +Z, -Z, so the face number can be added
        // to the first face's target.
        for (UINT face = 0; face < 6; ++face)
            for (UINT level = 0; level < levels; ++level) {
                const D3D9Image& image = texture.Face(face, level);
                if (!D3D9DecodeToArgb(texture.GetFormat(), image, argb))
                    argb.assign(image.width * image.height, 0);
                glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, static_cast<GLint>(level), GL_RGBA8,
                             static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                             GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
            }
    } else {
        for (UINT level = 0; level < levels; ++level) {
            const D3D9Image& image = texture.Level(level);
            std::vector<uint32_t> all;
            // The decoder is given one slice at a time as a 2D image, and the results are joined
            // in z order, which is the layout glTexImage3D reads. With a slicePitch of 4096, slice
            // 2 covers bytes 8192 to 12287.
            for (UINT z = 0; z < image.depth; ++z) {
                D3D9Image slice;
                slice.width = image.width;
                slice.height = image.height;
                slice.pitch = image.pitch;
                size_t begin = static_cast<size_t>(z) * image.slicePitch;
                // Held to the bytes that exist: a cut-off slice keeps its first part, and one that
                // starts past the end stays empty.
                size_t end = std::min(image.bytes.size(), begin + image.slicePitch);
                if (begin < end)
                    slice.bytes.assign(image.bytes.begin() + static_cast<ptrdiff_t>(begin),
                                       image.bytes.begin() + static_cast<ptrdiff_t>(end));
                if (!D3D9DecodeToArgb(texture.GetFormat(), slice, argb))
                    argb.assign(image.width * image.height, 0);
                all.insert(all.end(), argb.begin(), argb.end());
            }
            glTexImage3D(GL_TEXTURE_3D, static_cast<GLint>(level), GL_RGBA8,
                         static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height),
                         static_cast<GLsizei>(image.depth), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                         all.data());
        }
    }
    TexParameter(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    // These parameters take effect because sampler 0 is bound on the unit. Cube and volume
    // textures are thus filtered linearly, between levels too if there are several, whatever the
    // device's sampler states say.
    TexParameter(target, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    TexParameter(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Read while the lock is still held, so the version belongs to the images just uploaded.
    glVersion = texture.Version();
}

// Sends a linked program what has changed since it last drew. GL keeps uniform values per program,
// so the record of what was sent lives in the D3D9ShaderProgram and not in Impl, and switching
// between programs sends nothing again.
void D3D9GLRenderer::ApplyProgram(IDirect3DDevice9& device, D3D9ShaderProgram& program, bool renderTarget) {
    const auto& rs = device.m_State.renderStates;
    m->UseProgram(program.m_GLProgram);
    const D3DVIEWPORT9& vp = device.m_State.viewport;
    // One block, so that a single memcmp covers it: 0 to 3 the viewport, 4 the y flip, 5 to 8 the
    // fog colour and 9 the fog switch. m_LastFixed needs the same ten floats.
    float fixed[10] = {static_cast<float>(vp.X), static_cast<float>(vp.Y),
                       static_cast<float>(std::max(1u, vp.Width)),
                       static_cast<float>(std::max(1u, vp.Height)), renderTarget ? -1.0f : 1.0f};
    ColourToFloats(rs[D3DRS_FOGCOLOR], fixed + 5);
    fixed[9] = rs[D3DRS_FOGENABLE] != 0 ? 1.0f : 0.0f;
    if (!program.m_FixedUploaded || std::memcmp(fixed, program.m_LastFixed, sizeof(fixed)) != 0) {
        if (program.m_ViewportLocation >= 0) glUniform4fv(program.m_ViewportLocation, 1, fixed);
        if (program.m_FlipLocation >= 0) glUniform1f(program.m_FlipLocation, fixed[4]);
        if (program.m_FogColourLocation >= 0) glUniform4fv(program.m_FogColourLocation, 1, fixed + 5);
        if (program.m_FogOnLocation >= 0) glUniform1i(program.m_FogOnLocation, fixed[9] != 0.0f);
        std::memcpy(program.m_LastFixed, fixed, sizeof(fixed));
        program.m_FixedUploaded = true;
    }
    if (program.m_ClipPlaneLocation >= 0) {
        // A uniform call makes the driver copy the program's constants again, even with equal values.
        const auto planes = D3D9GLClipPlanes(device.m_State);
        if (!program.m_ClipPlanesUploaded || planes != program.m_LastClipPlanes) {
            glUniform4fv(program.m_ClipPlaneLocation, D3D9_MAX_CLIP_PLANES, planes.data()->data());
            program.m_LastClipPlanes = planes;
            program.m_ClipPlanesUploaded = true;
        }
    }

    D3D9UniformStore& store = program.Store();
    // The shader path does not take the device's sampler states: 2D textures are filtered
    // linearly, and wrapping or clamping follows the uniform's own flag. Only the address entries
    // change from one uniform to the next.
    std::array<DWORD, D3D9_SAMPLERSTATE_COUNT> sampler{};
    sampler[D3DSAMP_MAGFILTER] = sampler[D3DSAMP_MINFILTER] = sampler[D3DSAMP_MIPFILTER] = D3DTEXF_LINEAR;
    for (int i = 0; i < store.Size(); ++i) {
        const GLint location = program.m_Locations[static_cast<size_t>(i)];
        if (location < 0) continue;
        const D3D9Uniform& u = store.At(i);
        const int unit = program.m_TextureUnits[static_cast<size_t>(i)];
        if (unit >= 0) {
            // The units are shared with every other program: each draw checks what they hold.
            const GLuint glUnit = static_cast<GLuint>(unit);
            IDirect3DBaseTexture9* base = u.texture;
            const DWORD address = u.clampAddress ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
            sampler[D3DSAMP_ADDRESSU] = sampler[D3DSAMP_ADDRESSV] = sampler[D3DSAMP_ADDRESSW] = address;
            // The type of the texture is tried first, before the kind of the uniform. Without a
            // cube or volume texture, a 2D sampler goes to BindTexture, which handles null, and
            // the other kinds get texture 0 on their own target so that no texture of an earlier
            // draw shows through.
            if (auto* cube = dynamic_cast<IDirect3DCubeTexture9*>(base)) {
                m->UploadTexture(glUnit, *cube, GL_TEXTURE_CUBE_MAP, cube->m_GLName, cube->m_GLVersion,
                                 cube->m_Lock, cube->m_LockCount);
            } else if (auto* volume = dynamic_cast<IDirect3DVolumeTexture9*>(base)) {
                m->UploadTexture(glUnit, *volume, GL_TEXTURE_3D, volume->m_GLName, volume->m_GLVersion,
                                 volume->m_Lock, volume->m_LockCount);
            } else if (u.kind == D3D9UniformKind::Sampler2D) {
                BindTexture(unit, base, sampler);
            } else {
                m->BindTextureOn(
                    glUnit, u.kind == D3D9UniformKind::SamplerCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_3D, 0);
            }
            continue;
        }
        // The version stands in for a comparison of the values: a uniform goes up once per change
        // and program, however many draws follow.
        if (program.m_Uploaded[static_cast<size_t>(i)] == u.version) continue;
        program.m_Uploaded[static_cast<size_t>(i)] = u.version;
        const GLsizei count = static_cast<GLsizei>(u.count);
        const float* v = u.values.data();
        if (u.kind == D3D9UniformKind::Int) {
            // The store holds integers as floats as well, so they are converted for the integer
            // call.
            std::vector<GLint> ints(u.values.begin(), u.values.end());
            if (u.components == 1) glUniform1iv(location, count, ints.data());
            continue;
        }
        // The number of components gives the shape: 1 to 4 are scalars and vectors, 9 and 16
        // square matrices, sent without transposing. count is the number of array elements, so
        // four 4x4 matrices are 64 floats with a count of 4.
        switch (u.components) {
            case 1:
                glUniform1fv(location, count, v);
                break;
            case 2:
                glUniform2fv(location, count, v);
                break;
            case 3:
                glUniform3fv(location, count, v);
                break;
            case 4:
                glUniform4fv(location, count, v);
                break;
            case 9:
                glUniformMatrix3fv(location, count, GL_FALSE, v);
                break;
            case 16:
                glUniformMatrix4fv(location, count, GL_FALSE, v);
                break;
            default:
                break;
        }
    }
    // Passes false for pre, so the device's cull mode applies to programs.
    ApplyRasterState(device, false, renderTarget);
}

// Points the attributes at the elements of a vertex declaration. Elements without a slot, with one
// out of range or from a stream other than 0 are left out, and the inputs they would have fed get
// a constant below. EnableArrays then switches off what an earlier layout used and this one does
// not.
void D3D9GLRenderer::BindDeclaration(const IDirect3DVertexDeclaration9& declaration, int stride,
                                     uint32_t buffer, size_t base) {
    uint32_t used = 0;
    for (const D3DVERTEXELEMENT9& e : declaration.Elements()) {
        const int slot = IDirect3DVertexDeclaration9::Slot(e);
        if (slot < 0 || slot >= kD3D9AttrCount || e.Stream != 0) continue;
        // Element offsets count from the start of a vertex; base adds the bytes Draw could not
        // express as whole vertices.
        const size_t at = base + e.Offset;
        const GLuint index = static_cast<GLuint>(slot);
        used |= 1u << index;
        // FLOAT1 to FLOAT4 are numbered 0 to 3, so the type plus one is the number of floats.
        if (e.Type <= D3DDECLTYPE_FLOAT4)
            m->AttribPointer(index, buffer, static_cast<GLint>(e.Type) + 1, GL_FLOAT, GL_FALSE, stride, at);
        else if (e.Type == D3DDECLTYPE_D3DCOLOR)
            m->AttribPointer(index, buffer, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at);
        else
            m->AttribPointer(index, buffer, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, at);
    }
    m->EnableArrays(used);
    // Inputs without an element read a constant: 1 in each component for the first colour and the
    // blend weights, (0, 0, 0, 1) for the others. A mesh without colours is thus drawn as white
    // and not as black.
    for (GLuint i = 0; i < kD3D9AttrCount; ++i) {
        if ((used >> i) & 1u) continue;
        if (i == kD3D9AttrColour0 || i == kD3D9AttrBlendWeights)
            m->AttribValue(i, 1, 1, 1, 1);
        else
            m->AttribValue(i, 0, 0, 0, 1);
    }
}
