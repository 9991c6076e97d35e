/*
 * Fills the catalogue records from their Lua entries: ReadCommon takes the fields shared by the
 * three kinds and each kind's Read adds its own, so a record is complete only after both have run
 * on the same entry.
 */
#include "demos/bms/gamedata/ce_data.h"

using KL3DataRead::Text;

void CEContentInfo::ReadCommon(const LuaPlus::LuaObject& entry) {
  m_Name = Text(entry, "Name");
  m_Unlock = Text(entry, "Unlock");
  m_Purchase = Text(entry, "Purchase");
  m_Cost = Text(entry, "Cost");
  m_IconPurchase = Text(entry, "IconPurchase");
  m_CustomInfo.Parse(Text(entry, "CustomInfo"), true);
}

void SoundtrackInfo::Read(const LuaPlus::LuaObject& entry) {
  m_ImageOff = Text(entry, "ImageOff");
  m_ImageOn = Text(entry, "ImageOn");
  m_ImageLocked = Text(entry, "ImageLocked");
  m_Title = Text(entry, "Title");
}

const char* WallpaperInfo::VariantWord(int32_t variant) {
  switch (variant) {
    case eVariant::Standard:
      return "4x3";
    case eVariant::Wide:
      return "16x9";
    default:
      return "unknown";
  }
}

void WallpaperInfo::Read(const LuaPlus::LuaObject& entry) {
  m_Icon = Text(entry, "Icon");
  m_Preview = Text(entry, "Preview");
  // Each shape has its own pair of keys, built from its word: for v = 1 the word is 16x9 and the
  // keys read are IconLocked16x9 and Image16x9.
  for (int32_t v = 0; v < eVariant::Count; ++v) {
    const std::string word = VariantWord(v);
    m_IconLocked[v] = Text(entry, ("IconLocked" + word).c_str());
    m_Image[v] = Text(entry, ("Image" + word).c_str());
  }
}

void ConceptArtInfo::Read(const LuaPlus::LuaObject& entry) {
  m_Icon = Text(entry, "Icon");
  m_Preview = Text(entry, "Preview");
  m_IconLocked = Text(entry, "IconLocked");
  m_ImageOff = Text(entry, "ImageOff");
  m_ImageOn = Text(entry, "ImageOn");
}
