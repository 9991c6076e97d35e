/*
 * Shows popups through the shared popup manager and keeps them by raw pointer, so both helpers ask
 * Contains before hiding one. The wrapper opens its popup in the constructor; Close, reached from
 * the button, the owner or the destructor, runs once, and IsDone then waits until the root has
 * gone. The queue holds its waiting items sorted by priority. In a Tick it first retires a current
 * item whose time has run out, and may start the next one in the same call.
 */
#include "demos/bms/level/well_popup.h"

#include <algorithm>

#include "demos/bms/level/effects_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/math/color.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/ui/ui_widget.h"
#include "engine/vfx/vfx_blur.h"

namespace {

constexpr int32_t kReleaseEvent = 14;
// The backdrop: half the screen's size, softened by a 3 x 3 box.
constexpr float kBackdropScale = 0.5f;
constexpr int32_t kBackdropKernel = 3;

// Shown, or about to be shown.
bool IsRootShowing(const gameflow::UIPopup* popup) {
  // A null popup or one without a root counts as not showing, so callers need no check of their
  // own.
  if (!popup || !popup->m_Root) return false;
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  return popup->m_Root->IsVisible() || popups.IsShowQueued(popup->m_Name);
}

}  // namespace

// ---- popup wrapper ----

KL3LevelPopup::KL3LevelPopup(const std::string& name) {
  m_Popup = gameflow::UIPopupManager::Instance().FindPopup(name, false, true);
  // A name without a layout file leaves an empty entry: no popup to show.
  if (m_Popup && !m_Popup->m_Root) m_Popup = nullptr;
  if (!m_Popup) return;
  m_Popup->Show(0, 0, false);
  if (m_Popup->GetWidget("close_btn"))
    m_Popup->SetEventHandler("close_btn", kReleaseEvent,
                             gameflow::UIPopup::Handler(this, &KL3LevelPopup::OnCloseButton));
}

// Inside the destructor the virtual call reaches this class's Close, not an override; after an
// earlier Close it does nothing.
KL3LevelPopup::~KL3LevelPopup() { Close(); }

void KL3LevelPopup::Tick(float dt) {
  // Only EndCapture sets the flag again.
  if (m_Backdrop && (!m_Backdrop->GetTarget() || !m_Backdrop->GetTarget()->m_Valid)) m_BackdropCaptured = false;
  if (!m_Fading) return;
  m_FadeTimer.Step(dt);
  m_Alpha = 1.0f - m_FadeTimer.GetProgress();
  // The end of the fade does not hide the popup: IsDone stays false until the root has gone as
  // well.
  if (m_FadeTimer.m_Remaining < 0.0f) m_Done = true;
}

bool KL3LevelPopup::IsDone() const {
  // With no popup to wait for, the flag set by Close or by the fade decides alone.
  if (!m_Popup) return m_Done;
  return m_Done && !IsRootShowing(m_Popup);
}

void KL3LevelPopup::Render() {
  if (!m_Backdrop || !m_Backdrop->GetTarget()) return;
  // A picture the device lost comes back from the copy EndCapture kept.
  if (!m_Backdrop->GetTarget()->m_Valid && !m_Backdrop->Restore()) return;
  m_Backdrop->m_Colour = math::ColorToARGB(m_TintR, m_TintG, m_TintB, m_Alpha);
  m_Backdrop->Draw(math::Vec2(0.0f, 0.0f), 1.0f);
}

bool KL3LevelPopup::HideBackdrop() {
  gameflow::UIPopupManager::Instance().m_HideBackdrop = true;
  return true;
}

bool KL3LevelPopup::BeginCapture() {
  // The blur target is created and sized at the first capture, then reused by later ones.
  if (!m_Backdrop) {
    m_Backdrop = std::make_unique<vfx::VFXBlur>();
    m_BackdropScale = kBackdropScale;
    const GraphicsScreen& screen = Graphics::Screen();
    m_Backdrop->Init(static_cast<int32_t>(screen.m_Width), static_cast<int32_t>(screen.m_Height), 32, m_BackdropScale,
                     kBackdropKernel);
  }
  return m_Backdrop->Begin(0xFF000000u);
}

