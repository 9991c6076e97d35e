/*
 * Keeps the panels of the game link entries filled and reacts to clicks in them. LoadPanels makes
 * the popups and listens for their hiding, while OnPanelAdded puts entries into ordinary panels as
 * these are added. Clicks on entries and trailers end in OpenEntry, which opens an address, shows
 * the trailer popup, or shows the entry's own popup and puts the entry on m_OpenPanels.
 * OnPopupClosed takes it off again and restarts the music when the stack runs empty. Entries
 * travel as raw pointers in user data, list items and stream tags, so they must outlive the
 * widgets that carry them.
 */
#include "engine/gameflow/ui_game_link.h"

#include <cstdio>
#include <vector>

#include "engine/audio/audio_manager.h"
#include "engine/gameflow/game_link_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/platform/system/open_url.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_streamwidget.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace gameflow {

namespace {

using ui::eWidgetEvent;

UIGameLink* MakeDefault() { return new UIGameLink(); }

// Never null, since SetFactory puts MakeDefault in place of null; Instance therefore calls it
// without a check.
UIGameLink::Factory g_Factory = &MakeDefault;

std::unique_ptr<UIGameLink>& Slot() {
  // Made first, so it outlives the object whose destructor leaves its event.
  UIPopupManager::Instance();
  static std::unique_ptr<UIGameLink> s_Instance;
  return s_Instance;
}

// The listener id of the popup manager's hidden event.
constexpr int32_t kPopupListener = 0x6a11;

// Null stands for three cases at once: no root, no child of that name, or a child of another
// widget type. Callers need just one test.
template <typename T>
T* FindTyped(ui::UIWidget* root, const std::string& name) {
  return root ? dynamic_cast<T*>(root->FindChild(name)) : nullptr;
}

// The entry travels with the widget without being handed over.
void AttachEntry(ui::UIWidget* widget, GameLinkInfo* entry) {
  widget->SetUserData(entry, nullptr);
  // Cleared after SetUserData, so that the widget ends up not owning the entry whatever that call
  // does to the flag. One entry can be attached to an image and to a screenshot list at the same
  // time.
  widget->m_OwnsUserData = false;
}

}  // namespace

// May be set to null; OpenEntry then opens no address.
UIGameLink::UrlOpener UIGameLink::s_OpenUrl = &platform::OpenUrl;

UIGameLink& UIGameLink::Instance() {
  std::unique_ptr<UIGameLink>& slot = Slot();
  if (!slot) slot.reset(g_Factory());
  return *slot;
}

// The new factory is stored before the old object goes, so the next Instance call already uses it.
void UIGameLink::SetFactory(Factory factory) {
  g_Factory = factory ? factory : &MakeDefault;
  DestroyInstance();
}

void UIGameLink::DestroyInstance() { Slot().reset(); }

// The popup manager holds this object as the raw self pointer of its listener. Without the
// removal, the next hidden popup would call into a destroyed object.
UIGameLink::~UIGameLink() { UIPopupManager::Instance().m_Events[UIPopupManager::kHidden].Remove(kPopupListener); }

// Handles up to two popups per entry: its own panel and its screenshot popup. A file that fails to
// load is logged and the loop goes on. m_PanelOption is read here, so SetPanelOption must come
// before this call to affect these popups.
void UIGameLink::LoadPanels() {
  UIPopupManager& popups = UIPopupManager::Instance();
  for (GameLinkInfo* entry : GameLinkData::Instance().InOrder()) {
    if (!entry->m_UIFile.empty()) {
      const std::string file = "ui/" + entry->m_UIFile + ".ui";
      UIPopup* popup = popups.AddPopup(file, entry->m_CloseBtn);
      if (popup && popup->m_Root) {
        popup->m_Modal = m_PanelOption;
      } else {
        KL3_LOG(MSG_ERROR, file, " file for ", entry->m_Name, " entry doesn't exist and will be ignored!");
      }
    }
    // Several entries may share one screenshot popup, so it is added only if it can't be found
    // yet.
    if (!entry->m_ScreenshotPopup.empty() && !popups.FindPopup(entry->m_ScreenshotPopup, false, false)) {
      const std::string file = "ui/" + entry->m_ScreenshotPopup + ".ui";
      UIPopup* popup = popups.AddPopup(file, kScreenshotClose);
      if (popup && popup->m_Root) {
        popup->m_Modal = m_PanelOption;
      } else {
        KL3_LOG(MSG_ERROR, file, " screenshot popup for ", entry->m_Name, " entry doesn't exist!");
      }
    }
  }
  // The object passed here comes back as self in PopupHidden. The id must be the one the
  // destructor removes.
  popups.m_Events[UIPopupManager::kHidden].Add(kPopupListener, &UIGameLink::PopupHidden, this);
}

