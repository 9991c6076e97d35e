#version 330 core
// A line token's shockwave: the rows about the centre's row are pushed up
// and down, most strongly at the given distance (window pixels).
in vec4 vColor;
in vec2 vUv0;
uniform sampler2D uTexture0;
uniform vec2 explosion_center;
uniform float explosion_strength;
uniform float explosion_radius;
out vec4 fragColor;
void main() {
  float d = gl_FragCoord.y - explosion_center.y;
  float width = max(explosion_radius * 0.5, 1.0);
  float ring = exp(-pow((abs(d) - explosion_radius) / width, 2.0));
  fragColor = texture(uTexture0, vUv0 - vec2(0.0, sign(d) * explosion_strength * ring)) * vColor;
}
