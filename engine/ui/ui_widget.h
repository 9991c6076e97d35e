#pragma once
// The base of every element of the user interface: a node of the widget tree
// with a name, a parent and an ordered list of named children, a rectangle in
// UI units (the visible screen is 0..1 on each axis, (0, 0) top-left; the
// position kept is absolute), ten state images, an embedded text object,
// per-event handlers, tags, user data and a queue of movers. It answers the
// pointer with visual states and named events, draws itself and its subtree
// (optionally through a render cache), and places itself and fits its text.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/num/named_list.h"
#include "engine/num/named_set.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget_text.h"
#include "engine/util/delegate.h"

class ImageCache;

namespace LuaPlus {
class LuaObject;
}
namespace script {
class WriteLua;
}

namespace ui {

class UIManager;
class UIMover;
class UIProgress;
class UISkinElement;

// The widget kinds; GetTypeName gives their names.
struct eWidgetKind {
  enum Val : int32_t {
    Widget, Panel, Progress, Slider, VerSlider, DropDown, MultiLine, CheckBox, Flash, Video,
    Movie, PartSys, Part2D, Banner, Calendar, Graph, PolyLine, FlexEffect, List, Biped,
    Drag, Roller, ScrollList, TouchScroll, Dial, Coverflow, AutoArrange, Stream, VAnim,
    Count
  };
};

// The widget events; indices without a script name are "unknown".
struct eWidgetEvent {
  enum Val : int32_t {
    OnLoad, GainFocus, LooseFocus, Drag, Drop, MouseOver, MouseOff, Hoover, LmbClick, LmbDblClick,
    LmbRepeat, RmbClick, RmbDblClick, RmbRepeat, LmbRelease, RmbRelease, LmbHold, RmbHold, SliderChange,
    Unnamed19, ClipStarted, ClipEnded, TextEnter, TextInput, CharInput, Selected, UpKey, DownKey,
    LeftKey, RightKey, TabKey, GraphRisen, GraphDropped, MoversDone, Placed,
    Count
  };
};

class UIWidget : public num::NamedList<UIWidget*> {
 public:
  static constexpr int32_t kStateImages = 10;
  static constexpr int32_t kFontAnims = 10;
  static constexpr int32_t kEvents = eWidgetEvent::Count;
  // Image slots: 0 normal, 1 pointer over, 2 pressed, 9 disabled; 3..8 for kinds.
  static constexpr int32_t kDisabledSlot = 9;

  using EventHandler = util::Delegate<void(int32_t, UIWidget*)>;
  using ReleaseFunc = void (*)(void* data);
  // How the widget's over and click sounds are played; the audio device by default.
  using SoundFunc = void (*)(const std::string& name, float volume);
  static SoundFunc s_PlaySound;
  // The number the next clone name carries.
  static int32_t s_CloneCounter;

  struct WIDGET_TAG {
    std::string m_Name;
    std::string m_Value;
  };
  // How often an image is held by shown and by hidden widgets.
  struct IMAGE_COUNT {
    std::string m_Name;
    int32_t m_Shown = 0;
    int32_t m_Hidden = 0;
  };

  // The parent is recorded; the widget is not put in its list.
  explicit UIWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
  ~UIWidget() override;

  static const char* GetTypeNameOf(int32_t kind);
  // The script name of an event index, "unknown" for an unnamed or bad one.
  static const char* GetEventName(int32_t event);
  // The index of a script name (case ignored), -1 for none.
  static int32_t FindEventIndex(const std::string& name);
  static std::string MakeCloneName();
  // The number the next widget loaded without a name carries; from 1.
  static int32_t s_NonameCounter;
  // The snap word of a mode ("none" for 0 or an unknown one), and the mode
  // of a word (case ignored; 0 for anything else).
  static const char* SnapWord(int32_t mode, bool vertical);
  static int32_t SnapFromWord(const std::string& word, bool vertical);

