// Hides what lies behind it and leaves the picture transparent there.
layout(location = 0) out vec4 fragColor;

void main() { fragColor = vec4(0.0); }
