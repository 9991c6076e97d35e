#version 330 core
// Glyph fill: the glyph's coverage in the texture's alpha, tinted by the vertex colour.
in vec4 vColor;
in vec2 vUv0;
uniform sampler2D uTexture0;
uniform vec2 texel_size;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture0, vUv0);
  fragColor = vec4(vColor.rgb, vColor.a * t.a);
}
