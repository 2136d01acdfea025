#include "platform/render/gl/ShaderSources.h"

namespace st::shaders {

// Meshes are drawn instanced: each instance brings its model matrix in attributes 3 to 6.
// The normal matrix is the model's cofactor matrix (its inverse transpose times the
// determinant): three cross products instead of an inverse for every vertex; the fragment
// shader normalises the length away, the determinant's sign keeps mirrored models right.
// uWave (height, time): water swells by two crossing sines of the world position, the
// normal tilted to match; 0 height leaves everything else flat.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uWave;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vLightPos;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vec3 a = aModel0.xyz, b = aModel1.xyz, c = aModel2.xyz;
    vec3 bc = cross(b, c);
    vec3 n = mat3(bc, cross(c, a), cross(a, b)) * aNormal * sign(dot(a, bc));
    if (uWave.x > 0.0) {
        vec2 p = world.xz;
        float t = uWave.y;
        float p1 = dot(p, vec2(0.42, 0.17)) + t * 1.3, p2 = dot(p, vec2(-0.13, 0.61)) + t * 1.9;
        world.y += uWave.x * (0.6 * sin(p1) + 0.4 * sin(p2));
        vec2 slope = uWave.x * (0.6 * cos(p1) * vec2(0.42, 0.17) + 0.4 * cos(p2) * vec2(-0.13, 0.61));
        n = normalize(normalize(n) + vec3(-slope.x, 0.0, -slope.y));
    }
    vWorld = world.xyz;
    vNormal = n;
    vUV = aUV;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Compiled in variants (the renderer puts the #version and the defines before it): a
// software rasteriser runs both sides of every branch on every pixel, so whether a surface is
// lit, takes shadows, and how many shadow lookups it makes are settled when the program is
// built, not by uniforms. SHADOWS: 0 none, 1 one lookup (2x2 depth tests), 4 four of them.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vLightPos;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
uniform int uWorldUV;
uniform float uWorldUVScale;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uCamPos;
uniform float uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

#if SHADOWS > 0
float SunVisibility(vec3 n) {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    float ndl = clamp(dot(n, -uSunDir), 0.0, 1.0);
    float bias = 0.0004 + 0.0012 * (1.0 - ndl);
    // The map covers the ground around the car: shadows fade out toward its border rather
    // than stopping at a line, and nothing is shaded beyond it (or past its far end).
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float strength = uShadowStrength * smoothstep(0.0, 0.08, min(edge.x, edge.y)) * step(p.z, 1.0);
#if SHADOWS == 1
    float s = texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    float o = uShadowTexel * 0.75;
    float s = (texture(uShadowMap, vec3(p.xy + vec2(-o, -o), p.z - bias))
            + texture(uShadowMap, vec3(p.xy + vec2( o, -o), p.z - bias))
            + texture(uShadowMap, vec3(p.xy + vec2(-o,  o), p.z - bias))
            + texture(uShadowMap, vec3(p.xy + vec2( o,  o), p.z - bias))) * 0.25;
#endif
    return mix(1.0 - strength, 1.0, s);
}
#endif

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec2 uv = vUV;
    if (uWorldUV == 1) {
        vec3 a = abs(n);
        uv = (a.y >= a.x && a.y >= a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
        uv /= uWorldUVScale;
    }
    uv = uv * uMainST.xy + uMainST.zw;
    vec4 base = texture(uMainTex, uv) * uColor;
    vec3 color = base.rgb;
#if UNLIT == 0
    float sun = max(dot(n, -uSunDir), 0.0);
#if SHADOWS > 0
    sun *= SunVisibility(n);
#endif
    // Hemisphere ambient: sky light from above, light bounced off the ground from below.
    vec3 ambient = mix(uAmbientGround, uAmbient, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCamPos - vWorld);
    vec3 h = normalize(v - uSunDir);
    float specular = pow(max(dot(n, h), 0.0), mix(6.0, 128.0, uGloss)) * uGloss * sun;
    color = base.rgb * (ambient + uSunColor * sun) + uSunColor * specular;
#endif
    color += uEmission;
    // uFog is 0 or 1: no branch to take, just no fog mixed in.
    float d = length(vWorld - uCamPos);
    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f) * uFog);
    fragColor = vec4(color, base.a);
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole screen at the far plane. Every point of the far plane has the
// same depth, so the view ray interpolates exactly from the corners.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCamPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunSize;
uniform int uStars;
uniform vec3 uFogColor;  // x < 0: no fog
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float y = clamp(dir.y, -1.0, 1.0);
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, uExponent)) : mix(uHorizon, uBottom, pow(-y, 0.5));
    if (uSunSize > 0.0) {
        float d = dot(dir, uToSun);
        float disc = smoothstep(cos(uSunSize), cos(uSunSize * 0.7), d);
        float glow = pow(max(d, 0.0), 48.0) * 0.3;
        c += uSunColor * (disc + glow);
    }
    if (uStars == 1 && y > 0.05) {
        vec3 q = floor(dir * 260.0);
        float h = fract(sin(dot(q, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        c += vec3(step(0.9975, h) * min(y * 3.0, 1.0));
    }
    // The haze of the fog hides the horizon, so far ground and sky meet without a seam.
    if (uFogColor.x >= 0.0) c = mix(c, uFogColor, (1.0 - smoothstep(0.0, 0.22, abs(y))) * 0.85);
    fragColor = vec4(c, 1.0);
}
)";

const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
layout(location = 4) in vec3 aStreak;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uEye;
out vec2 vUV;
out vec4 vColor;
out float vStreak;
void main() {
    vec3 p;
    if (dot(aStreak, aStreak) > 1e-8) {
        // A streak: its long side along the fall, its width across the view.
        vec3 side = cross(aStreak, aCenterSize.xyz - uEye);
        float len = length(side);
        side = len > 1e-6 ? side / len : uCamRight;
        p = aCenterSize.xyz + side * (aCorner.x * aCenterSize.w) + aStreak * aCorner.y;
        vStreak = 1.0;
    } else {
        float c = cos(aRotation), s = sin(aRotation);
        vec2 r = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * aCenterSize.w;
        p = aCenterSize.xyz + uCamRight * r.x + uCamUp * r.y;
        vStreak = 0.0;
    }
    vUV = aCorner + 0.5;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
in float vStreak;
uniform int uHard;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (vStreak > 0.5) {
        // Bright in the middle of its width, fading toward its tail.
        a = (1.0 - abs(vUV.x - 0.5) * 2.0) * vUV.y;
    } else if (uHard == 0) {
        float d = length(vUV - 0.5) * 2.0;
        a = clamp(1.0 - d, 0.0, 1.0);
        a *= a;
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// 2D in screen pixels, origin bottom-left. Mode 0 plain colour, 1 text (a signed distance
// field in the font atlas), 2 an image, 3 a text outline (the glyph grown by ~2 atlas pixels),
// 4 a soft text glow (the whole distance field fading out).
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
flat out int vMode;
void main() {
    vUV = aUV;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uFont;
uniform sampler2D uImage;
out vec4 fragColor;
void main() {
    if (vMode == 1) {
        float d = texture(uFont, vUV).r;
        float w = max(fwidth(d) * 0.75, 0.02);
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
    } else if (vMode == 3) {
        float d = texture(uFont, vUV).r;
        float w = max(fwidth(d) * 0.75, 0.02);
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.27 - w, 0.27 + w, d));
    } else if (vMode == 4) {
        float d = texture(uFont, vUV).r;
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.0, 0.5, d) * smoothstep(0.0, 0.5, d));
    } else if (vMode == 2) {
        fragColor = texture(uImage, vUV) * vColor;
    } else {
        fragColor = vColor;
    }
}
)";

