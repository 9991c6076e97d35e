#version 330 core
// Glyph fill. The glyph texel holds the total coverage (fill and border) in
// alpha and the fill coverage in blue; without a border blue is full, so the
// product is the fill coverage either way. The vertex colour keeps in-text
// colour switches; fill_color carries the pass's alpha.
in vec4 vColor;
in vec2 vUv0;
uniform sampler2D uTexture0;
uniform vec4 fill_color;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture0, vUv0);
  fragColor = vec4(vColor.rgb, fill_color.a * t.a * t.b);
}
