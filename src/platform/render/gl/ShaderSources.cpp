/*
 * Supplies the GLSL text for drawing meshes, their shadow depth, the sky, the final picture,
 * effects and the 2D canvas. A vertex source hands its results to the fragment source it is linked
 * with through `out` and `in` variables, whose names and types have to agree. Attribute locations
 * are fixed in the text, so vertex buffer layouts must follow the same numbers, and code that sets
 * uniforms must use the names found here.
 */
#include "platform/render/gl/ShaderSources.h"

namespace sf::gl::shaders {

// aModel fills locations 1 to 4, one per column, which is why the colour starts at 5. The
// view-space position serves twice: its length becomes the fog distance in vWorld.w, and the
// projection turns it into gl_Position. Colour and emissive are `flat`, so a triangle takes them
// from a single vertex; in merged meshes its corners should carry equal values.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in mat4 aModel;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aEmissive;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uLightViewProjection;
out vec4 vWorld;  // w: distance from the eye (one varying fewer for the rasteriser to set up)
out vec4 vLightPosition;
flat out vec4 vColor;
flat out vec4 vEmissive;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vLightPosition = uLightViewProjection * world;
    vec4 view = uView * world;
    vWorld = vec4(world.xyz, length(view.xyz));
    vColor = aColor;
    vEmissive = aEmissive;
    gl_Position = uProjection * view;
}
)";

// Flat shading: the face's normal comes from how the world position changes across the
// screen, so meshes share their corners and bring no normals.
const char* const kMeshFragment = R"(
in vec4 vWorld;  // w: distance from the eye
in vec4 vLightPosition;
flat in vec4 vColor;
flat in vec4 vEmissive;  // a: receives shadows
uniform vec3 uEye;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;  // 0 when the frame has no shadow map
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uFog;
out vec4 outColor;

float Lit(vec3 n, float facing) {
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - facing);
    // One filtered look-up: the sampler compares the four nearest texels and blends them.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}

void main() {
    vec3 n = normalize(cross(dFdx(vWorld.xyz), dFdy(vWorld.xyz)));
    // Only faces turned to the eye are drawn.
    if (dot(n, uEye - vWorld.xyz) < 0.0) n = -n;
    float facing = max(dot(n, -uLightDirection), 0.0);
    float direct = facing;
    if (uShadowStrength > 0.0 && vEmissive.a > 0.5 && facing > 0.0)
        direct *= 1.0 - uShadowStrength * (1.0 - Lit(n, facing));
    // A little sky-over-ground in the ambient term separates the flat faces.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 color = vColor.rgb * (ambient + uLightColor * direct) + vEmissive.rgb;
    if (uFog != 0) {
        float f = clamp((vWorld.w - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    outColor = vec4(color, vColor.a);
}
)";

// Position and model matrix sit at the same locations as in kMeshVertex, so one vertex layout can
// feed both passes. The matrix product must match the one behind vLightPosition there, or Lit in
// kMeshFragment would compare depths from different spaces.
const char* const kShadowVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// No colour output is declared: the rasteriser supplies the depth, which is all a shadow map
// needs. The empty stage still has to exist, because OpenGL ES does not link a drawing program
// without a fragment shader.
const char* const kShadowFragment = R"(void main() {}
)";

// One triangle covering the screen; uv 0..1 over the visible part.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The same triangle on the far plane, behind what is there. The way from the eye through a
// pixel changes linearly across the screen, so it is worked out at the corners only.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Blends by the height of the unit view direction. Normalising happens per pixel because
// interpolation between the corners changes the vector's length. At h = 0 both sides give
// uHorizon, so no seam shows. Exponents below 1 leave the horizon colour quickly: h = 0.25 is
// already about 47% uTop, h = -0.25 about 62% uBottom.
const char* const kSkyFragment = R"(in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 outColor;
void main() {
    float h = normalize(vDirection).y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.55))
                      : mix(uHorizon, uBottom, pow(clamp(-h, 0.0, 1.0), 0.35));
    outColor = vec4(c, 1.0);
}
)";

