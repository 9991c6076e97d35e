/*
 * Keeps the popups and the queues of requests to show and hide them. ShowPopup and HidePopup
 * record a request, and Tick carries them out: shows first, then hides, then the popups' own
 * ticks. The yes/no box and the prompt are ordinary popups whose texts and buttons are set anew
 * for each question, with the answers held in delegates until a button fires. Widgets and the top
 * popup are held as raw pointers, so OnWidgetDestroyed has to clear them when the UI destroys a
 * widget.
 */
#include "engine/gameflow/ui_popup_manager.h"

#include <algorithm>

#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/num/hash.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"
#include "engine/util/utf8.h"

namespace gameflow {

namespace {

// The popup manager's listener among those told of a widget's end.
constexpr int32_t kWidgetDestroyedListenerId = 0x50505550;

// The size test keeps names of different length apart even if their hashes are equal.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && num::HashString(a, true) == num::HashString(b, true);
}

// "YesNoText" and the like get their text fitted down to a quarter of their scale.
void FitText(ui::UIWidget* widget) {
  // The current scale is the upper bound: a widget at scale 1.0 may shrink to 0.25 but does not
  // grow.
  const float scale = widget->GetTextScale();
  widget->AutoFitText(false, scale * 0.25f, scale);
}

// The label child when there is one, else the widget; the other's own text is emptied.
ui::UIWidget* LabelOf(ui::UIWidget* widget, const std::string& childName, const std::u16string& text) {
  // The search may return the widget itself. Without the second test its text would be set and
  // then emptied at once.
  if (ui::UIWidget* label = widget->FindChildByName(childName); label && label != widget) {
    label->SetTextW(text);
    widget->SetTextW(u"");
    return label;
  }
  widget->SetTextW(text);
  // Null tells the caller that the widget carries its own text.
  return nullptr;
}

}  // namespace

UIPopupManager& UIPopupManager::Instance() {
  static UIPopupManager s_Manager;
  return s_Manager;
}

UIPopupManager::UIPopupManager() {
  ui::UIManager::Instance().m_WidgetNotify[0].Add(kWidgetDestroyedListenerId, &UIPopupManager::OnWidgetDestroyed, this);
}

UIPopupManager::~UIPopupManager() {
  // At exit the UI manager may be destroyed first, and then there is no list left to leave.
  if (ui::UIManager::IsAlive()) ui::UIManager::Instance().m_WidgetNotify[0].Remove(kWidgetDestroyedListenerId);
  // The roots stay with the UI manager, which may already be gone at exit.
  m_Popups.clear();
}

// Told of widgets of all kinds, so most of the work is comparing pointers. Held widgets and click
// bindings are dropped first; the rest applies just when the widget is the root of a popup.
void UIPopupManager::OnWidgetDestroyed(ui::UIWidget* widget, int32_t, void* self) {
  auto* manager = static_cast<UIPopupManager*>(self);
  for (ui::UIWidget** held : {&manager->m_YesWidget, &manager->m_NoWidget, &manager->m_YesTextWidget,
                              &manager->m_NoTextWidget, &manager->m_BackgroundPanel}) {
    if (*held == widget) *held = nullptr;
  }
  std::erase_if(manager->m_WidgetPopups, [widget](const auto& bound) { return bound->m_Widget == widget; });
  const auto gone = std::find_if(manager->m_Popups.begin(), manager->m_Popups.end(),
                                 [widget](const auto& popup) { return popup->m_Root == widget; });
  if (gone == manager->m_Popups.end()) return;
  UIPopup* popup = gone->get();
  // A question whose box went can no longer be answered: its answers, which
  // point at whoever asked, are dropped with it.
  if (SameName(popup->m_Name, manager->m_YesNoPopupName)) {
    manager->m_YesDelegate = Handler();
    manager->m_NoDelegate = Handler();
    manager->m_YesNoPopupName.clear();
  }
  if (SameName(popup->m_Name, kPromptName)) manager->m_PromptDelegate = Handler();
  RemoveQueued(manager->m_ShowQueue, popup->m_Name);
  RemoveQueued(manager->m_HideQueue, popup->m_Name);
  // The pointer must go before the erase below, which destroys the popup. The erase comes last
  // because the steps above still read the popup's name.
  if (manager->m_TopPopup == popup) manager->m_TopPopup = nullptr;
  // Its widgets are being destroyed with the root: the popup lets go of them
  // without touching them.
  popup->m_Root = nullptr;
  manager->m_Popups.erase(gone);
}

