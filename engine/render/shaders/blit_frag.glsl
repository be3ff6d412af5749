in vec2 v_UV;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;

void main() { fragColor = texture(_MainTex, v_UV); }
