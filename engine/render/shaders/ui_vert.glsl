// 2D quads in pixels, origin bottom-left.
layout(location = 0) in vec2 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 4) in vec4 a_Color;

uniform mat4 u_Projection;

out vec2 v_UV;
out vec4 v_Color;

void main() {
  v_UV = a_UV;
  v_Color = a_Color;
  gl_Position = u_Projection * vec4(a_Position, 0.0, 1.0);
}