  // --- tree and life cycle ---
  virtual bool Init(const std::string& name, const math::Vec2& localPosition, const math::Vec2& size);
  // Builds the widget from its table of a layout file; always true.
  virtual bool Load(const LuaPlus::LuaObject& table);
  // Once the whole panel is loaded: children in order, then the reverse tab link.
  virtual void PostLoad();
  // Writes the keys Load reads, children included; kinds add theirs in SaveExtra.
  virtual bool Save(script::WriteLua& writer);
  virtual bool SaveExtra(script::WriteLua& writer);
  // A drop-down list the manager holds as its popup: whether its list is
  // open, and closing it. Plain widgets have no list.
  virtual bool IsPopupOpen() const { return false; }
  virtual void ClosePopup() {}
  virtual void OnChildAdded(UIWidget* /*child*/) {}
  virtual void OnChildRemoved() {}
  virtual bool Tick(float dt);
  virtual void RefreshImages(bool recursive);
  virtual void ReloadResources();
  virtual void ReleaseCache(bool free);
  virtual void CollectImageNames(num::NamedSet<IMAGE_COUNT*>& counts, bool parentHidden);
  virtual void Broadcast(int32_t code);
  virtual void RefreshMedia();
  virtual bool HasImage(int32_t slot) const;
  virtual void SetPosition(const math::Vec2& localPosition);
  virtual void SetScreenPosition(const math::Vec2& position);
  virtual void GrowBounds(math::Vec2& min, math::Vec2& max) const;
  virtual void SetColor(uint32_t argb) { m_Color = argb; }
  virtual void SetColorF(float r, float g, float b, float a);
  virtual void Show();
  virtual void Hide();
  virtual bool HasStateImage() const;
  virtual void SetText(const std::string& utf8);
  virtual void SetTextW(const std::u16string& text);
  virtual void SetTextKey(const std::string& utf8);
  virtual void SetTextKeyW(const std::u16string& text);
  virtual void RefreshText();
  virtual void CollectChildren(std::vector<UIWidget*>& list, bool recursive) const;
  virtual UIWidget* CreateNew();
  virtual UIWidget* CloneTree();
  virtual void CopyFrom(const UIWidget& other, bool recursive);
  virtual void ResetImages();
  virtual bool HasMovers() const { return !m_Movers.empty(); }
  virtual void ReloadFont();
  virtual void OnUseMaskChanged() {}
  virtual void RestartImageAnims();
  virtual void OnChildVisibilityChanged(UIWidget* /*child*/) {}
  virtual void OnVisibilityChanged(UIWidget* widget);
  virtual void OnPreRender() {}
  virtual void OnPostRender() {}

  // False for null, an empty name, or a name (hash) already listed: the child
  // stays the caller's then.
  bool AddChild(UIWidget* child);
  // False, changing nothing, for a child that is not listed here.
  bool RemoveChild(UIWidget* child, bool deleteIt, bool clearParent);
  // Refused (false) when a sibling already has the name.
  bool SetName(const std::string& name);
  void ClearChildren();
  UIWidget* GetRoot();
  UIWidget* GetParent() const { return m_Parent; }
  const std::string& GetName() const { return m_Name; }
  UIWidget* GetChild(uint32_t index) const { return At(index); }

  // Depth first, this widget first; names compared without regard to case.
  UIWidget* FindChild(const std::string& name);
  UIWidget* FindChildByName(const std::string& name) { return FindChild(name); }
  UIWidget* FindChildF(const char* format, ...) __attribute__((format(printf, 2, 3)));
  UIWidget* FindOfKind(const std::string& name, int32_t kind);
  UIWidget* FindSlider(const std::string& name) { return FindOfKind(name, eWidgetKind::Slider); }
  UIWidget* FindVerSlider(const std::string& name) { return FindOfKind(name, eWidgetKind::VerSlider); }
  UIProgress* FindProgress(const std::string& name);
  UIWidget* FindDropDown(const std::string& name) { return FindOfKind(name, eWidgetKind::DropDown); }
  UIWidget* FindCheckBox(const std::string& name) { return FindOfKind(name, eWidgetKind::CheckBox); }
  UIWidget* FindVideoWidget(const std::string& name) { return FindOfKind(name, eWidgetKind::Video); }
  UIWidget* FindScrollList(const std::string& name) { return FindOfKind(name, eWidgetKind::ScrollList); }
  UIWidget* FindStreamWidget(const std::string& name) { return FindOfKind(name, eWidgetKind::Stream); }
  void FindChildrenByTag(std::vector<UIWidget*>& list, const std::string& tag, const std::string& value,
                         bool recursive);
  UIWidget* FindFirstTabStop();
  UIWidget* FindWidgetAt(const math::Vec2& point, bool interactiveOnly);
  int32_t GetType() const { return m_Kind; }
  const char* GetTypeName() const { return GetTypeNameOf(m_Kind); }

