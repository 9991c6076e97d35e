#version 330 core
// The texture as the fixed pipeline draws it, with its alpha scaled.
in vec4 vColor;
in vec2 vUv0;
uniform sampler2D uTexture0;
uniform float alpha_mul;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture0, vUv0) * vColor;
  fragColor = vec4(t.rgb, t.a * alpha_mul);
}