// Built three times: with LENS_EFFECTS for the frames that bend or split the picture, and
// without for the rest, which then read each pixel straight (a software renderer pays for
// every filtered look-up, and for both sides of a branch) or, with SCALED_VIEW, filtered from a
// 3D view drawn smaller than the screen.
const char* const kPostFragment = R"(in vec2 vUv;
uniform sampler2D uScene;
uniform mat4 uGrade;  // exposure, contrast, saturation, hue shift and tint (ColorGrade.h)
uniform float uVignette;
uniform float uVignetteSmoothness;
uniform vec3 uVignetteColor;
uniform float uChromaticAberration;
uniform float uLensDistortion;
uniform float uAspect;
out vec4 outColor;
void main() {
#ifdef LENS_EFFECTS
    vec2 uv = vUv;
    vec2 d = uv - 0.5;
    if (uLensDistortion != 0.0) {
        // Radius squared on a round lens, 1 in the corners; a bulge keeps the corners put.
        vec2 lens = d * vec2(uAspect, 1.0);
        float r2 = dot(lens, lens) / (0.25 * (uAspect * uAspect + 1.0));
        d *= (1.0 + uLensDistortion * r2) / (1.0 + max(uLensDistortion, 0.0));
        uv = 0.5 + d;
    }
    vec3 c = texture(uScene, uv).rgb;
    if (uChromaticAberration > 0.0) {
        vec2 split = d * (0.03 * uChromaticAberration);
        c.r = texture(uScene, uv - split).r;
        c.b = texture(uScene, uv + split).b;
    }
#elif defined(SCALED_VIEW)
    vec3 c = texture(uScene, vUv).rgb;  // scaled up, filtered
#else
    vec3 c = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
#endif
    c = (uGrade * vec4(c, 1.0)).rgb;
    if (uVignette > 0.0) {
        // 0 at the centre, 1 in the corners, round on any screen shape.
        vec2 d = (vUv - 0.5) * 2.0;
        float dist = length(d) / 1.41421356;
        float start = 1.0 - uVignetteSmoothness;
        float f = clamp((dist - start) / max(uVignetteSmoothness, 1e-3), 0.0, 1.0);
        f = f * f * (3.0 - 2.0 * f);
        c = mix(c, uVignetteColor, f * clamp(uVignette, 0.0, 1.0));
    }
    outColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Particles and trails: world-space quads built on the CPU.
const char* const kEffectVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRound;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vUv;  // z: distance from the eye
out vec4 vColor;
flat out float vRound;
void main() {
    vec4 view = uView * vec4(aPosition, 1.0);
    vUv = vec3(aUv, length(view.xyz));
    vRound = aRound;
    vColor = aColor;
    gl_Position = uProjection * view;
}
)";

const char* const kEffectFragment = R"(in vec3 vUv;  // z: distance from the eye
in vec4 vColor;
flat in float vRound;  // particles: a soft disc; trails: soft along the edges
uniform int uAdditive;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uFog;
out vec4 outColor;
void main() {
    float a;
    if (vRound > 0.5) {
        float r = length(vUv.xy * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.55, 1.0, r);
    } else {
        float e = abs(vUv.y * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.6, 1.0, e);
    }
    vec4 c = vec4(vColor.rgb, vColor.a * a);
    if (uFog != 0) {
        float f = clamp((vUv.z - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        if (uAdditive != 0) c.a *= 1.0 - f; else c.rgb = mix(c.rgb, uFogColor, f);
    }
    if (c.a <= 0.002) discard;
    outColor = c;
}
)";

const char* const kCanvasVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aMode;
uniform vec2 uSize;
uniform vec2 uUvScale;  // of glyphs: a font atlas uses only its top-left corner
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
flat out int vMode;
void main() {
    vMode = int(aMode + 0.5);
    // Shapes without a texture share the text's batches; their uv is their own.
    vUv = vMode == 1 ? aUv * uUvScale : aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPosition.x / uSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uSize.y * 2.0, 0.0, 1.0);
}
)";

const char* const kCanvasFragment = R"(in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
flat in int vMode;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    // One look-up serves both textured modes: a software renderer runs every side of a branch.
    vec4 texel = texture(uTexture, vUv);
    if (vMode == 0) {
        outColor = texel * vColor;
    } else if (vMode == 1) {
        float d = texel.r;
        float w = max(fwidth(d) * 0.7, 1e-4);
        float a = smoothstep(vShape.x - w, vShape.x + w, d);
        outColor = vec4(vColor.rgb, vColor.a * a);
    } else {
        // Rounded box distance: negative inside, in pixels.
        vec2 half_ = vShape.xy;
        float r = vShape.z;
        vec2 q = abs(vUv) - half_ + r;
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float a = clamp(0.5 - dist, 0.0, 1.0);
        if (vShape.w > 0.0) a *= clamp(0.5 + dist + vShape.w, 0.0, 1.0);
        outColor = vec4(vColor.rgb, vColor.a * a);
    }
    if (outColor.a <= 0.0) discard;
}
)";

}  // namespace sf::gl::shaders