UIPopupManager::PopupData* UIPopupManager::FindQueued(const std::vector<std::unique_ptr<PopupData>>& queue,
                                                      const std::string& name) {
  for (const auto& entry : queue) {
    if (SameName(entry->m_Name, name)) return entry.get();
  }
  return nullptr;
}

void UIPopupManager::RemoveQueued(std::vector<std::unique_ptr<PopupData>>& queue, const std::string& name) {
  queue.erase(std::remove_if(queue.begin(), queue.end(),
                             [&](const std::unique_ptr<PopupData>& e) { return SameName(e->m_Name, name); }),
              queue.end());
}

// Matches either the name or the layout file, which lets AddPopup look a popup up by its path.
// Returns -1 when there is none.
int32_t UIPopupManager::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < m_Popups.size(); ++i) {
    const UIPopup* popup = m_Popups[i].get();
    if (SameName(popup->m_Name, name) || SameName(popup->m_File, name)) return static_cast<int32_t>(i);
  }
  return -1;
}

void UIPopupManager::LoadAgainIfEmpty(UIPopup* popup) {
  // A layout that did not load before (not there yet, or broken then) is
  // read again when the popup is asked for.
  if (popup->m_Root == nullptr) popup->Load(popup->m_File);
}

// With load set, an unknown name is created from its layout, so "shop" becomes "ui/shop.ui". The
// front is the end of the list: bringing A forward in A, B, C gives B, C, A.
UIPopup* UIPopupManager::FindPopup(const std::string& name, bool bringToFront, bool load) {
  const int32_t index = IndexOf(name);
  if (index < 0) return load ? AddPopup("ui/" + name + ".ui", kCloseButton) : nullptr;
  UIPopup* popup = m_Popups[static_cast<size_t>(index)].get();
  if (load) LoadAgainIfEmpty(popup);
  if (bringToFront && m_Popups.size() >= 2) {
    // Ownership is taken out before the erase, which would otherwise destroy the popup. The raw
    // pointer stays valid, since the object itself does not move.
    std::unique_ptr<UIPopup> moved = std::move(m_Popups[static_cast<size_t>(index)]);
    m_Popups.erase(m_Popups.begin() + index);
    m_Popups.push_back(std::move(moved));
  }
  return popup;
}

UIPopup* UIPopupManager::AddPopup(const std::string& file, const std::string& closeButtonName) {
  // Searches with load off, because FindPopup with load on calls this method for an unknown name.
  // A popup found here keeps the close button name it was created with.
  if (UIPopup* existing = FindPopup(file, false, false)) {
    LoadAgainIfEmpty(existing);
    return existing;
  }
  m_Popups.push_back(std::make_unique<UIPopup>(file, closeButtonName));
  return m_Popups.back().get();
}

bool UIPopupManager::RefusedAsBusy(const UIPopup* popup) const {
  return m_RefuseWhileBusy && GameFlowManager::Instance().IsBusy() && !popup->m_ShowWhileBusy;
}

bool UIPopupManager::IsAnimating(const UIPopup* popup) {
  return popup->m_Animator || (popup->m_Root && popup->m_Root->HasMovers());
}

void UIPopupManager::CloseDropDown() {
  ui::UIManager& manager = ui::UIManager::Instance();
  if (manager.m_PopupWidget && manager.m_PopupWidget->IsPopupOpen()) manager.m_PopupWidget->ClosePopup();
}

// Queues the request; the popup appears in a later Tick. Null means it has no layout or was
// refused as busy. A popup already visible, animating or queued is returned as it is, and the
// arguments of the repeated call are dropped.
UIPopup* UIPopupManager::ShowPopup(const std::string& name, int32_t a, int32_t b, bool immediate, bool makeTop) {
  UIPopup* popup = FindPopup(name, true, true);
  if (!popup || !popup->m_Root || RefusedAsBusy(popup)) return nullptr;
  if (popup->m_Root->IsVisible() || popup->m_Animator || IsShowQueued(name)) return popup;
  auto entry = std::make_unique<PopupData>();
  *entry = PopupData{name, a, b, immediate, makeTop, static_cast<int32_t>(m_ShowQueue.size())};
  m_ShowQueue.push_back(std::move(entry));
  Raise(kShowQueued, popup);
  return popup;
}

