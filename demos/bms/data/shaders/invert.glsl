#version 330 core
// The colour turned inside out; the alpha stays.
in vec2 vUv0;
uniform sampler2D uTexture0;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture0, vUv0);
  fragColor = vec4(1.0 - t.rgb, t.a);
}
