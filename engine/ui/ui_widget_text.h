#pragma once
// The text object every widget embeds: the text as set, as current and as
// shown, its font, scale, colour, alignment and border inside the widget's
// rectangle, the localisation switch, the editing switches and the queue of
// glyph animations. It measures and draws through the font, and edits the
// text of the focused text box: caret, selection, editing keys with repeat,
// typed characters, the clipboard and the blinking caret image.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"

class Font;
class FontAnimation;

namespace input {
struct KeyState;
}

namespace ui {

class UIWidget;
class UISprite;

class UIWidgetText {
 public:
  static constexpr const char* kCaretImage = "ui_img/cursor.png";
  static constexpr const char* kCaretFallbackImage = "framework/blue.png";
  static constexpr const char* kTypingSound = "textbox_new_text";
  using CharFilter = bool (*)(int32_t code);

  // One line's part of the selection, relative to the text's top-left.
  struct SelectionRect {
    float m_X = 0.0f, m_Y = 0.0f, m_Width = 0.0f;
  };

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

  // Editing of the focused text box.
  void KeyDown(const input::KeyState& key);
  // Repeats the key once the repeat counter has run out: after 1 s, then every 0.2 s.
  void KeyHeld(const input::KeyState& key);
  void CharEntered(int32_t code);
  void PlaceCaret(const math::Vec2& point);
  void SelectAll();
  void DragSelect(const math::Vec2& from, const math::Vec2& to);
  // Fixes the edited text as the source text, the last word filtered too.
  void LoseFocus();
  // Index + 1 of the character boundary nearest to the point.
  int32_t CaretIndexAt(const math::Vec2& point);
  // Letters, and digits while Shift is up.
  static bool LettersAndDigitsFilter(int32_t code);

  const math::Vec2& GetCaretPos() const { return m_CaretPos; }
  const math::Vec2& GetCaretSize() const { return m_CaretSize; }
  const std::vector<SelectionRect>& GetSelectionRects() const { return m_SelectionRects; }
  const math::Counter& GetKeyRepeat() const { return m_KeyRepeat; }
  int32_t GetLastChar() const { return m_LastChar; }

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
  bool m_FontCharsOnly = false;
  CharFilter m_CharFilter = nullptr;
  UIWidget* m_Owner = nullptr;

 private:
  void RebuildShownText();
  void PlaceText();
  // Clamps the selection, places the caret bar and builds the selection rectangles.
  void UpdateCaret();
  void ForgetCaret() { m_CaretCacheStart = m_CaretCacheEnd = -1; }
  // Drops trailing characters until the text fits the box; true when any went.
  bool TrimToFit();
  // The text's top-left and the character boundaries of the shown text laid
  // out in the box at the text scale, relative to it.
  struct Boundary {
    math::Vec2 m_Left;  // where the caret stands before character i
    float m_Right = 0.0f;  // the right edge of character i on its line
  };
  void MeasureBoundaries(std::vector<Boundary>& out);
  int32_t DrawFlags() const;
  void RenderCaret(const math::Vec2& offset, float scale);
  void Fire(int32_t event);
  void ReplaceRange(int32_t from, int32_t to, std::u16string_view with);

  std::u16string m_CurrentText;
  std::u16string m_SourceText;
  std::u16string m_ShownText;
  std::string m_FontName;
  Font* m_Font = nullptr;
  float m_Scale = 1.0f;
  float m_InvScale = 1.0f;
  bool m_Editable = false;
  int32_t m_LastChar = 0;
  int32_t m_CaretCacheStart = -1;
  int32_t m_CaretCacheEnd = -1;
  math::Vec2 m_CaretSize{0.0f, 0.0f};
  math::Vec2 m_CaretPos{0.0f, 0.0f};
  math::Counter m_KeyRepeat{1.0f};
  bool m_FastRepeat = false;
  std::unique_ptr<UISprite> m_CaretImage;
  std::vector<SelectionRect> m_SelectionRects;
  std::vector<std::unique_ptr<FontAnimation>> m_Animations;
};

}  // namespace ui