  // False when the tag is there already.
  bool AddTag(const std::string& name, const std::string& value);
  const WIDGET_TAG* FindTag(const std::string& name) const { return m_Tags.Find(name); }

  void SetActive(bool on);
  void SetVisible(bool on);
  bool IsVisible() const { return m_Visible; }
  bool IsActive() const { return m_Active; }
  bool IsShownInTree() const;
  bool IsEnabledInTree() const;
  void SetSelected(bool on);
  bool RefreshHover(bool blockedAbove);
  math::Vec2 GetLocalPos() const;
  math::Vec2 GetPos(bool absolute, bool climb) const;
  void SetSize(const math::Vec2& size);
  const math::Vec2& GetPosition() const { return m_Position; }
  const math::Vec2& GetSize() const { return m_Size; }

  void SetFont(const std::string& name) { m_Text.SetFont(name); }
  const std::string& GetFontName() const { return m_Text.GetFontName(); }
  void SetFontScale(float scale) { m_Text.SetFontScale(scale); }
  void SetHJust(const std::string& word) { m_Text.SetHJust(word); }
  void SetVJust(const std::string& word) { m_Text.SetVJust(word); }
  void SetCanEdit(bool on) { m_Text.SetCanEdit(on); }
  void SetTextColor(uint32_t argb) { m_Text.m_Colour = argb; }
  void SetTextColorF(float r, float g, float b, float a);
  float GetTextScale() const { return m_Text.GetScale(); }
  // The shown text and the text as set, as UTF-8.
  std::string GetText() const;
  std::string GetSourceText() const;
  void SetTextF(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void SetLabelTextW(const std::u16string& text);

  // The previous data is released first when owned.
  void SetUserData(void* data, ReleaseFunc release);

  void AddMover(UIMover* mover);
  // Each appends a new mover at the back of the queue and gives it (the
  // caller may set its finish callback).
  UIMover* AddMove(float delay, float duration, const math::Vec2& from, const math::Vec2& to);
  // Red, green and blue stay the current colour's; only the alphas are given.
  UIMover* AddCrossFade(float delay, float duration, const math::Vec2& alphas);
  UIMover* AddSetImage(float delay, const std::string& image);
  UIMover* AddHide();
  // A particle effect along the outline, kept until its particles are gone;
  // null while no maker is installed (the particle systems install it).
  UIMover* AddParticles(float delay, float duration, const std::string& file);
  using ParticleMoverMaker = UIMover* (*)(UIWidget* widget, float delay, float duration, const std::string& file);
  static ParticleMoverMaker s_MakeParticleMover;
  void DeleteMovers();
  int32_t StopMovers();
  bool HasActiveMover() const;
  bool HasMoversInTree() const;
  void ClearEventHandlers(bool recursive);

  // --- events and the pointer ---
  // False for an index outside 0..34.
  bool SetEventHandler(int32_t event, const EventHandler& handler);
  bool SetHandlerName(int32_t event, const std::string& command);
  // True when a delegate or a console line handled it.
  bool FireEvent(int32_t event);
  virtual void SetVisualState(int32_t state);
  virtual bool HitTest(const math::Vec2& point) const;
  virtual bool IsInteractive() const;
  virtual bool IsBlockingAt(const math::Vec2& point) const;
  virtual bool ChildBlocksAt(const math::Vec2& point) const;
  virtual UIWidget* GetHoveredWidget();
  bool IsImageAt(const math::Vec2& point) const;
  bool ChildImageAt(const math::Vec2& point) const;
  bool OverlapsRect(const math::Vec2& origin, const math::Vec2& extent, bool interactiveOnly) const;
  virtual void OnEventFired(int32_t /*event*/, bool /*handled*/) {}

  virtual bool OnMouseMove(const math::Vec2& previous, const math::Vec2& current);
  virtual bool OnMouseDrag(const math::Vec2& start, const math::Vec2& current);
  virtual bool OnMouseDrop(int32_t button, const math::Vec2& point, UIWidget* dragged);
  virtual bool OnMouseStill(const math::Vec2& point);
  virtual bool OnMousePress(const math::Vec2& point, bool right);
  virtual bool OnMouseDoubleClick(const math::Vec2& point, bool right);
  virtual bool OnMouseRelease(const math::Vec2& point, bool right);
  virtual bool OnMouseDown(const math::Vec2& point, int32_t button);
  virtual bool OnMouseRepeat(const math::Vec2& point, bool right);
  virtual bool OnMouseHold(const math::Vec2& point, bool right);
  virtual bool OnMouseWheel(int32_t delta, const math::Vec2& point);
  virtual bool OnButtonPress(const math::Vec2& point, int32_t pointer);
  virtual bool OnButtonRelease(const math::Vec2& point, int32_t pointer);
  bool FireMouseLeave();
  bool FireMouseEnter();
  void ClearTipHover() { m_TipHovered = false; }
  void PlayClickSound();

  // --- drawing ---
  virtual bool Render(bool force);
  virtual void RenderOverlay();
  virtual void RenderClipped(const math::Vec2& position, const math::Vec2& clipMin, const math::Vec2& clipMax);
  virtual int32_t StateToImageSlot(int32_t state) const;
  void RenderAt(const math::Vec2& offset, float scale, bool force);
  // Every child at this widget's render offset and scale.
  void RenderChildren(bool force);
  // Slot 0..9; false for another slot.
  bool SetImage(int32_t slot, const std::string& name);
  bool SetStateImage(int32_t state, const std::string& name);
  void SetImageUV(const math::Vec2& topLeft, const math::Vec2& bottomRight);
  void SetUseMask(bool on);
  void SetCached(bool on) { m_Cached = on; }
  void SetCacheRegion(const math::Vec2& topLeft, const math::Vec2& bottomRight);
  void RenderToCache();
  // Stores a visual state without events, starting or reversing the cross-fade.
  void SetStateRaw(int32_t state);
  void SetupImage(UISprite& image, const math::Vec2& position, const math::Vec2& size, float rotation,
                  uint32_t colour) const;
  void MapRect(math::Vec2& corner1, math::Vec2& corner2) const;
  // The slot drawn for the visual state, -1 for none.
  int32_t GetShownSlot() const;
  // The slot fading out over the shown one, -1 while no fade runs.
  int32_t GetFadingSlot() const;
  ImageCache* GetRenderCache() const { return m_RenderCache; }

  // --- placement and text fitting ---
  virtual void Layout(const math::Vec2& areaMin, const math::Vec2& areaMax, bool recursive, const math::Vec2& offset);
  virtual void FitToScreen();
  virtual bool ClampIntoRect(const math::Vec2& min, const math::Vec2& max);
  virtual void StoreLayout();
  float AutoFitText(bool singleLine, float minScale, float maxScale);
  // The free side (the height when vertical) grows or shrinks to the text;
  // the margin is added to it, or multiplies it when not additive.
  void FitSizeToText(bool vertical, float margin, bool additive);

  int32_t m_AutofitMode = 0;  // 0 none, 1 single line, 2 several lines
  UIManager* m_Manager;
  UIWidget* m_Parent;
  UISprite m_StateImages[kStateImages];
  std::string m_FontAnimNames[kFontAnims];
  int32_t m_VisualState = 0;  // 0 normal, 1 pointer over, 2 pressed
  int32_t m_PreviousState = 0;
  UIWidgetText m_Text;
  int32_t m_Kind = eWidgetKind::Widget;
  bool m_HasFontAnims = false;
  std::string m_HandlerNames[kEvents];
  EventHandler m_Handlers[kEvents];
  std::string m_Name;
  std::string m_Tip;
  std::string m_SourceFile;
  bool m_TipHovered = false;
  bool m_Active = true;
  bool m_Visible = true;
  bool m_Floating = false;
  bool m_IsPanel = false;
  bool m_IsPanelRoot = false;
  bool m_Selected = false;
  bool m_CanDrag = false;
  bool m_PlaySoundEvent = true;
  bool m_DisableOverSound = false;
  bool m_DisableClickSound = false;
  std::string m_ClickSound;
  std::string m_OverSound;
  std::string m_Cursor;
  math::Vec2 m_Position{0.0f, 0.0f};
  math::Vec2 m_Size{0.0f, 0.0f};
  math::Vec2 m_UV1{0.0f, 0.0f};
  math::Vec2 m_UV2{0.0f, 0.0f};
  math::Vec2 m_LayoutPos{0.0f, 0.0f};
  math::Vec2 m_LayoutSize{0.0f, 0.0f};
  // How far the last layout moved this widget in from a cropped screen edge;
  // taken back before the next one, so that layouts do not add up.
  math::Vec2 m_EdgeShift{0.0f, 0.0f};
  float m_BaseFontScale = 1.0f;
  float m_Rotation = 0.0f;  // degrees
  uint32_t m_Color = 0xFFFFFFFFu;
  bool m_MirrorX = false;
  bool m_MirrorY = false;
  bool m_Tiled = false;
  void* m_UserData = nullptr;
  ReleaseFunc m_UserDataRelease = nullptr;
  bool m_OwnsUserData = true;
  bool m_Entered = false;
  bool m_Left = false;
  bool m_BlockAll = false;
  bool m_ClickThru = false;
  std::vector<UIMover*> m_Movers;
  std::string m_Next;
  std::string m_Prev;
  bool m_IsPassword = false;
  UISkinElement* m_SkinElement = nullptr;
  bool m_UseMask = false;
  bool m_RenderingToCache = false;
  bool m_Cached = false;
  bool m_CacheRegionValid = true;
  // Left, top, right, bottom; all of the widget until a region is set.
  float m_CacheRegion[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  math::Vec2 m_RenderOffset{0.0f, 0.0f};
  float m_RenderScale = 1.0f;
  int32_t m_SnapH = 0;  // 0 none, 1 left, 2 center, 3 right, 4 fill, 5 full, 6 expand
  int32_t m_SnapV = 0;
  num::NamedSet<WIDGET_TAG*> m_Tags;
  math::Counter m_FadeTimer{0.0f};
  float m_StateFadeTime = -1.0f;
  bool m_LoadingGuard = false;
  bool m_MoverAttached = false;

 protected:
  // Copies the settings a clone shares with its source onto the target.
  void CopySettings(UIWidget& target) const;
  // Manager, parent and kind, then the settings.
  void CopyTo(UIWidget& target) const;

 private:
  static bool ValidEvent(int32_t event);
  // Delegate, else the console line; then the glyph animation and the hook.
  bool Fire(int32_t event);
  void SelectFontAnim(int32_t event);
  void MoveFocusTo(UIWidget* target);
  bool PressLeft(const math::Vec2& point, int32_t pointer);
  bool ReleaseLeft(int32_t pointer);
  void PlaySound(const std::string& name, const std::string& fallback) const;
  bool IsRenderingToCacheInTree() const;
  void DrawImage(UISprite& image, uint32_t colour, bool aboutCentre);
  void DrawCachedPicture();
  void ReleaseUserData();
  math::Vec2 MapPoint(const math::Vec2& p) const { return (p - m_RenderOffset) * m_RenderScale; }

  ImageCache* m_RenderCache = nullptr;
  std::string m_RunningFontAnim;
};

}  // namespace ui