// An unknown name needs no check here if Find gives null, as OpenEntry ignores null. The
// m_MusicTurnedOff flag keeps a second Open from turning the music off again until OnPopupClosed
// resets it.
void UIGameLink::Open(const std::string& name) {
  if (name.empty()) return;
  OpenEntry(GameLinkData::Instance().Find(name));
  if (m_MusicOffWhileOpen && !m_MusicTurnedOff) {
    audio::AudioManager::Instance().TurnMusicOff();
    m_MusicTurnedOff = true;
  }
}

void UIGameLink::OnPanelAdded(ui::UIWidget* panel) {
  if (!panel) return;
  GameLinkData& links = GameLinkData::Instance();
  // With no entries to advertise, the widgets tagged as upsell are hidden, the panel itself
  // included if it has the tag.
  if (links.IsEmpty()) {
    std::vector<ui::UIWidget*> upsell;
    if (panel->FindTag(kUpsellTag)) upsell.push_back(panel);
    panel->FindChildrenByTag(upsell, kUpsellTag, "", true);
    for (ui::UIWidget* w : upsell) w->SetVisible(false);
    return;
  }
  // The loop goes on after a match, because several entries can name the same parent panel. Case
  // is ignored in the comparison.
  for (GameLinkInfo* entry : links.InOrder()) {
    if (entry->m_ParentUI.empty() || !util::EqualsIgnoreCase(entry->m_ParentUI, panel->GetName())) continue;
    AddEntryToPanel(ui::UIManager::Instance().FindPanel(entry->m_ParentUI), entry);
  }
}

// A scroll list takes precedence over named widgets. The entry pointer becomes the item data, and
// BindEntryItem later fills the item's widgets from it.
void UIGameLink::AddEntryToPanel(ui::UIWidget* panel, GameLinkInfo* entry) {
  if (!panel || !entry) return;
  if (auto* list = FindTyped<ui::UIScrollList>(panel, kScrollList)) {
    list->AddItem(entry, -1, nullptr);
    return;
  }
  ui::UIWidget* image = entry->m_ImageWidgetName.empty() ? nullptr : panel->FindChild(entry->m_ImageWidgetName);
  ui::UIWidget* text = entry->m_TextWidgetName.empty() ? nullptr : panel->FindChild(entry->m_TextWidgetName);
  // An image that is already hidden keeps its entry out of the panel: neither handler nor text is
  // set.
  if (image && !image->IsVisible()) return;
  if (entry->m_Valid) {
    if (image) image->SetVisible(true);
    SetupEntryWidgets(panel, entry);
    return;
  }
  // An invalid entry must not leave the panel's placeholder image or text on screen.
  if (image) image->SetVisible(false);
  if (text) text->SetVisible(false);
}

// The panel is either a whole panel or the widget of one list item, since BindEntryItem calls this
// too. Widget names are looked up below whichever it is.
void UIGameLink::SetupEntryWidgets(ui::UIWidget* panel, GameLinkInfo* entry) {
  if (!panel || !entry) return;
  if (ui::UIWidget* image =
          entry->m_ImageWidgetName.empty() ? nullptr : panel->FindChild(entry->m_ImageWidgetName)) {
    // An empty image name leaves the picture that the panel file gave the widget.
    if (!entry->m_ImageOff.empty()) image->SetImage(0, entry->m_ImageOff);
    if (!entry->m_ImageOver.empty()) image->SetImage(1, entry->m_ImageOver);
    AttachEntry(image, entry);
    image->SetEventHandler(eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, &UIGameLink::OnEntryClicked));
  }
  if (ui::UIWidget* text = entry->m_TextWidgetName.empty() ? nullptr : panel->FindChild(entry->m_TextWidgetName)) {
    text->SetVisible(true);
    text->SetText(entry->m_Text);
  }
  // With a trailer popup the trailers play there, so the panel's stream is emptied. Otherwise the
  // names are appended without clearing, which lets sibling entries gather their clips in one
  // stream.
  if (entry->m_Trailer.empty()) return;
  if (auto* stream = FindTyped<ui::UIStreamWidget>(panel, kTrailers)) {
    if (m_TrailerPopup) stream->ClearStream();
    else LoadTrailers(stream, entry, false);
  }
}

