#version 330 core
// The splash pages' cross-fade: the next page shows through by the fade's
// progress (strength / 1.4), with a bright ring spreading from the centre at
// the given radius (window pixels).
in vec4 vColor;
in vec2 vUv0;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform vec2 explosion_center;
uniform float explosion_strength;
uniform float explosion_radius;
out vec4 fragColor;
void main() {
  float progress = clamp(explosion_strength / 1.4, 0.0, 1.0);
  vec4 from = texture(uTexture0, vUv0);
  vec4 to = texture(uTexture1, vUv0);
  float d = distance(gl_FragCoord.xy, explosion_center);
  float ring = exp(-pow((d - explosion_radius) / 40.0, 2.0)) * 0.25 * (1.0 - progress);
  vec4 c = mix(from, to, progress) * vColor;
  fragColor = vec4(min(c.rgb + vec3(ring), vec3(1.0)), c.a);
}
