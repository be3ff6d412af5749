#include "common.glsl"

// Copies the frame to the window, whose buffer is not sRGB: encode here.
in vec2 v_UV;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;

void main() {
  vec4 c = texture(_MainTex, v_UV);
  fragColor = vec4(LinearToSRGB(c.rgb), 1.0);
}
