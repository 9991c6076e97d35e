#pragma once
// The screens of the more-games catalogue. Entries with a panel file are
// popups; entries show as images with texts in their parent's panel, as
// items of its scroll list, or in an ordinary panel named by their ParentUI.
// Clicking one opens its web address in the browser or opens its own panel,
// which plays trailers, shows screenshots and lists further entries. While
// such panels are open the music stays off. The object draws nothing itself:
// it works through the popup manager, the UI manager and the panels' widgets.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class UIScrollList;
class UIStreamWidget;
class UIWidget;
}  // namespace ui

namespace gameflow {

struct GameLinkInfo;
class UIPopup;

class UIGameLink {
 public:
  using Factory = UIGameLink* (*)();
  // Hands an address to the desktop; the platform's opener unless a test
  // puts its own in place.
  using UrlOpener = bool (*)(const std::string& url);

  static constexpr const char* kScrollList = "scrolllist";
  static constexpr const char* kTrailers = "trailers";
  static constexpr const char* kTrailerLeft = "trailer_left";
  static constexpr const char* kTrailerRight = "trailer_right";
  static constexpr const char* kScreenshotImage = "screenshot_image";
  static constexpr const char* kScreenshotClose = "exit_btn";
  static constexpr const char* kUpsellTag = "upsell";

  // Made on first use by the factory.
  static UIGameLink& Instance();
  // Null restores the default; the current object is dropped so that the
  // next Instance makes one anew.
  static void SetFactory(Factory factory);
  static void DestroyInstance();
  static UrlOpener s_OpenUrl;

  UIGameLink() = default;
  UIGameLink(const UIGameLink&) = delete;
  UIGameLink& operator=(const UIGameLink&) = delete;

  virtual void LoadPanels();
  virtual void Open(const std::string& name);
  virtual void OnEntryClicked(int32_t event, ui::UIWidget* widget);
  virtual void OnTrailerClicked(int32_t event, ui::UIWidget* widget);
  virtual void OnTrailerClip(int32_t event, ui::UIWidget* widget);
  virtual void OnLinkButton(int32_t event, ui::UIWidget* widget);
  virtual void OnPrevTrailer(int32_t event, ui::UIWidget* widget);
  virtual void OnNextTrailer(int32_t event, ui::UIWidget* widget);
  virtual void OnScreenshotClick(int32_t event, ui::UIWidget* widget);
  virtual void SetPanelOption(bool on) { m_PanelOption = on; }
  virtual bool GetPanelOption() const { return m_PanelOption; }
  virtual void OpenEntry(GameLinkInfo* entry);
  virtual void ShowTrailerPopup(GameLinkInfo* entry);
  virtual ~UIGameLink();
  virtual void AddEntryToPanel(ui::UIWidget* panel, GameLinkInfo* entry);
  virtual void SetupEntryWidgets(ui::UIWidget* panel, GameLinkInfo* entry);
  // The number of trailer names queued.
  virtual int32_t LoadTrailers(ui::UIStreamWidget* stream, GameLinkInfo* entry, bool clearFirst);

  // The UI manager's call for every panel it adds.
  void OnPanelAdded(ui::UIWidget* panel);
  // The popup manager's call once a popup has been hidden.
  void OnPopupClosed(UIPopup* popup);

  // Screenshot number index (from 0) of the entry in one item of a list.
  static void SetupScreenshotItem(ui::UIWidget* item, const GameLinkInfo& entry, int32_t index);

  const std::vector<GameLinkInfo*>& GetOpenPanels() const { return m_OpenPanels; }

  UIPopup* m_TrailerPopup = nullptr;
  GameLinkInfo* m_PendingEntry = nullptr;
  bool m_Busy = false;
  std::vector<GameLinkInfo*> m_OpenPanels;
  bool m_MusicOffWhileOpen = false;
  bool m_MusicTurnedOff = false;
  bool m_PanelOption = false;

 private:
  // Fills the list with the entry's screenshots.
  void FillScreenshots(ui::UIScrollList* list, GameLinkInfo* entry);
  void StepTrailer(ui::UIWidget* widget, int32_t step);
  static void BindEntryItem(ui::UIScrollList* list, ui::UIWidget* widget, void* item, void* self);
  static void BindScreenshotItem(ui::UIScrollList* list, ui::UIWidget* widget, void* item, void* self);
  static void PopupHidden(UIPopup* popup, int32_t id, void* self);
};

// Gives the UI manager the game flow's answers it needs while it loads panels:
// the popups' backdrop and the game links' processing of a new panel.
void InstallUIHooks();

}  // namespace gameflow
