// The title screen's pictures, under ui_img/: the backdrop (the moor at dusk
// with a heather bank in front), the game's name lettered large, each hero's
// portrait in a round frame, and each hero riding a broom in four outfits
// (the heroine Vix in a pointed hat, the hero Jorr bare-headed), their
// cloaks and scarves streaming behind.
#include <cmath>
#include <string>

#include "tools/imagegen/hero_art.h"

using namespace imagegen;

namespace {

// Drawn in a 256 x 192 frame, scaled up to the picture.
constexpr int32_t kRiderW = 384, kRiderH = 288;

// The rider faces right on a broom rising a little to the right.
Canvas Rider(bool heroine, int32_t suit) {
  const Outfit& o = kOutfits[suit];
  Picture pic(kRiderW, kRiderH, 0.0);
  Scaled p{pic, 0, 28, kRiderW / 256.0};
  const Colour stick{0.5, 0.32, 0.16}, straw{0.88, 0.7, 0.32};
  auto stickY = [](double x) { return 138.0 - (x - 40.0) * 0.2; };
  // The cloak streams out behind, under the scarf.
  p.Poly({{128, 62}, {142, 66}, {132, 112}, {70, 126}, {34, 112}, {58, 100}, {40, 88}, {86, 84}}, o.cloak);
  p.Poly({{126, 66}, {140, 68}, {120, 96}, {88, 92}}, Scale(o.cloak, 0.8));
  // The broom: the stick, its binding and the splayed bristles at the back.
  p.Line(40, stickY(40), 240, stickY(240), 7, stick);
  p.Poly({{44, stickY(44) - 5}, {44, stickY(44) + 5}, {4, stickY(4) + 22}, {0, stickY(0) + 4}, {6, stickY(6) - 14}},
            straw);
  for (int32_t k = 0; k < 6; ++k) p.Line(40, stickY(40), 4, stickY(4) - 12 + k * 6.5, 1.2, Scale(straw, 0.8));
  p.Line(42, stickY(42) - 7, 46, stickY(46) + 7, 5, {0.55, 0.2, 0.15});
  // The far leg, the body, the near leg with its boot forward.
  p.Line(132, 112, 150, 150, 11, Scale({0.28, 0.22, 0.3}, 0.7));
  p.Poly({{118, 70}, {148, 70}, {156, 118}, {112, 122}}, o.tunic);
  p.Line(112, 114, 156, 111, 5, {0.35, 0.2, 0.1});
  p.Line(126, 116, 160, 124, 13, {0.28, 0.22, 0.3});
  p.Line(160, 124, 166, 154, 12, {0.28, 0.22, 0.3});
  p.Oval(172, 156, 12, 7, -0.2, {0.3, 0.18, 0.1});
  // The arm reaching forward to hold the stick.
  p.Line(140, 76, 172, 112, 11, o.cloak);
  p.Disc(176, stickY(176) - 2, 7, kSkin);
  // The scarf's loose end flutters behind the neck.
  p.Poly({{126, 62}, {146, 62}, {104, 74}, {84, 68}}, o.tunic);
  DrawHeroHead(p, 142, 42, 24, heroine, o);
  return pic.ToCanvas(kRiderW, kRiderH, 0);
}

// The game's name, gold on a dark edge, on a clear 1024 x 320 picture.
bool Logo(const std::string& path) {
  Pen serif(kSerifBold), sans(kSans);
  if (!serif.Ok() || !sans.Ok()) return false;
  Picture p(1024, 320, 0.0);
  const Colour gold{0.99, 0.83, 0.4}, edge{0.3, 0.12, 0.04};
  serif.Line(p, "Brindlemoor", 132, 512.0, 190, gold, edge, 2.0);
  sans.Line(p, "S  A  G  A", 54, 512.0, 276, {1.0, 0.95, 0.85}, edge);
  return p.ToCanvas(1024, 512, 0).Save(path, kPng, true);
}

// The moor at dusk with a dark bank of heather along the bottom, where the
// traveller's card stands: the top-left 1366 x 768 of a 2048 x 1024 picture,
// so the backdrop scene shows it one texel to a pixel at the reference size.
bool Backdrop(const std::string& path) {
  Picture p(1366, 768);
  PaintMoor(p, false);
  const Colour heather{0.14, 0.12, 0.16};
  p.Shape(0, 600, 1366, 768, heather, [](double x, double y) {
    return 700.0 - 30.0 * std::sin(x / 90.0) - 14.0 * std::sin(x / 23.0 + 1.0) - y;
  });
  for (int32_t k = 0; k < 90; ++k) {
    const double x = Hash(k, 3) * 1366, y = 690 + Hash(k, 7) * 70;
    p.Disc(x, y, 2.0 + Hash(k, 11) * 2.0, {0.62, 0.32, 0.6}, 0.8);
  }
  return p.ToCanvas(2048, 1024, Rgb(heather.r, heather.g, heather.b)).Save(path, kJpg, false);
}

// A drifting cloud lit pink from below: soft lobes on a clear 256 x 128.
Canvas Cloud() {
  Picture p(256, 128, 0.0);
  const double lobes[][3] = {{60, 78, 34}, {104, 60, 42}, {150, 66, 38}, {192, 80, 30}, {124, 86, 36}};
  for (int32_t y = 0; y < 128; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      double a = 0.0;
      for (const auto& l : lobes) a = std::max(a, 1.0 - std::hypot(x - l[0], (y - l[1]) * 1.3) / l[2]);
      if (a <= 0.0) continue;
      const double lit = std::clamp((y - 50.0) / 60.0, 0.0, 1.0);
      p.Blend(x, y, Mix(Colour{0.92, 0.86, 0.95}, Colour{1.0, 0.7, 0.62}, lit), std::min(1.0, a * 2.2) * 0.7);
    }
  return p.ToCanvas(256, 128, 0);
}

// A small four-pointed twinkle for the sky.
Canvas Twinkle() {
  Picture p(32, 32, 0.0);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x)
      p.Blend(x, y, {1.0, 0.97, 0.85}, StarAlpha(std::fabs(x - 15.5), std::fabs(y - 15.5), 15.0));
  return p.ToCanvas(32, 32, 0);
}

}  // namespace

IMAGEGEN_AREA(mainmenu) {
  for (int32_t suit = 0; suit < 4; ++suit) {
    const std::string n = std::to_string(suit);
    if (!Rider(true, suit).Save(root + "/ui_img/main_vix_broom" + n + ".png", kPng, true)) return false;
    if (!Rider(false, suit).Save(root + "/ui_img/main_jorr_broom" + n + ".png", kPng, true)) return false;
  }
  return HeroPortrait(true).ToCanvas(128, 128, 0).Save(root + "/ui_img/menu_portrait_vix.png", kPng, true) &&
         HeroPortrait(false).ToCanvas(128, 128, 0).Save(root + "/ui_img/menu_portrait_jorr.png", kPng, true) &&
         Logo(root + "/ui_img/title_logo.png") && Backdrop(root + "/ui_img/title_backdrop.jpg") &&
         Cloud().Save(root + "/ui_img/title_cloud.png", kPng, true) &&
         Twinkle().Save(root + "/ui_img/title_twinkle.png", kPng, true);
}
