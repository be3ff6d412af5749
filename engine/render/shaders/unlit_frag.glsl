#include "common.glsl"

in vec2 v_UV;
uniform vec4 _Color;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;

void main() { fragColor = SRGBToLinear(_Color) * texture(_MainTex, v_UV); }
