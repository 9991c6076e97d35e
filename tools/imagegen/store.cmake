# The store's tab icons, offer cards and offer pictures, and the powerup bar's buttons. Drawn by imagegen/store.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/store/shop_tab_all.png ui_img/store/shop_tab_lives.png ui_img/store/shop_tab_tokens.png
  ui_img/store/shop_tab_spells.png ui_img/store/shop_tab_outfits.png ui_img/store/iap_add_turns_01.png
  ui_img/store/iap_gatekey_01.png ui_img/store/shop_item_bg_01.png ui_img/store/shop_info_bg.png
  ui_img/store/iap_slashbundle_01.png ui_img/store/iap_bombbundle_01.png ui_img/store/iap_wildbundle_01.png
  ui_img/store/iap_spellcharge_01.png ui_img/store/iap_spellcharge_01_selected.png
  ui_img/store/offer_wild.png ui_img/store/offer_bomb.png ui_img/store/offer_row.png
  ui_img/store/offer_charge.png ui_img/store/offer_lives.png ui_img/store/offer_turnsbonus.png
  ui_img/store/offer_turns.png ui_img/store/offer_gatekey.png ui_img/store/offer_maxlives.png
  ui_img/store/offer_tokenbundle.png ui_img/store/offer_gatebundle.png
)
