#include "common.glsl"

// A soft round shadow on a quad: darkest in the middle, fading to nothing at the rim.
in vec2 v_UV;
uniform vec4 _Color;
uniform float _Inner;  // fraction of the radius that stays fully dark
layout(location = 0) out vec4 fragColor;

void main() {
  float d = length(v_UV * 2.0 - 1.0);
  float f = 1.0 - smoothstep(_Inner, 1.0, d);
  fragColor = vec4(SRGBToLinear(_Color.rgb), _Color.a * f * f);
}
