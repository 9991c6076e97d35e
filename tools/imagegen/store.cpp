// The store's and the powerup bar's pictures, under ui_img/store/: the eight
// tab icons, the offer card's front and its turning back, each offer's
// picture (offer_<kind>, what the offer gives: tokens, a flask, hearts, an
// hourglass, a key, a chest), and the bar's item buttons (the same pictures
// on a coloured plate, and the spell charge's selected form).
#include <cmath>
#include <string>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/emblems.h"

using namespace imagegen;

namespace {

constexpr int32_t kIcon = 64;

Canvas Plate(uint32_t fill, uint32_t rim) {
  Canvas c(kIcon, kIcon, 0);
  c.Fill(2, 2, kIcon - 2, kIcon - 2, rim, [](int32_t x, int32_t y) { return std::hypot(x - 29.5, y - 29.5) <= 30.0; });
  c.Fill(6, 6, kIcon - 6, kIcon - 6, fill, [](int32_t x, int32_t y) { return std::hypot(x - 25.5, y - 25.5) <= 26.0; });
  return c;
}

void Disc(Canvas& c, double cx, double cy, double r, uint32_t colour) {
  c.Fill(0, 0, kIcon, kIcon, colour, [=](int32_t x, int32_t y) { return std::hypot(x - cx, y - cy) <= r; });
}

// A tab icon: a plate with a mark of its kind.
Canvas Tab(int32_t kind) {
  Canvas c = Plate(Rgb(0.28, 0.22, 0.4), Rgb(0.85, 0.7, 0.3));
  const uint32_t mark = Rgb(0.97, 0.93, 0.8);
  switch (kind) {
    case 0:  // all: four dots
      for (int32_t i = 0; i < 4; ++i) Disc(c, 22 + 20 * (i % 2), 22 + 20 * (i / 2), 6, mark);
      break;
    case 1:  // lives: a heart of two discs and a point
      Disc(c, 25, 27, 8, Rgb(0.9, 0.2, 0.25));
      Disc(c, 39, 27, 8, Rgb(0.9, 0.2, 0.25));
      c.Fill(17, 28, 47, 50, Rgb(0.9, 0.2, 0.25), [](int32_t x, int32_t y) { return std::abs(x - 15) <= 15 - y * 2 / 3; });
      break;
    case 2:  // tokens: three stacked discs
      for (int32_t i = 0; i < 3; ++i) Disc(c, 32, 22 + 10 * i, 9, Rgb(0.3 + 0.2 * i, 0.6, 0.9 - 0.2 * i));
      break;
    case 3:  // spells: a star-like cross
      c.Rect(29, 14, 35, 50, mark);
      c.Rect(14, 29, 50, 35, mark);
      Disc(c, 32, 32, 7, Rgb(0.5, 0.8, 1.0));
      break;
    default:  // outfits: a tunic
      c.Rect(22, 20, 42, 48, mark);
      c.Rect(14, 20, 50, 28, mark);
      break;
  }
  return c;
}

// An item button: the offer's picture on a plate, gold when selected.
Canvas Button(OfferMark mark, bool selected) {
  Painting p(kIcon, kIcon);
  p.Disc(31.5, 31.5, 30.0, {0.85, 0.7, 0.3, 1});
  p.Disc(31.5, 31.5, 26.0, selected ? Rgba{0.95, 0.85, 0.35, 1} : Rgba{0.2, 0.3, 0.45, 1});
  DrawOffer(p, mark, 32.0, 33.0, 46.0);
  return p.ToCanvas();
}

// The offer card: a parchment front, and a darker back the turn shows.
Canvas Card(bool back) {
  Canvas c(128, 160, 0);
  const uint32_t rim = Rgb(0.55, 0.4, 0.2);
  const uint32_t face = back ? Rgb(0.45, 0.35, 0.55) : Rgb(0.93, 0.87, 0.7);
  c.Rect(0, 0, 128, 160, rim);
  c.Rect(5, 5, 123, 155, face);
  return c;
}

}  // namespace

IMAGEGEN_AREA(store) {
  const std::string dir = root + "/ui_img/store/";
  const char* const tabs[] = {"shop_tab_all", "shop_tab_lives", "shop_tab_tokens", "shop_tab_spells", "shop_tab_outfits"};
  for (int32_t i = 0; i < 5; ++i)
    if (!Tab(i).Save(dir + tabs[i] + ".png", kPng, true)) return false;
  const struct {
    const char* name;
    OfferMark mark;
  } offers[] = {{"wild", OfferMark::Wild},
                {"bomb", OfferMark::Bomb},
                {"row", OfferMark::Row},
                {"charge", OfferMark::Charge},
                {"lives", OfferMark::Lives},
                {"turnsbonus", OfferMark::TurnsBonus},
                {"turns", OfferMark::Turns},
                {"gatekey", OfferMark::GateKey},
                {"maxlives", OfferMark::MaxLives},
                {"tokenbundle", OfferMark::TokenBundle},
                {"gatebundle", OfferMark::GateBundle}};
  for (const auto& offer : offers) {
    Painting p(128, 128);
    DrawOffer(p, offer.mark, 64.0, 66.0, 112.0);
    if (!p.Save(dir + "offer_" + offer.name + ".png")) return false;
  }
  return Button(OfferMark::Turns, false).Save(dir + "iap_add_turns_01.png", kPng, true) &&
         Button(OfferMark::GateKey, false).Save(dir + "iap_gatekey_01.png", kPng, true) &&
         Card(false).Save(dir + "shop_item_bg_01.png", kPng, true) &&
         Card(true).Save(dir + "shop_info_bg.png", kPng, true) &&
         Button(OfferMark::Row, false).Save(dir + "iap_slashbundle_01.png", kPng, true) &&
         Button(OfferMark::Bomb, false).Save(dir + "iap_bombbundle_01.png", kPng, true) &&
         Button(OfferMark::Wild, false).Save(dir + "iap_wildbundle_01.png", kPng, true) &&
         Button(OfferMark::Charge, false).Save(dir + "iap_spellcharge_01.png", kPng, true) &&
         Button(OfferMark::Charge, true).Save(dir + "iap_spellcharge_01_selected.png", kPng, true);
}