// Does not load or create a popup. A hide is queued just for a popup that is on screen and has no
// active mover; while one is moving, the request is not kept for later.
void UIPopupManager::HidePopup(const std::string& name, int32_t a, int32_t b, bool immediate) {
  UIPopup* popup = FindPopup(name, false, false);
  if (!popup) return;
  bool queued = false;
  const bool onScreen = popup->IsOnScreen();
  if (onScreen && !(popup->m_Root && popup->m_Root->HasActiveMover()) && !IsHideQueued(name)) {
    auto entry = std::make_unique<PopupData>();
    *entry = PopupData{name, a, b, immediate, false, static_cast<int32_t>(m_HideQueue.size())};
    m_HideQueue.push_back(std::move(entry));
    Raise(kHideQueued, popup);
    queued = true;
  }
  // A show still waiting is cancelled as well. If no hide was queued above, the popup is hidden
  // directly and the event raised here, so listeners hear of it once either way.
  if (IsShowQueued(name)) {
    if (!queued) {
      Raise(kHideQueued, popup);
      popup->HideNow();
    }
    RemoveQueued(m_ShowQueue, name);
  }
  if (popup == m_TopPopup) m_TopPopup = nullptr;
}

void UIPopupManager::Tick(float dt) {
  // Taken out first: a show or hide may queue further requests for the next frame.
  std::vector<std::unique_ptr<PopupData>> shows;
  shows.swap(m_ShowQueue);
  // Order numbers come from the queue length and can repeat: after 0, 1, 2 lose their first entry,
  // the next request gets 2 again. The stable sort keeps such equals in the order they were
  // queued.
  std::stable_sort(shows.begin(), shows.end(), [](const auto& x, const auto& y) { return x->m_Order < y->m_Order; });
  for (const auto& entry : shows) {
    // Looked up by name again, since the popup may have been destroyed or moved in the list since
    // the request.
    UIPopup* popup = FindPopup(entry->m_Name, false, true);
    if (!popup) continue;
    if (popup->m_Root) popup->m_Root->RestartImageAnims();
    popup->Show(entry->m_A, entry->m_B, entry->m_Immediate);
    if (entry->m_MakeTop) m_TopPopup = popup;
    CloseDropDown();
  }
  std::vector<std::unique_ptr<PopupData>> hides;
  // Taken after the shows have run, so a hide queued during a show is still handled in this Tick,
  // while a show queued there waits for the next.
  hides.swap(m_HideQueue);
  std::stable_sort(hides.begin(), hides.end(), [](const auto& x, const auto& y) { return x->m_Order < y->m_Order; });
  for (const auto& entry : hides) {
    UIPopup* popup = FindPopup(entry->m_Name, false, false);
    // The conditions are tested again because the shows above may have started movers. A hide that
    // fails here is dropped, not put back.
    if (!popup || !popup->IsOnScreen() || (popup->m_Root && popup->m_Root->HasActiveMover())) continue;
    popup->Hide(entry->m_A, entry->m_B, entry->m_Immediate);
    if (popup == m_TopPopup) m_TopPopup = nullptr;
    CloseDropDown();
  }
  // Repeated each Tick, so a panel opened over the top popup goes behind it again.
  if (m_TopPopup && m_TopPopup->m_Root) {
    ui::UIManager& manager = ui::UIManager::Instance();
    if (manager.GetTopPanel(true) != m_TopPopup->m_Root) manager.BringPanelToFront(m_TopPopup->m_Root);
  }
  // Walks by index because a popup's tick may add popups, and growing the vector would invalidate
  // iterators.
  for (size_t i = 0; i < m_Popups.size(); ++i) m_Popups[i]->Tick(dt);
}

void UIPopupManager::RenderOverlays() {
  for (const auto& popup : m_Popups) popup->RenderOverlay();
}

// One popup receives the event: the first in list order that is visible or has an animator.
void UIPopupManager::OnUIEvent(int32_t horizontal, int32_t vertical, int32_t action) {
  for (const auto& popup : m_Popups) {
    if ((popup->m_Root && popup->m_Root->IsVisible()) || popup->m_Animator) {
      popup->OnUIEvent(horizontal, vertical, action);
      return;
    }
  }
}

