# The settings screens' language icons, the expert rows' star and the
# traveller slots' marks. Drawn by imagegen/settings.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  settings/lang_portuguese.png settings/lang_dutch.png settings/lang_english.png settings/lang_french.png
  settings/lang_german.png settings/lang_italian.png settings/lang_spanish.png
  settings/lang_brazilian_portuguese.png settings/lang_tagalog.png settings/lang_bisaya.png settings/lang_thai.png
  settings/lang_indonesian.png settings/lang_malay.png settings/lang_vietnamese.png
  settings/lang_chinese_simplified.png settings/lang_chinese_traditional.png settings/lang_japanese.png
  settings/lang_korean.png
  settings/star.png settings/slot_selected.png settings/slot_deselected.png settings/slot_new.png
)
