#version 330 core
// Glyph border: the total coverage in the texel's alpha, in the border
// colour; the fill pass is drawn over it.
in vec4 vColor;
in vec2 vUv0;
uniform sampler2D uTexture0;
uniform vec4 outline_color;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture0, vUv0);
  fragColor = vec4(outline_color.rgb, outline_color.a * t.a);
}