// Edge smoothing: one triangle over the screen reading the 3D picture. Where the brightness of
// the corners around a pixel differs enough, it blends along the edge's direction (found from
// the corners' brightness gradient); flat areas keep their colour.
const char* const kPostVertex = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kPostFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Whole texels (no filtering: far cheaper on a software rasteriser), clamped to the picture.
vec3 At(ivec2 p) { return texelFetch(uSource, clamp(p, ivec2(0), textureSize(uSource, 0) - 1), 0).rgb; }
// A software rasteriser runs both sides of a branch on every pixel, so there is none: flat
// areas get a blend of zero length (the pixel itself), edges two filtered taps along them.
void main() {
    // The texel under this pixel: one to one, or fewer texels when the 3D view is drawn at a
    // reduced resolution scale.
    ivec2 c = ivec2(vUV * vec2(textureSize(uSource, 0)));
    vec3 m = texelFetch(uSource, c, 0).rgb;
    float lm = Luma(m);
    float nw = Luma(At(c + ivec2(-1, 1)));
    float ne = Luma(At(c + ivec2(1, 1)));
    float sw = Luma(At(c + ivec2(-1, -1)));
    float se = Luma(At(c + ivec2(1, -1)));
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    float edge = step(max(0.04, hi * 0.125), hi - lo);
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel * (edge * 0.25);
    vec3 a = 0.5 * (texture(uSource, vUV - dir).rgb + texture(uSource, vUV + dir).rgb);
    fragColor = vec4(mix(m, a, edge), 1.0);
}
)";

}  // namespace st::shaders
