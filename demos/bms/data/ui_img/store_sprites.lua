-- The store's tab icons and offer cards, the powerup bar's item buttons and
-- the heroes' heads the out-of-turns dialog shows.
Sprites = {
  { Name = "shop_tab_all", ImageFile = "ui_img/store/shop_tab_all.png", SpriteC = 1 },
  { Name = "shop_tab_lives", ImageFile = "ui_img/store/shop_tab_lives.png", SpriteC = 1 },
  { Name = "shop_tab_tokens", ImageFile = "ui_img/store/shop_tab_tokens.png", SpriteC = 1 },
  { Name = "shop_tab_spells", ImageFile = "ui_img/store/shop_tab_spells.png", SpriteC = 1 },
  { Name = "shop_tab_outfits", ImageFile = "ui_img/store/shop_tab_outfits.png", SpriteC = 1 },
  { Name = "iap_add_turns_01", ImageFile = "ui_img/store/iap_add_turns_01.png", SpriteC = 1 },
  { Name = "iap_gatekey_01", ImageFile = "ui_img/store/iap_gatekey_01.png", SpriteC = 1 },
  { Name = "shop_item_bg_01", ImageFile = "ui_img/store/shop_item_bg_01.png", SpriteC = 1 },
  { Name = "shop_info_bg", ImageFile = "ui_img/store/shop_info_bg.png", SpriteC = 1 },
  { Name = "iap_slashbundle_01", ImageFile = "ui_img/store/iap_slashbundle_01.png", SpriteC = 1 },
  { Name = "iap_bombbundle_01", ImageFile = "ui_img/store/iap_bombbundle_01.png", SpriteC = 1 },
  { Name = "iap_wildbundle_01", ImageFile = "ui_img/store/iap_wildbundle_01.png", SpriteC = 1 },
  { Name = "iap_spellcharge_01", ImageFile = "ui_img/store/iap_spellcharge_01.png", SpriteC = 1 },
  { Name = "iap_spellcharge_01_selected", ImageFile = "ui_img/store/iap_spellcharge_01_selected.png", SpriteC = 1 },
  { Name = "head_cry_jorr", ImageFile = "ui_img/result/jorr.png", SpriteC = 1 },
  { Name = "head_cry_vix", ImageFile = "ui_img/result/vix.png", SpriteC = 1 },
}
