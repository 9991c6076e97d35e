#version 330 core
// The board's shockwave: a ring running out from the centre (window pixels)
// pushes the picture outward where it passes; the strength rises and falls
// over the wave's life.
in vec4 vColor;
in vec2 vUv0;
uniform sampler2D uTexture0;
uniform vec2 explosion_center;
uniform float explosion_strength;
uniform float explosion_radius;
out vec4 fragColor;
void main() {
  vec2 d = gl_FragCoord.xy - explosion_center;
  float dist = length(d);
  float width = max(explosion_radius * 0.5, 1.0);
  float ring = exp(-pow((dist - explosion_radius) / width, 2.0));
  vec2 dir = dist > 0.0 ? d / dist : vec2(0.0);
  fragColor = texture(uTexture0, vUv0 - dir * explosion_strength * ring) * vColor;
}
