// Shared helpers. Colour targets are sRGB: shaders write linear light and the GPU encodes it.

vec3 SRGBToLinear(vec3 c) {
  vec3 lo = c / 12.92;
  vec3 hi = pow((c + 0.055) / 1.055, vec3(2.4));
  return mix(hi, lo, vec3(lessThanEqual(c, vec3(0.04045))));
}

vec4 SRGBToLinear(vec4 c) { return vec4(SRGBToLinear(c.rgb), c.a); }

vec3 LinearToSRGB(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 lo = c * 12.92;
  vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
  return mix(hi, lo, vec3(lessThanEqual(c, vec3(0.0031308))));
}

// A filmic curve close to ACES (Narkowicz's fit, with its usual 0.6 exposure): keeps
// highlights from clipping and gives midtones contrast.
vec3 ToneMapACES(vec3 x) {
  x *= 0.6;
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