void UIGameLink::OnEntryClicked(int32_t /*event*/, ui::UIWidget* widget) {
  // The cast relies on AttachEntry having set the user data. A widget without an entry passes
  // null, which OpenEntry ignores.
  if (widget) OpenEntry(static_cast<GameLinkInfo*>(widget->m_UserData));
}

// An entry without a panel file leads to the trailer popup or the web address; one with a panel
// file shows and fills its popup. Early returns leave m_OpenPanels untouched.
void UIGameLink::OpenEntry(GameLinkInfo* entry) {
  if (!entry) return;
  if (!entry->m_Valid) {
    KL3_LOG(MSG_ERROR, "Attempt to show an invalid entry!");
    return;
  }
  if (entry->m_UIFile.empty()) {
    // OnLinkButton sets m_Busy while it calls back in here. Without that test the link button
    // would show the trailer popup again instead of reaching the address.
    if (m_TrailerPopup && !m_Busy && !entry->m_Trailer.empty()) {
      ShowTrailerPopup(entry);
      return;
    }
    // The opener takes absolute web addresses only and starts no shell.
    if (s_OpenUrl) s_OpenUrl(entry->GetUrl());
    return;
  }
  UIPopup* popup = UIPopupManager::Instance().ShowPopup(entry->m_UIFile, 0, 0, false, false);
  if (!popup) {
    KL3_LOG(MSG_ERROR, "Cannot start ", entry->m_UIFile, " popup!");
    return;
  }
  ui::UIWidget* root = popup->m_Root;
  if (!root) {
    KL3_LOG(MSG_ERROR, "Cannot find ", entry->m_UIFile, " panel!");
    return;
  }
  if (auto* list = FindTyped<ui::UIScrollList>(root, kScrollList)) {
    // Cleared and given its bind handler before the children are added below; otherwise each
    // reopening would add the same items again.
    list->Clear();
    list->SetItemHandler(ui::eScrollListEvent::ItemBind, &UIGameLink::BindEntryItem, this);
  }
  auto* stream = FindTyped<ui::UIStreamWidget>(root, kTrailers);
  ui::UIWidget* left = root->FindChild(kTrailerLeft);
  ui::UIWidget* right = root->FindChild(kTrailerRight);
  if (stream) {
    stream->ClearStream();
    stream->m_Random = true;
    stream->SetEventHandler(eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, &UIGameLink::OnTrailerClicked));
    stream->SetEventHandler(eWidgetEvent::ClipStarted, ui::UIWidget::EventHandler(this, &UIGameLink::OnTrailerClip));
    stream->SetEventHandler(eWidgetEvent::ClipEnded, ui::UIWidget::EventHandler(this, &UIGameLink::OnTrailerClip));
  }
  if (left) left->SetEventHandler(eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, &UIGameLink::OnPrevTrailer));
  if (right) {
    right->SetEventHandler(eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, &UIGameLink::OnNextTrailer));
  }
  for (GameLinkInfo* child : entry->m_Children) AddEntryToPanel(root, child);
  // Counted after the children are added, because SetupEntryWidgets loads their trailers into this
  // stream. No clip hides the stream, one clip shows it without arrows, and two or more show the
  // arrows as well.
  const size_t clips = stream ? stream->GetEntries().size() : 0;
  if (stream) stream->SetVisible(clips >= 1);
  if (left) left->SetVisible(clips >= 2);
  if (right) right->SetVisible(clips >= 2);
  if (auto* shots = entry->m_ScreenshotList.empty() ? nullptr
                                                    : FindTyped<ui::UIScrollList>(root, entry->m_ScreenshotList)) {
    shots->SetEventHandler(eWidgetEvent::LmbRelease,
                           ui::UIWidget::EventHandler(this, &UIGameLink::OnScreenshotClick));
    FillScreenshots(shots, entry);
  }
  // Pushed only once the popup has been shown and has a root, so each element has a panel whose
  // hiding can pop it.
  m_OpenPanels.push_back(entry);
}

void UIGameLink::FillScreenshots(ui::UIScrollList* list, GameLinkInfo* entry) {
  // The entry is attached before any item is added, because BindScreenshotItem finds it through
  // the list's user data.
  AttachEntry(list, entry);
  list->SetItemHandler(ui::eScrollListEvent::ItemBind, &UIGameLink::BindScreenshotItem, this);
  list->Clear();
  // The item data is the screenshot's number, not a pointer.
  for (int32_t i = 0; i < entry->m_ScreenshotCount; ++i) {
    // The first number is 0 and so becomes a null item pointer. BindScreenshotItem must not treat
    // null as a missing item.
    list->AddItem(reinterpret_cast<void*>(static_cast<intptr_t>(i)), -1, nullptr);
  }
}

