#pragma once
// The text object every widget embeds: the text as set, as current and as
// shown, its font, scale, colour, alignment and border inside the widget's
// rectangle, the localisation switch, the editing switches and the queue of
// glyph animations. It measures and draws through the font; the editing of a
// focused text box (caret, selection, keys) builds on the fields kept here.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

class Font;
class FontAnimation;

namespace ui {

class UIWidget;

class UIWidgetText {
 public:
  UIWidgetText();
  ~UIWidgetText();
  UIWidgetText(const UIWidgetText&) = delete;
  UIWidgetText& operator=(const UIWidgetText&) = delete;

  // Settings and texts of the other object; the owner and the glyph
  // animations stay this object's own.
  void CopyFrom(const UIWidgetText& other);

  // The widget's rectangle: the box is it less the border on each side.
  void SetRect(const math::Vec2& position, const math::Vec2& size);
  // An unknown name falls back to the font manager's default font.
  void SetFont(const std::string& name);
  Font* GetFont() const { return m_Font; }
  const std::string& GetFontName() const { return m_FontName; }
  // A scale not above 0 is ignored.
  void SetFontScale(float scale);
  float GetScale() const { return m_Scale; }
  // "center", "left", "right" (case ignored); any other word is the centre.
  void SetHJust(const std::string& word);
  // "center", "top", "bottom" (case ignored); any other word is the centre.
  void SetVJust(const std::string& word);
  static const char* HJustName(int32_t value);
  static const char* VJustName(int32_t value);
  // Editing and the swear filter go together.
  void SetCanEdit(bool on);
  void SetSwearFilter(bool on) { m_SwearFilter = on; }
  void SetCanEditMultiline(bool on);
  bool IsEditable() const { return m_Editable; }

  void SetText(std::u16string_view text);
  // The string manager's text for the key (or the key) appended to the current text.
  void AppendText(std::u16string_view key);
  // Resolves the font again and rebuilds the current and shown text and their measure.
  void RefreshText();
  bool ContainsPoint(const math::Vec2& point) const;

  // False when nothing was drawn.
  bool Render(const math::Vec2& offset, float scale);
  void TickAnimations(float seconds);
  // A kind of the glyph-animation factory with its parameters; null for an
  // unknown kind. The first one queued starts at once.
  FontAnimation* AddAnimation(std::string_view kind, std::string_view params);
  // "kind[parameters]".
  FontAnimation* AddAnimationSpec(std::string_view spec);
  // All of them, or only the running one.
  void ClearAnimations(bool all);
  bool IsAnimating() const;
  FontAnimation* FindAnimation(std::string_view name) const;
  FontAnimation* GetRunningAnimation() const { return m_Animations.empty() ? nullptr : m_Animations.front().get(); }

  void PlaceCaret(const math::Vec2& point);
  void SelectAll();
  // Fixes the edited text as the source text.
  void LoseFocus();

  const std::u16string& GetSourceText() const { return m_SourceText; }
  const std::u16string& GetCurrentText() const { return m_CurrentText; }
  const std::u16string& GetShownText() const { return m_ShownText; }

  math::Vec2 m_TextPos{0.0f, 0.0f};
  math::Vec2 m_TextSize{0.0f, 0.0f};
  math::Vec2 m_BorderSize{0.005f, 0.005f};
  int32_t m_VJust = 0;  // 0 centre, 1 top, 2 bottom
  int32_t m_HJust = 0;  // 0 centre, 1 left, 2 right
  math::Vec2 m_BoxPos{0.0f, 0.0f};
  math::Vec2 m_BoxSize{0.0f, 0.0f};
  float m_DrawnBounds[4] = {};
  uint32_t m_Colour = 0xFFFFFFFFu;
  float m_Rotation = 0.0f;
  int32_t m_SelectionStart = 0;
  int32_t m_Caret = 0;
  int32_t m_MaxInput = 256;
  bool m_Localize = true;
  bool m_EditMultiline = false;
  bool m_SwearFilter = false;
  bool m_Underline = false;
  bool m_SpansLines = false;
  bool m_Password = false;
  bool m_PixelSnapping = true;
  UIWidget* m_Owner = nullptr;

 private:
  void RebuildShownText();
  void PlaceText();

  std::u16string m_CurrentText;
  std::u16string m_SourceText;
  std::u16string m_ShownText;
  std::string m_FontName;
  Font* m_Font = nullptr;
  float m_Scale = 1.0f;
  float m_InvScale = 1.0f;
  bool m_Editable = false;
  std::vector<std::unique_ptr<FontAnimation>> m_Animations;
};

}  // namespace ui
