#include "common.glsl"

// Parts: base colour and texture, metallic/roughness (GGX), a key and a fill light,
// hemispheric ambient with a matching sky reflection, tone mapping.

in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec2 v_UV2;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Metallic;
uniform float _Roughness;
uniform sampler2D _MetallicGlossMap;
uniform sampler2D _OcclusionMap;
uniform vec4 _EmissionColor;
uniform sampler2D _EmissionMap;
uniform float _Cutoff;
#ifdef GRIPTAPE
uniform sampler2D _GripTape;
#endif

uniform vec3 u_CameraPos;
uniform vec3 u_KeyDir;  // towards the light
uniform vec3 u_KeyColor;
uniform vec3 u_FillDir;
uniform vec3 u_FillColor;
uniform vec3 u_SkyColor;
uniform vec3 u_GroundColor;
uniform float u_Exposure;

layout(location = 0) out vec4 fragColor;

const float PI = 3.14159265;

float DistributionGGX(float NdotH, float a) {
  float a2 = a * a;
  float d = NdotH * NdotH * (a2 - 1.0) + 1.0;
  return a2 / (PI * d * d);
}

float VisibilitySmith(float NdotV, float NdotL, float a) {
  float k = a * 0.5;
  float gv = NdotV / (NdotV * (1.0 - k) + k);
  float gl = NdotL / (NdotL * (1.0 - k) + k);
  return gv * gl / (4.0 * NdotV * NdotL + 1e-4);
}

vec3 FresnelSchlick(vec3 f0, float c) { return f0 + (1.0 - f0) * pow(1.0 - c, 5.0); }

// How much of the surroundings a surface reflects, by view angle and roughness (Karis's
// fit for mobile); rough surfaces get a weak rim, not a white one.
vec3 EnvironmentBRDF(vec3 f0, float rough, float NdotV) {
  const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
  const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
  vec4 r = rough * c0 + c1;
  float a004 = min(r.x * r.x, exp2(-9.28 * NdotV)) * r.x + r.y;
  vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
  return f0 * ab.x + ab.y;
}

vec3 DirectLight(vec3 N, vec3 V, vec3 L, vec3 radiance, vec3 albedo, float metallic, float rough) {
  float NdotL = dot(N, L);
  if (NdotL <= 0.0) return vec3(0.0);
  vec3 H = normalize(V + L);
  float NdotV = max(dot(N, V), 1e-4);
  float NdotH = max(dot(N, H), 0.0);
  float a = rough * rough;
  vec3 f0 = mix(vec3(0.04), albedo, metallic);
  vec3 F = FresnelSchlick(f0, max(dot(V, H), 0.0));
  vec3 specular = DistributionGGX(NdotH, a) * VisibilitySmith(NdotV, NdotL, a) * F;
  vec3 diffuse = (1.0 - F) * (1.0 - metallic) * albedo / PI;
  // Scaled by pi so a white light of intensity 1 lights a white matte face to 1.
  return (diffuse + specular) * radiance * NdotL * PI;
}

void main() {
  vec4 base = SRGBToLinear(_Color) * texture(_MainTex, v_UV);
#ifdef GRIPTAPE
  vec4 grip = texture(_GripTape, v_UV2);
  base.rgb = mix(base.rgb, grip.rgb, grip.a);
#endif
  if (base.a < _Cutoff) discard;

  vec4 mr = texture(_MetallicGlossMap, v_UV);
  float metallic = clamp(_Metallic * mr.b, 0.0, 1.0);
  float rough = clamp(_Roughness * mr.g, 0.05, 1.0);
  float ao = texture(_OcclusionMap, v_UV).r;

  vec3 N = normalize(v_Normal);
  if (!gl_FrontFacing) N = -N;
  vec3 V = normalize(u_CameraPos - v_WorldPos);
  float NdotV = max(dot(N, V), 1e-4);

  vec3 color = DirectLight(N, V, normalize(u_KeyDir), u_KeyColor, base.rgb, metallic, rough);
  color += DirectLight(N, V, normalize(u_FillDir), u_FillColor, base.rgb, metallic, rough);

  // Ambient from a sky above and the ground below. Reflections see the same two colours and
  // a broad bright patch towards the key light, like a studio's soft box.
  vec3 ambient = mix(u_GroundColor, u_SkyColor, N.y * 0.5 + 0.5);
  vec3 R = reflect(-V, N);
  vec3 studio = mix(u_GroundColor, u_SkyColor * 1.15, smoothstep(-0.4, 0.3, R.y));
  studio += u_SkyColor * 0.35 * (1.0 - smoothstep(0.0, 0.25, abs(R.y + 0.05)));  // horizon
  float box = pow(max(dot(R, normalize(u_KeyDir)), 0.0), mix(24.0, 2.0, rough));
  studio += u_KeyColor * box * mix(0.9, 0.15, rough);
  vec3 env = mix(studio, ambient, rough * rough);
  vec3 f0 = mix(vec3(0.04), base.rgb, metallic);
  vec3 envF = EnvironmentBRDF(f0, rough, NdotV);
  color += (ambient * base.rgb * (1.0 - metallic) + env * envF) * ao;

  color += SRGBToLinear(_EmissionColor.rgb) * texture(_EmissionMap, v_UV).rgb;
  fragColor = vec4(ToneMapACES(color * u_Exposure), base.a);
}
