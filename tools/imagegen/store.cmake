# The store's tab icons and offer cards, and the powerup bar's buttons. Drawn by imagegen/store.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/store/shop_tab_all.png ui_img/store/shop_tab_lives.png ui_img/store/shop_tab_tokens.png
  ui_img/store/shop_tab_spells.png ui_img/store/shop_tab_outfits.png ui_img/store/iap_add_turns_01.png
  ui_img/store/iap_gatekey_01.png ui_img/store/shop_item_bg_01.png ui_img/store/shop_info_bg.png
  ui_img/store/iap_slashbundle_01.png ui_img/store/iap_bombbundle_01.png ui_img/store/iap_wildbundle_01.png
  ui_img/store/iap_spellcharge_01.png ui_img/store/iap_spellcharge_01_selected.png
)