// A query just asks and has no effect. Otherwise the result also covers the time in between: with
// no blocking popup, true is still returned while a show is queued or a popup is animating. With
// closeIt, the blocking popup is closed too.
bool UIPopupManager::IsPopupActive(bool query, UIPopup** out, bool closeIt) {
  UIPopup* blocking = nullptr;
  // While a widget holds the capture, a call that is not a query finds no blocking popup and so
  // closes nothing.
  const bool captured = !query && ui::UIManager::IsAlive() && ui::UIManager::Instance().GetCapturedWidget();
  if (!captured) {
    // When m_TopPopup is set, GetTopPopup returns that same popup. If it is not modal or is
    // animating, no other popup is considered in its place.
    if (m_TopPopup && m_TopPopup->m_Modal && !IsAnimating(m_TopPopup)) {
      blocking = m_TopPopup;
    } else if (UIPopup* top = GetTopPopup(); top && top->m_Modal && !IsAnimating(top)) {
      blocking = top;
    }
  }
  if (out) *out = blocking;
  if (!blocking) {
    if (query) return false;
    if (!m_ShowQueue.empty()) return true;
    return std::any_of(m_Popups.begin(), m_Popups.end(), [](const auto& p) { return IsAnimating(p.get()); });
  }
  // An open question without an escape widget is not closed, since hiding it would leave it
  // unanswered. StartPrompt leads here when the layout has no "btn_ok".
  if (!blocking->m_EscapeWidget) {
    const bool prompt = m_PromptDelegate.IsBound() && SameName(blocking->m_Name, kPromptName);
    const bool yesNo = (m_YesDelegate.IsBound() || m_NoDelegate.IsBound()) && SameName(blocking->m_Name, m_YesNoPopupName);
    if (prompt || yesNo) return !query;
  }
  if (closeIt && !query) {
    // Escape acts as a press of the escape widget, so its handler runs and does the hiding. The
    // popup is hidden directly just when the event was not handled.
    const bool handled = blocking->m_EscapeWidget && blocking->m_EscapeWidget->FireEvent(blocking->m_EscapeEvent);
    if (!handled) HidePopup(blocking->m_Name, 0, 0, false);
  }
  return true;
}

// The checks come before anything is changed, so a refused or incomplete box leaves the previous
// question and its answers in place. Heading, image and close button are optional; the text and
// both answer widgets are required.
UIPopup* UIPopupManager::StartYesNo(const YesNoRequest& request) {
  UIPopup* popup = FindPopup(request.m_PopupName, false, true);
  if (!popup || !popup->m_Root) {
    KL3_LOG(MSG_ERROR, "No valid yes/no box created!");
    return nullptr;
  }
  if (RefusedAsBusy(popup)) return nullptr;
  ui::UIWidget* no = popup->GetWidget("NoWidget");
  ui::UIWidget* yes = popup->GetWidget("YesWidget");
  ui::UIWidget* text = popup->GetWidget("YesNoText");
  ui::UIWidget* heading = popup->GetWidget("YesNoHeading");
  ui::UIWidget* image = popup->GetWidget("YesNoImage");
  if (!no || !yes || !text) {
    KL3_LOG(MSG_ERROR, "The Yes/No box is missing required widgets!");
    return nullptr;
  }
  m_NoWidget = no;
  m_YesWidget = yes;
  m_NoTextWidget = LabelOf(no, "NoWidget_txt", request.m_NoLabel);
  m_YesTextWidget = LabelOf(yes, "YesWidget_txt", request.m_YesLabel);
  yes->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &UIPopupManager::OnYes));
  no->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &UIPopupManager::OnNo));
  // Closing the box counts as answering no, and so does escape further down.
  if (ui::UIWidget* close = popup->GetWidget("close_btn")) {
    close->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &UIPopupManager::OnNo));
  }
  m_YesDelegate = request.m_Yes;
  m_NoDelegate = request.m_No;
  m_YesNoPopupName = request.m_PopupName;
  text->SetTextW(request.m_Text);
  FitText(text);
  if (heading) heading->SetTextW(request.m_Heading);
  if (image && !request.m_Image.empty()) image->SetImage(0, request.m_Image);
  popup->m_NavButtons = {yes, no};
  popup->m_IsMessageBox = request.m_IsMessageBox;
  popup->SetEscapeWidget(no, ui::eWidgetEvent::LmbRelease);
  ShowPopup(request.m_PopupName, 0, 0, request.m_Immediate, request.m_MakeTop);
  return popup;
}