// Splits the trailer text at commas, semicolons and bars. Empty pieces are skipped, so "a,,b;"
// queues a and b and returns 2; spaces stay part of a name. The entry goes along as the tag that
// the trailer handlers read back.
int32_t UIGameLink::LoadTrailers(ui::UIStreamWidget* stream, GameLinkInfo* entry, bool clearFirst) {
  if (!stream || !entry) return 0;
  if (clearFirst) stream->ClearStream();
  int32_t count = 0;
  std::string name;
  const auto flush = [&]() {
    if (!name.empty()) {
      stream->AddStream(name, entry);
      ++count;
    }
    name.clear();
  };
  for (const char c : entry->m_Trailer) {
    if (c == ',' || c == ';' || c == '|') flush();
    else name += c;
  }
  // The last name has no separator after it and would be lost without this call.
  flush();
  return count;
}

void UIGameLink::StepTrailer(ui::UIWidget* widget, int32_t step) {
  auto* stream = widget ? FindTyped<ui::UIStreamWidget>(widget->GetRoot(), kTrailers) : nullptr;
  if (!stream) return;
  const int32_t n = static_cast<int32_t>(stream->GetEntries().size());
  if (n < 2) return;
  // A selection still pending counts before the clip now playing, so quick presses add up.
  int32_t at = stream->GetWanted() >= 0 ? stream->GetWanted() : stream->GetCurrent();
  if (at < 0) at = 0;
  // Adding n keeps the sum from going negative when stepping back: with 3 clips, from 0 by -1
  // gives (0 - 1 + 3) % 3 = 2.
  stream->SelectStream((at + step + n) % n);
}

void UIGameLink::OnPrevTrailer(int32_t /*event*/, ui::UIWidget* widget) { StepTrailer(widget, -1); }
void UIGameLink::OnNextTrailer(int32_t /*event*/, ui::UIWidget* widget) { StepTrailer(widget, 1); }

// Opens the entry that supplied the current clip, which may be any child listed in the panel.
void UIGameLink::OnTrailerClicked(int32_t /*event*/, ui::UIWidget* widget) {
  auto* stream = dynamic_cast<ui::UIStreamWidget*>(widget);
  if (!stream) return;
  const int32_t at = stream->GetCurrent();
  if (at < 0 || at >= static_cast<int32_t>(stream->GetEntries().size())) return;
  OpenEntry(static_cast<GameLinkInfo*>(stream->GetEntries()[static_cast<size_t>(at)].m_Tag));
}

// Highlights the image of the entry whose clip starts and clears it when the clip ends. Other
// highlights of the popup are cleared first, so two entries are not lit together.
void UIGameLink::OnTrailerClip(int32_t event, ui::UIWidget* widget) {
  if (event != eWidgetEvent::ClipStarted && event != eWidgetEvent::ClipEnded) return;
  auto* stream = dynamic_cast<ui::UIStreamWidget*>(widget);
  if (!stream) return;
  const int32_t at = stream->GetCurrent();
  if (at < 0 || at >= static_cast<int32_t>(stream->GetEntries().size())) return;
  const auto* entry = static_cast<const GameLinkInfo*>(stream->GetEntries()[static_cast<size_t>(at)].m_Tag);
  UIPopup* popup = UIPopupManager::Instance().FindByRoot(stream->GetRoot());
  if (!entry || !popup || !popup->IsOnScreen()) return;
  popup->SetHighlight(entry->m_ImageWidgetName, event == eWidgetEvent::ClipStarted, true);
}

// The widget is the screenshot list, whose user data FillScreenshots set to the entry.
void UIGameLink::OnScreenshotClick(int32_t /*event*/, ui::UIWidget* widget) {
  auto* entry = widget ? static_cast<GameLinkInfo*>(widget->m_UserData) : nullptr;
  if (!entry || entry->m_ScreenshotPopup.empty()) return;
  if (entry->m_ScreenshotBaseName.empty()) {
    KL3_LOG(MSG_ERROR, "No screenshot base name provided for ", entry->m_Name);
    return;
  }
  if (entry->m_ScreenshotCount <= 0) {
    KL3_LOG(MSG_ERROR, "Screenshot count is not set for ", entry->m_Name);
    return;
  }
  UIPopup* popup = UIPopupManager::Instance().ShowPopup(entry->m_ScreenshotPopup, 0, 0, false, false);
  if (!popup || !popup->m_Root) return;
  // The same list name is used in the entry's panel and in the screenshot popup.
  if (auto* list = FindTyped<ui::UIScrollList>(popup->m_Root, entry->m_ScreenshotList)) FillScreenshots(list, entry);
}

