#version 330 core
// Glyph outline: the largest coverage of the eight neighbours one texel away.
in vec4 vColor;
in vec2 vUv0;
uniform sampler2D uTexture0;
uniform vec2 texel_size;
uniform vec4 outline_colour;
out vec4 fragColor;
void main() {
  float a = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) a = max(a, texture(uTexture0, vUv0 + vec2(x, y) * texel_size).a);
  }
  fragColor = vec4(outline_colour.rgb, outline_colour.a * a * vColor.a);
}