void UIPopupManager::OnYes(int32_t event, ui::UIWidget* sender) {
  // Called through a copy, because the callback may start another question or destroy the box, and
  // both assign to m_YesDelegate while it would be running.
  const Handler yes = m_YesDelegate;
  yes(event, sender);
  HidePopup(m_YesNoPopupName, 0, 0, false);
}

void UIPopupManager::OnNo(int32_t event, ui::UIWidget* sender) {
  const Handler no = m_NoDelegate;
  no(event, sender);
  HidePopup(m_YesNoPopupName, 0, 0, false);
}

// Unlike the yes/no box, this one accepts a layout without some of its widgets and fills in those
// it finds.
UIPopup* UIPopupManager::StartPrompt(const std::u16string& title, const std::u16string& message,
                                     const std::u16string& button, const Handler& done, bool immediate, bool makeTop,
                                     bool isMessageBox) {
  UIPopup* popup = FindPopup(kPromptName, false, true);
  if (!popup || !popup->m_Root) {
    KL3_LOG(MSG_ERROR, "No valid prompt box created!");
    return nullptr;
  }
  if (RefusedAsBusy(popup)) return nullptr;
  if (ui::UIWidget* name = popup->GetWidget("namebox")) {
    name->SetTextW(title);
    FitText(name);
  }
  if (ui::UIWidget* text = popup->GetWidget("messagebox")) {
    text->SetTextW(message);
    FitText(text);
  }
  popup->SetWidgetTextW("btn_ok", button, "_txt");
  popup->SetEventHandler("btn_ok", ui::eWidgetEvent::LmbRelease, Handler(this, &UIPopupManager::OnPromptButton));
  popup->SetEventHandler("close_btn", ui::eWidgetEvent::LmbRelease, Handler(this, &UIPopupManager::OnPromptButton));
  // Emptied first, or each prompt would add the button to the list once more.
  popup->m_NavButtons.clear();
  popup->AddNavButton("btn_ok");
  popup->m_IsMessageBox = isMessageBox;
  popup->SetEscapeWidget(popup->GetWidget("btn_ok"), ui::eWidgetEvent::LmbRelease);
  ShowPopup(kPromptName, 0, 0, immediate, makeTop);
  // ShowPopup just queues the box, so the answer is in place before Tick shows it.
  m_PromptDelegate = done;
  return popup;
}

void UIPopupManager::OnPromptButton(int32_t event, ui::UIWidget* sender) {
  // Copied for the same reason as in OnYes: a callback that starts a new prompt replaces
  // m_PromptDelegate.
  const Handler done = m_PromptDelegate;
  done(event, sender);
  HidePopup(kPromptName, 0, 0, false);
}

UIPopup* UIPopupManager::ShowPopupNarrow(const std::string& title, const std::string& message,
                                         const std::string& button, const Handler& done, bool immediate,
                                         bool makeTop, bool isMessageBox) {
  return StartPrompt(util::Utf8ToWide(title), util::Utf8ToWide(message), util::Utf8ToWide(button), done, immediate,
                     makeTop, isMessageBox);
}

// Makes a click on the widget show the popup, after an optional call to before. A widget has one
// binding; a second one is logged and ignored, and the first stays.
void UIPopupManager::SetWidgetPopup(ui::UIWidget* widget, const std::string& popupName, void* beforeObject,
                                    BeforeFunc before, int32_t a, int32_t b) {
  if (!widget) return;
  for (const auto& binding : m_WidgetPopups) {
    if (binding->m_Widget == widget) {
      KL3_LOG(MSG_ERROR, "There's already a popup registered for ", widget->GetName());
      return;
    }
  }
  auto binding = std::make_unique<WidgetPopup>();
  *binding = WidgetPopup{popupName, widget, beforeObject, before, a, b};
  m_WidgetPopups.push_back(std::move(binding));
  widget->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &UIPopupManager::OnBoundWidget));
}

void UIPopupManager::OnBoundWidget(int32_t /*event*/, ui::UIWidget* sender) {
  for (const auto& binding : m_WidgetPopups) {
    if (binding->m_Widget != sender) continue;
    // Copied because the call to before may destroy the widget, which erases the binding. For the
    // same reason the loop is left right after the popup is requested.
    const WidgetPopup copy = *binding;
    if (copy.m_Before) copy.m_Before(copy.m_BeforeObject, 0);
    ShowPopup(copy.m_PopupName, copy.m_A, copy.m_B, false, false);
    return;
  }
}

