#version 330 core
// What was drawn, multiplied by the tint.
in vec2 vUv0;
uniform sampler2D uTexture0;
uniform vec4 tint;
out vec4 fragColor;
void main() { fragColor = texture(uTexture0, vUv0) * tint; }
