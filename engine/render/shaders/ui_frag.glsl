#include "common.glsl"

in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;

void main() { fragColor = SRGBToLinear(v_Color) * texture(_MainTex, v_UV); }