// Acts on the popups directly instead of queueing. Without animation HideNow is called on all of
// them; with it, popups that are hidden or still moving are passed over.
void UIPopupManager::HideAllPopups(bool animated, int32_t a, int32_t b) {
  for (const auto& popup : m_Popups) {
    if (!animated) {
      popup->HideNow();
    } else if (popup->m_Root && popup->m_Root->IsVisible() && !popup->m_Root->HasMovers() && !popup->m_Animator) {
      popup->Hide(a, b, false);
    }
  }
  m_TopPopup = nullptr;
  CloseDropDown();
}

// Destroying the popups leaves the raw pointers and queued names below without a target, so they
// are reset together with the answers.
void UIPopupManager::Clear() {
  m_Popups.clear();
  m_WidgetPopups.clear();
  m_ShowQueue.clear();
  m_HideQueue.clear();
  m_TopPopup = nullptr;
  m_YesWidget = m_NoWidget = m_YesTextWidget = m_NoTextWidget = nullptr;
  m_YesNoPopupName.clear();
  m_YesDelegate = Handler();
  m_NoDelegate = Handler();
  m_PromptDelegate = Handler();
}

// Queued shows can be added without counting twice, because ShowPopup does not queue a popup that
// is visible or animating. Two on screen and one queued give 3.
int32_t UIPopupManager::CountOpenPopups(bool includePending) const {
  int32_t count = 0;
  for (const auto& popup : m_Popups) count += popup->IsOnScreen() ? 1 : 0;
  return count + (includePending ? static_cast<int32_t>(m_ShowQueue.size()) : 0);
}

int32_t UIPopupManager::CountOpenMessageBoxes() const {
  int32_t count = 0;
  for (const auto& popup : m_Popups) count += (popup->IsOnScreen() && popup->m_IsMessageBox) ? 1 : 0;
  return count;
}

// Counts message boxes and no other popups. The queue is searched too, so a box counts from its
// request on, before Tick shows it.
bool UIPopupManager::IsAnyPopupShown() const {
  if (CountOpenMessageBoxes() > 0) return true;
  for (const auto& entry : m_ShowQueue) {
    const int32_t index = IndexOf(entry->m_Name);
    if (index >= 0 && m_Popups[static_cast<size_t>(index)]->m_IsMessageBox) return true;
  }
  return false;
}

// True when a popup on screen, or one waiting to be shown, has a root with m_BlockAll set.
bool UIPopupManager::IsScreenHeld() const {
  const auto holds = [](const UIPopup* popup) { return popup->m_Root && popup->m_Root->m_BlockAll; };
  for (const auto& popup : m_Popups)
    if (popup->IsOnScreen() && holds(popup.get())) return true;
  for (const auto& queued : m_ShowQueue)
    for (const auto& popup : m_Popups)
      if (SameName(popup->m_Name, queued->m_Name) && holds(popup.get())) return true;
  return false;
}

// A popup made top by request wins. Otherwise it is the one on screen whose panel has the highest
// index: of 3 and 5, the one at 5.
UIPopup* UIPopupManager::GetTopPopup() const {
  if (m_TopPopup) return m_TopPopup;
  if (!ui::UIManager::IsAlive()) return nullptr;
  const ui::UIManager& manager = ui::UIManager::Instance();
  UIPopup* best = nullptr;
  int32_t bestIndex = -1;
  for (const auto& popup : m_Popups) {
    if (!popup->IsOnScreen() || !popup->m_Root) continue;
    const int32_t index = manager.GetPanelIndex(popup->m_Root);
    if (index > bestIndex) {
      bestIndex = index;
      best = popup.get();
    }
  }
  return best;
}

UIPopup* UIPopupManager::FindByRoot(const ui::UIWidget* widget) const {
  for (const auto& popup : m_Popups) {
    // The null test matters because a popup whose layout did not load has a null root and would
    // match a null widget.
    if (widget && popup->m_Root == widget) return popup.get();
  }
  return nullptr;
}

// The pointer is compared and not dereferenced, so a caller may ask about a popup that could be
// gone by now.
bool UIPopupManager::Contains(const UIPopup* popup) const {
  return std::any_of(m_Popups.begin(), m_Popups.end(), [popup](const auto& p) { return p.get() == popup; });
}

}  // namespace gameflow