void KL3LevelPopup::EndCapture() {
  if (!m_Backdrop) return;
  // End has to come before Backup, so that the copy holds the finished picture.
  m_Backdrop->End();
  m_Backdrop->Backup();
  m_BackdropCaptured = true;
}

bool KL3LevelPopup::Close() {
  if (m_Closed) return true;
  // Set before anything is hidden, so a Close that comes back through a handler returns at the
  // check above.
  m_Closed = true;
  m_Done = true;
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // The flag belongs to the manager that all popups share, so it must not stay set after this one
  // closes.
  popups.m_HideBackdrop = false;
  if (m_Popup && popups.Contains(m_Popup)) m_Popup->Hide(0, 0, false);
  return true;
}

void KL3LevelPopup::OnCloseButton(int32_t /*event*/, ui::UIWidget* /*sender*/) { Close(); }

// ---- timed queue ----

void KL3TimedQueueItem::SetPopup(gameflow::UIPopup* popup, float duration) {
  // The priority is left alone: it stays 0 unless the pusher sets it.
  m_Kind = eKind::Popup;
  m_Popup = popup;
  m_Duration = duration;
}

void KL3TimedQueueItem::SetEffect(const std::string& effect, const std::string& sound, float duration,
                                  const math::Vec2& position, float scaleFrom, float scaleTo) {
  m_Kind = eKind::Effect;
  m_Effect = effect;
  m_Sound = sound;
  m_Duration = duration;
  m_Position = position;
  m_ScaleFrom = scaleFrom;
  m_ScaleTo = scaleTo;
}

KL3TimedQueue::~KL3TimedQueue() {
  CloseCurrent();
  m_Items.clear();
}

void KL3TimedQueue::Push(const KL3TimedQueueItem& item) {
  // Before the first item of a lower priority, so equal priorities keep their order.
  const auto at = std::find_if(m_Items.begin(), m_Items.end(),
                               [&item](const KL3TimedQueueItem& other) { return other.m_Priority < item.m_Priority; });
  // With priorities 2, 1, 1 waiting, a new 2 goes in at index 1 and a new 1 at the end.
  m_Items.insert(at, item);
}

void KL3TimedQueue::CloseCurrent() {
  if (m_CurrentPopup) {
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    if (popups.Contains(m_CurrentPopup)) popups.HidePopup(m_CurrentPopup->m_Name, 0, 0, false);
    m_CurrentPopup = nullptr;
  }
  // An effect is merely forgotten here; nothing tells it to stop.
  m_CurrentEffect = false;
}

bool KL3TimedQueue::IsCurrentShowing() const {
  if (m_CurrentPopup)
    return gameflow::UIPopupManager::Instance().Contains(m_CurrentPopup) && IsRootShowing(m_CurrentPopup);
  // Without a running hook an effect counts as over at once, and the next item may start.
  if (m_CurrentEffect) return m_EffectRunning && m_EffectRunning();
  return false;
}

void KL3TimedQueue::Tick(float dt) {
  Step(dt);
  // The time is an upper limit: a popup that disappears earlier frees the place at once.
  if (m_Remaining < 0.0f && IsCurrentShowing()) CloseCurrent();
  if (m_Items.empty() || IsCurrentShowing()) return;
  // A copy, because the erase below destroys the queued item.
  const KL3TimedQueueItem item = m_Items.front();
  m_Items.erase(m_Items.begin());
  m_Duration = m_Remaining = item.m_Duration;
  m_CurrentPopup = nullptr;
  m_CurrentEffect = false;
  if (item.m_Kind == KL3TimedQueueItem::eKind::Popup && item.m_Popup) {
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    if (popups.Contains(item.m_Popup)) m_CurrentPopup = popups.ShowPopup(item.m_Popup->m_Name, 0, 0, false, false);
    // Counterpart of the SetActive(false) a popup may get while it waits in the queue.
    if (m_CurrentPopup && m_CurrentPopup->m_Root) m_CurrentPopup->m_Root->SetActive(true);
  } else if (item.m_Kind == KL3TimedQueueItem::eKind::Effect && m_StartEffect) {
    m_CurrentEffect = m_StartEffect(item);
  }
  if (!item.m_Sound.empty()) KL3LevelSound::Play(item.m_Sound, 1.0f);
}
