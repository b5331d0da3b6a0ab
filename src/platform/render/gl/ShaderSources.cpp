#include "platform/render/gl/ShaderSources.h"

namespace sf::gl::shaders {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vLightPosition;
out float vViewDistance;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vLightPosition = uLightViewProjection * world;
    vec4 view = uView * world;
    vViewDistance = length(view.xyz);
    gl_Position = uProjection * view;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vLightPosition;
in float vViewDistance;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uFog;
out vec4 outColor;

float Lit(vec3 n, float facing) {
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - facing);
    float sum = 0.0;
    for (int y = -1; y <= 1; y += 2)
        for (int x = -1; x <= 1; x += 2)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * 0.5 * uShadowTexel, p.z - bias));
    return sum * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    float facing = max(dot(n, -uLightDirection), 0.0);
    float direct = facing;
    if (uShadows != 0 && facing > 0.0)
        direct *= 1.0 - uShadowStrength * (1.0 - Lit(n, facing));
    // A little sky-over-ground in the ambient term separates the flat faces.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 color = uColor.rgb * (ambient + uLightColor * direct) + uEmissive;
    if (uFog != 0) {
        float f = clamp((vViewDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    outColor = vec4(color, uColor.a);
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// One triangle covering the screen; uv 0..1 over the visible part.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 outColor;
void main() {
    vec4 a = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.55))
                      : mix(uHorizon, uBottom, pow(clamp(-h, 0.0, 1.0), 0.35));
    outColor = vec4(c, 1.0);
}
)";

const char* const kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uTint;
uniform float uHueShift;
uniform float uVignette;
uniform float uVignetteSmoothness;
uniform vec3 uVignetteColor;
uniform float uChromaticAberration;
uniform float uLensDistortion;
uniform float uAspect;
out vec4 outColor;
void main() {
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
    c *= exp2(uExposure);
    c = (c - 0.5) * (1.0 + uContrast) + 0.5;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, 1.0 + uSaturation);
    if (uHueShift != 0.0) {
        // A turn about the grey axis.
        vec3 k = vec3(0.57735027);
        float cs = cos(uHueShift);
        c = c * cs + cross(k, c) * sin(uHueShift) + k * dot(k, c) * (1.0 - cs);
    }
    c *= uTint;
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
const char* const kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vViewDistance;
void main() {
    vec4 view = uView * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vViewDistance = length(view.xyz);
    gl_Position = uProjection * view;
}
)";

const char* const kEffectFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vViewDistance;
uniform int uRound;     // particles: a soft disc; trails: soft along the edges
uniform int uAdditive;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uFog;
out vec4 outColor;
void main() {
    float a;
    if (uRound != 0) {
        float r = length(vUv * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.55, 1.0, r);
    } else {
        float e = abs(vUv.y * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.6, 1.0, e);
    }
    vec4 c = vec4(vColor.rgb, vColor.a * a);
    if (uFog != 0) {
        float f = clamp((vViewDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        if (uAdditive != 0) c.a *= 1.0 - f; else c.rgb = mix(c.rgb, uFogColor, f);
    }
    if (c.a <= 0.002) discard;
    outColor = c;
}
)";

const char* const kCanvasVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aMode;
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vMode = int(aMode + 0.5);
    gl_Position = vec4(aPosition.x / uSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uSize.y * 2.0, 0.0, 1.0);
}
)";

const char* const kCanvasFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
flat in int vMode;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    if (vMode == 0) {
        outColor = texture(uTexture, vUv) * vColor;
    } else if (vMode == 1) {
        float d = texture(uTexture, vUv).r;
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