void UIGameLink::BindEntryItem(ui::UIScrollList* /*list*/, ui::UIWidget* widget, void* item, void* self) {
  static_cast<UIGameLink*>(self)->SetupEntryWidgets(widget, static_cast<GameLinkInfo*>(item));
}

void UIGameLink::BindScreenshotItem(ui::UIScrollList* list, ui::UIWidget* widget, void* item, void* /*self*/) {
  const auto* entry = list ? static_cast<const GameLinkInfo*>(list->m_UserData) : nullptr;
  if (entry) SetupScreenshotItem(widget, *entry, static_cast<int32_t>(reinterpret_cast<intptr_t>(item)));
}

void UIGameLink::SetupScreenshotItem(ui::UIWidget* item, const GameLinkInfo& entry, int32_t index) {
  ui::UIWidget* image = item ? item->FindChild(kScreenshotImage) : nullptr;
  if (!image) return;
  char name[256];
  // Names count from 1 with at least two digits: base "shot" gives "shot01" for index 0 and
  // "shot10" for index 9. Longer names are cut to fit the buffer.
  std::snprintf(name, sizeof(name), "%s%02d", entry.m_ScreenshotBaseName.c_str(), static_cast<int>(index) + 1);
  for (int32_t state = 0; state < 3; ++state) image->SetStateImage(state, name);
}

// Serves only valid entries that have a trailer and no panel of their own. The entry is kept in
// m_PendingEntry for the link button, and the clips of the entry shown before are cleared.
void UIGameLink::ShowTrailerPopup(GameLinkInfo* entry) {
  if (!m_TrailerPopup || !entry || !entry->m_Valid || !entry->m_UIFile.empty() || entry->m_Trailer.empty()) return;
  m_PendingEntry = entry;
  m_TrailerPopup->Show(0, 0, false);
  if (auto* stream = FindTyped<ui::UIStreamWidget>(m_TrailerPopup->m_Root, "trailer")) LoadTrailers(stream, entry, true);
  m_TrailerPopup->SetEventHandler("link_btn", eWidgetEvent::LmbRelease,
                                  ui::UIWidget::EventHandler(this, &UIGameLink::OnLinkButton));
}

void UIGameLink::OnLinkButton(int32_t /*event*/, ui::UIWidget* /*widget*/) {
  if (m_TrailerPopup) m_TrailerPopup->Hide(0, 0, false);
  // Taken and reset before opening, so a second press finds no entry and does nothing.
  GameLinkInfo* entry = m_PendingEntry;
  m_PendingEntry = nullptr;
  m_Busy = true;
  OpenEntry(entry);
  m_Busy = false;
}

// Called for hidden popups of every kind. If A opened B, hiding B leaves A on the stack and the
// music off; hiding A then empties it and starts the music. The match needs the root widget's name
// to equal m_UIFile, since a loaded popup takes its name from its root.
void UIGameLink::OnPopupClosed(UIPopup* popup) {
  if (!popup || m_OpenPanels.empty()) return;
  if (util::EqualsIgnoreCase(popup->m_Name, m_OpenPanels.back()->m_UIFile)) m_OpenPanels.pop_back();
  if (!m_OpenPanels.empty()) return;
  audio::AudioManager::Instance().StartDefaultMusic(false);
  m_MusicTurnedOff = false;
}

void UIGameLink::PopupHidden(UIPopup* popup, int32_t /*id*/, void* self) {
  static_cast<UIGameLink*>(self)->OnPopupClosed(popup);
}

// The hooks look up the instances at each call, so they keep working after SetFactory or
// DestroyInstance.
void InstallUIHooks() {
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.m_IsBackgroundPanel = [](const ui::UIWidget* panel) {
    return UIPopupManager::Instance().IsBackgroundPanel(panel);
  };
  manager.m_ProcessNewPanel = [](ui::UIWidget* panel) { UIGameLink::Instance().OnPanelAdded(panel); };
}

}  // namespace gameflow
