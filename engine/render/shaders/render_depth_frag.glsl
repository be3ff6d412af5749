#include "common.glsl"

// Shows the scene's depth as grey: near is dark, far is light. _DepthLevel bends the curve,
// _DepthScale stretches it about _DepthFrom.
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform vec4 u_ZParams;  // near, far
uniform float _DepthLevel;
uniform float _DepthFrom;
uniform float _DepthScale;
layout(location = 0) out vec4 fragColor;

void main() {
  float n = u_ZParams.x;
  float f = u_ZParams.y;
  float z = texture(_CameraDepthTexture, v_UV).r * 2.0 - 1.0;
  float eye = 2.0 * n * f / (f + n - z * (f - n));
  float linear01 = clamp(eye / f, 0.0, 1.0);
  float v = clamp(_DepthFrom + (pow(linear01, _DepthLevel) - _DepthFrom) * _DepthScale, 0.0, 1.0);
  fragColor = vec4(SRGBToLinear(vec3(v)), 1.0);
}
