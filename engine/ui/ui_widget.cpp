// The widget tree: construction and destruction, the child list, lookups by
// name, kind and tag, visibility and activity, the per-frame tick, cloning
// and copying.
#include "engine/ui/ui_widget.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/bass_audio.h"
#include "engine/input/mouse.h"
#include "engine/math/color.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/ui/ui_localization.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_mover.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_skin_element.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace ui {

namespace {

const char* const kTypeNames[eWidgetKind::Count] = {
    "widget",   "panel",  "progress",   "slider", "verslider", "dropdown",   "multiline",   "checkbox",
    "flash",    "video",  "movie",      "partsys", "part2d",   "banner",     "calendar",    "graph",
    "polyline", "flexeffect", "list",   "biped",  "drag",      "roller",     "scrolllist",  "touchscroll",
    "dial",     "coverflow", "autoarrange", "stream", "vanim"};

void PlayThroughAudio(const std::string& name, float volume) {
  audio::BassAudio::Instance().PlaySampleByName(name, volume, 0.0f);
}

// printf rules; what goes past 1023 characters is cut.
std::string FormatCut(const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof(text), format, args);
  return text;
}

bool EndsWithIgnoreCase(const std::string& name, const char* ending) {
  const size_t n = std::char_traits<char>::length(ending);
  return name.size() > n && util::EqualsIgnoreCase(std::string_view(name).substr(name.size() - n), ending);
}

}  // namespace

UIWidget::SoundFunc UIWidget::s_PlaySound = &PlayThroughAudio;
int32_t UIWidget::s_CloneCounter = 0;

UIWidget::UIWidget(UIWidget* parent, const std::string& name)
    : m_Manager(&UIManager::Instance()), m_Parent(parent), m_Name(name) {
  m_Text.m_Owner = this;
  m_FadeTimer.m_Remaining = -1.0f;
}

UIWidget::~UIWidget() {
  // At exit the localisation may already be gone; it is not made again.
  if (UILocalization::Exists()) UILocalization::Instance().UnregisterWidget(this);
  // A tree that outlives the manager has nobody left to tell.
  if (UIManager::IsAlive()) m_Manager->OnWidgetDestroyed(this);
  ClearChildren();
  DeleteMovers();
  delete m_SkinElement;
  m_SkinElement = nullptr;
  ReleaseUserData();
  if (m_RenderCache) {
    if (Graphics* graphics = Graphics::Instance()) graphics->ReleaseImageCache(m_RenderCache);
    m_RenderCache = nullptr;
  }
}

const char* UIWidget::GetTypeNameOf(int32_t kind) {
  return kind >= 0 && kind < eWidgetKind::Count ? kTypeNames[kind] : "widget";
}

std::string UIWidget::MakeCloneName() { return util::Format("Clone_%i", static_cast<int>(s_CloneCounter++)); }

bool UIWidget::Init(const std::string& name, const math::Vec2& localPosition, const math::Vec2& size) {
  SetPosition(localPosition);
  SetSize(size);
  m_UV1 = math::Vec2(0.0f, 0.0f);
  m_UV2 = math::Vec2(1.0f, 1.0f);
  SetColorF(1.0f, 1.0f, 1.0f, 1.0f);
  m_Rotation = 0.0f;
  m_Text.m_Rotation = 0.0f;
  m_Name = name;
  m_Text.SetFont(m_Manager->m_DefaultFontName);
  SetTextW(std::u16string());
  m_Active = true;
  for (int32_t state = 0; state < 3; ++state) {
    UISprite& image = m_StateImages[StateToImageSlot(state)];
    image.m_TexTopLeft = m_UV1;
    image.m_TexBottomRight = m_UV2;
  }
  m_SourceFile = "unknown";
  return true;
}

// --- children ---

bool UIWidget::AddChild(UIWidget* child) {
  if (!child || child->m_Name.empty()) return false;
  if (!Append(HashName(child->m_Name), child)) return false;
  child->m_Parent = this;
  OnChildAdded(child);
  return true;
}

bool UIWidget::RemoveChild(UIWidget* child, bool deleteIt, bool clearParent) {
  if (!child || child->m_Name.empty()) return false;
  if (!Unlink(child)) return false;
  if (clearParent) child->m_Parent = nullptr;
  if (deleteIt && m_OwnsValues) delete child;
  OnChildRemoved();
  return true;
}

bool UIWidget::SetName(const std::string& name) {
  if (!m_Parent) {
    m_Name = name;
    return true;
  }
  UIWidget* holder = m_Parent->FindHashed(m_Parent->HashName(name));
  if (holder && holder != this) return false;
  UIWidget* parent = m_Parent;
  parent->Unlink(this);
  m_Name = name;
  parent->Append(parent->HashName(name), this);
  return true;
}

void UIWidget::ClearChildren() { ClearList(); }

void UIWidget::CollectChildren(std::vector<UIWidget*>& list, bool recursive) const {
  if (!recursive) list.clear();
  for (const Node& n : m_Nodes) {
    list.push_back(n.m_Value);
    if (recursive) n.m_Value->CollectChildren(list, true);
  }
}

UIWidget* UIWidget::GetRoot() {
  UIWidget* w = this;
  while (w->m_Parent) w = w->m_Parent;
  return w;
}

// --- lookups ---

UIWidget* UIWidget::FindChild(const std::string& name) {
  if (util::EqualsIgnoreCase(m_Name, name)) return this;
  for (const Node& n : m_Nodes) {
    if (UIWidget* found = n.m_Value->FindChild(name)) return found;
  }
  return nullptr;
}

UIWidget* UIWidget::FindChildF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string name = FormatCut(format, args);
  va_end(args);
  return FindChild(name);
}

UIWidget* UIWidget::FindOfKind(const std::string& name, int32_t kind) {
  UIWidget* found = FindChild(name);
  return found && found->m_Kind == kind ? found : nullptr;
}

UIProgress* UIWidget::FindProgress(const std::string& name) {
  return static_cast<UIProgress*>(FindOfKind(name, eWidgetKind::Progress));
}

void UIWidget::FindChildrenByTag(std::vector<UIWidget*>& list, const std::string& tag, const std::string& value,
                                 bool recursive) {
  for (const Node& n : m_Nodes) {
    UIWidget* child = n.m_Value;
    const WIDGET_TAG* t = child->m_Tags.Find(tag);
    if (t && (value.empty() || util::EqualsIgnoreCase(t->m_Value, value))) list.push_back(child);
    if (recursive) child->FindChildrenByTag(list, tag, value, true);
  }
}

UIWidget* UIWidget::FindFirstTabStop() {
  for (const UIWidget* w = this; w; w = w->m_Parent) {
    if (!w->m_Active || !w->m_Visible) return nullptr;
  }
  if (!m_Next.empty()) return this;
  for (size_t i = m_Nodes.size(); i-- > 0;) {
    if (UIWidget* hit = m_Nodes[i].m_Value->FindFirstTabStop()) return hit;
  }
  return nullptr;
}

UIWidget* UIWidget::FindWidgetAt(const math::Vec2& point, bool interactiveOnly) {
  if (!m_Visible) return nullptr;
  for (size_t i = m_Nodes.size(); i-- > 0;) {
    if (UIWidget* hit = m_Nodes[i].m_Value->FindWidgetAt(point, interactiveOnly)) return hit;
  }
  return HitTest(point) && (!interactiveOnly || IsInteractive()) ? this : nullptr;
}

bool UIWidget::AddTag(const std::string& name, const std::string& value) {
  auto* tag = new WIDGET_TAG{name, value};
  if (m_Tags.Add(name, tag)) return true;
  delete tag;
  return false;
}

// --- state and geometry ---

void UIWidget::SetActive(bool on) {
  const bool switchingOff = m_Active && !on;
  m_Active = on;
  if (switchingOff && m_VisualState == 1) SetVisualState(0);
}

void UIWidget::SetVisible(bool on) {
  const bool was = m_Visible;
  m_Visible = on;
  if (was == on) return;
  if (was) ReleaseCache(true);
  else RefreshHover(false);
  OnVisibilityChanged(this);
  if (m_Parent) m_Parent->OnChildVisibilityChanged(this);
}

void UIWidget::OnVisibilityChanged(UIWidget* widget) {
  if (!widget->m_Visible) m_Manager->ReleaseCapture(this);
  for (const Node& n : m_Nodes) n.m_Value->OnVisibilityChanged(widget);
}

void UIWidget::Show() {
  if (!m_Visible) SetVisible(true);
}

void UIWidget::Hide() {
  if (m_Visible) SetVisible(false);
}

bool UIWidget::IsShownInTree() const {
  for (const UIWidget* w = this; w; w = w->m_Parent) {
    if (!w->m_Visible) return false;
  }
  return true;
}

bool UIWidget::IsEnabledInTree() const {
  for (const UIWidget* w = this; w; w = w->m_Parent) {
    if (!w->m_Visible || !w->m_Active) return false;
  }
  return true;
}

void UIWidget::SetSelected(bool on) {
  if (on == m_Selected) return;
  m_Selected = on;
  RefreshHover(false);
}

bool UIWidget::RefreshHover(bool blockedAbove) {
  if (!m_Visible || !m_Active) return false;
  const math::Vec2 pointer = input::Mouse::Instance().GetPosition(0);
  const bool hit = HitTest(pointer);
  if (!hit || (blockedAbove && !m_Selected)) SetVisualState(0);
  else SetVisualState(1);
  for (size_t i = m_Nodes.size(); i-- > 0;) m_Nodes[i].m_Value->RefreshHover(blockedAbove);
  return m_BlockAll && hit;
}

bool UIWidget::IsRenderingToCacheInTree() const {
  for (const UIWidget* w = this; w; w = w->m_Parent) {
    if (w->m_RenderingToCache) return true;
  }
  return false;
}

void UIWidget::SetPosition(const math::Vec2& localPosition) {
  const math::Vec2 old = m_Position;
  m_Position = m_Parent ? localPosition + m_Parent->m_Position : localPosition;
  const bool caching = IsRenderingToCacheInTree();
  if (!caching) {
    if (HitTest(input::Mouse::Instance().GetPosition(0))) SetVisualState(std::max(m_VisualState, 1));
    else SetVisualState(0);
  }
  m_Text.SetRect(m_Position, m_Size);
  for (const Node& n : m_Nodes) {
    UIWidget* child = n.m_Value;
    if (!child->m_Floating || caching) child->SetPosition(child->m_Position - old);
  }
}

void UIWidget::SetScreenPosition(const math::Vec2& position) {
  SetPosition(m_Parent ? position - m_Parent->m_Position : position);
}

math::Vec2 UIWidget::GetLocalPos() const { return m_Parent ? m_Position - m_Parent->m_Position : m_Position; }

math::Vec2 UIWidget::GetPos(bool absolute, bool climb) const {
  if (!absolute || !m_Parent) return m_LayoutPos;
  return m_LayoutPos + (climb ? m_Parent->GetPos(!m_Parent->m_IsPanelRoot, true) : m_Parent->m_Position);
}

void UIWidget::SetSize(const math::Vec2& size) {
  if (m_RenderCache &&
      (std::fabs(size.x - m_Size.x) > math::kEpsilon || std::fabs(size.y - m_Size.y) > math::kEpsilon)) {
    if (Graphics* graphics = Graphics::Instance()) graphics->ReleaseImageCache(m_RenderCache);
    m_RenderCache = nullptr;
  }
  m_MirrorX = size.x < 0.0f;
  m_MirrorY = size.y < 0.0f;
  m_Size = math::Vec2(std::fabs(size.x), std::fabs(size.y));
  m_Text.SetRect(m_Position, m_Size);
}

void UIWidget::GrowBounds(math::Vec2& min, math::Vec2& max) const {
  min = math::Vec2(std::min(min.x, m_Position.x), std::min(min.y, m_Position.y));
  max = math::Vec2(std::max(max.x, m_Position.x + m_Size.x), std::max(max.y, m_Position.y + m_Size.y));
  for (const Node& n : m_Nodes) n.m_Value->GrowBounds(min, max);
}

void UIWidget::SetColorF(float r, float g, float b, float a) { SetColor(math::ColorToARGB(r, g, b, a)); }

bool UIWidget::HasImage(int32_t slot) const {
  return slot >= 0 && slot < kStateImages && m_StateImages[slot].HoldsImage();
}

bool UIWidget::HasStateImage() const {
  if (m_SkinElement) return true;
  const int32_t slot = StateToImageSlot(m_VisualState);
  return (slot >= 0 && slot < kStateImages && m_StateImages[slot].HoldsImage()) || m_StateImages[0].HoldsImage();
}

// --- text ---

void UIWidget::SetText(const std::string& utf8) { SetTextW(util::Utf8ToWide(utf8)); }
void UIWidget::SetTextKey(const std::string& utf8) { SetTextKeyW(util::Utf8ToWide(utf8)); }
void UIWidget::SetTextKeyW(const std::u16string& text) { m_Text.AppendText(text); }

void UIWidget::RefreshText() {
  m_Text.RefreshText();
  for (const Node& n : m_Nodes) n.m_Value->RefreshText();
}

void UIWidget::SetTextColorF(float r, float g, float b, float a) { m_Text.m_Colour = math::ColorToARGB(r, g, b, a); }

std::string UIWidget::GetText() const { return util::WideToUtf8(m_Text.GetShownText()); }
std::string UIWidget::GetSourceText() const { return util::WideToUtf8(m_Text.GetSourceText()); }

void UIWidget::SetTextF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatCut(format, args);
  va_end(args);
  SetText(text);
}

void UIWidget::SetLabelTextW(const std::u16string& text) {
  if (m_Nodes.empty()) {
    SetTextW(text);
    return;
  }
  UIWidget* target = m_Nodes.front().m_Value;
  if (m_Nodes.size() > 1) {
    for (const Node& n : m_Nodes) {
      UIWidget* c = n.m_Value;
      if (c->m_Tags.Find("text") || EndsWithIgnoreCase(c->m_Name, "_txt") || EndsWithIgnoreCase(c->m_Name, "_text")) {
        target = c;
        break;
      }
    }
  }
  target->SetTextW(text);
}

// --- user data, movers, handlers ---

void UIWidget::ReleaseUserData() {
  if (!m_UserData || !m_OwnsUserData) return;
  if (m_UserDataRelease) m_UserDataRelease(m_UserData);
  else std::free(m_UserData);
  m_UserData = nullptr;
}

void UIWidget::SetUserData(void* data, ReleaseFunc release) {
  ReleaseUserData();
  m_UserData = data;
  m_UserDataRelease = release;
}

void UIWidget::AddMover(UIMover* mover) {
  if (!mover) return;
  m_Movers.push_back(mover);
  m_MoverAttached = true;
}

UIMover* UIWidget::AddMove(float delay, float duration, const math::Vec2& from, const math::Vec2& to) {
  UIMover* m = new UIMove(this, delay, duration, from, to);
  AddMover(m);
  return m;
}

UIMover* UIWidget::AddCrossFade(float delay, float duration, const math::Vec2& alphas) {
  const auto channel = [this](int shift) { return static_cast<float>((m_Color >> shift) & 0xFFu) / 255.0f; };
  const float r = channel(16), g = channel(8), b = channel(0);
  UIMover* m = new UIXFade(this, delay, duration, math::Vec4(r, g, b, alphas.x), math::Vec4(r, g, b, alphas.y));
  AddMover(m);
  return m;
}

UIMover* UIWidget::AddSetImage(float delay, const std::string& image) {
  UIMover* m = new UISetImage(this, delay, image);
  AddMover(m);
  return m;
}

UIMover* UIWidget::AddHide() {
  UIMover* m = new UIHide(this);
  AddMover(m);
  return m;
}

UIWidget::ParticleMoverMaker UIWidget::s_MakeParticleMover = nullptr;

UIMover* UIWidget::AddParticles(float delay, float duration, const std::string& file) {
  if (!s_MakeParticleMover) {
    KL3_LOG(MSG_ERROR, "widget ", m_Name, ": no particle movers installed for ", file);
    return nullptr;
  }
  UIMover* m = s_MakeParticleMover(this, delay, duration, file);
  AddMover(m);
  return m;
}

void UIWidget::DeleteMovers() {
  std::vector<UIMover*> movers;
  movers.swap(m_Movers);
  for (UIMover* m : movers) delete m;
}

int32_t UIWidget::StopMovers() {
  for (UIMover* m : m_Movers) m->Stop();
  return static_cast<int32_t>(m_Movers.size());
}

bool UIWidget::HasActiveMover() const {
  return std::any_of(m_Movers.begin(), m_Movers.end(), [](const UIMover* m) { return m->CountsAsActive(); });
}

bool UIWidget::HasMoversInTree() const {
  if (!m_Visible) return false;
  if (!m_Movers.empty()) return true;
  return std::any_of(m_Nodes.begin(), m_Nodes.end(), [](const Node& n) { return n.m_Value->HasMoversInTree(); });
}

void UIWidget::ClearEventHandlers(bool recursive) {
  for (EventHandler& h : m_Handlers) h = EventHandler();
  if (!recursive) return;
  for (const Node& n : m_Nodes) n.m_Value->ClearEventHandlers(true);
}

// --- images and resources ---

void UIWidget::RefreshImages(bool recursive) {
  for (UISprite& image : m_StateImages) {
    if (image.HoldsImage()) image.Tick(0.0f);
  }
  if (!recursive) return;
  for (const Node& n : m_Nodes) n.m_Value->RefreshImages(true);
}

void UIWidget::ReloadResources() {
  ReleaseCache(false);
  for (UISprite& image : m_StateImages) {
    const std::string name = image.GetName();
    if (name.empty()) continue;
    const math::Vec2 a = image.m_TexTopLeft, b = image.m_TexBottomRight;
    image.ReleaseImage();
    image.Set(name, a, b, image.m_Additive);
  }
  for (const Node& n : m_Nodes) n.m_Value->ReloadResources();
}

void UIWidget::ReleaseCache(bool free) {
  if (m_RenderCache) {
    if (free) {
      if (Graphics* graphics = Graphics::Instance()) graphics->ReleaseImageCache(m_RenderCache);
      m_RenderCache = nullptr;
    } else {
      m_RenderCache->ReleaseTargets();
    }
  }
  for (const Node& n : m_Nodes) n.m_Value->ReleaseCache(free);
}

void UIWidget::CollectImageNames(num::NamedSet<IMAGE_COUNT*>& counts, bool parentHidden) {
  const bool hidden = parentHidden || !m_Visible;
  for (const UISprite& image : m_StateImages) {
    if (!image.HoldsImage()) continue;
    const std::string name = image.GetName();
    IMAGE_COUNT* record = counts.Find(name);
    if (!record) {
      record = new IMAGE_COUNT{name, 0, 0};
      if (!counts.Add(name, record)) {
        delete record;
        continue;
      }
    }
    ++(hidden ? record->m_Hidden : record->m_Shown);
  }
  for (const Node& n : m_Nodes) n.m_Value->CollectImageNames(counts, hidden);
}

void UIWidget::Broadcast(int32_t code) {
  if (!m_Active) return;
  for (const Node& n : m_Nodes) n.m_Value->Broadcast(code);
}

void UIWidget::RefreshMedia() {
  for (const Node& n : m_Nodes) n.m_Value->RefreshMedia();
}

void UIWidget::ResetImages() {
  for (UISprite& image : m_StateImages) image.RefreshLocalized();
  for (const Node& n : m_Nodes) n.m_Value->ResetImages();
}

void UIWidget::RestartImageAnims() {
  for (UISprite& image : m_StateImages) {
    if (image.GetName().empty()) continue;
    image.Tick(0.0f);
    image.SetAnimTime(0.0f);
  }
  for (const Node& n : m_Nodes) n.m_Value->RestartImageAnims();
}

// --- the tick ---

bool UIWidget::Tick(float dt) {
  if (!m_Movers.empty()) {
    bool removed = false;
    for (size_t i = m_Movers.size(); i-- > 0;) {
      UIMover* m = m_Movers[i];
      if (!m->m_Done || m->m_Stay) continue;
      m_Movers.erase(m_Movers.begin() + static_cast<std::ptrdiff_t>(i));
      delete m;
      removed = true;
      m_Manager->ScheduleHoverRefresh();
    }
    if (removed && m_Movers.empty()) Fire(eWidgetEvent::MoversDone);
    if (!m_Movers.empty() && !m_Movers.front()->m_Done) {
      UIMover* front = m_Movers.front();
      front->Update(dt);
      if (front->m_Done) front->Stop();
    }
  }
  if (!m_Cached && m_RenderCache) {
    if (Graphics* graphics = Graphics::Instance()) graphics->ReleaseImageCache(m_RenderCache);
    m_RenderCache = nullptr;
  }
  if (!m_Visible) return false;
  if (m_FadeTimer.m_Remaining >= 0.0f) m_FadeTimer.Tick(dt);
  m_Entered = m_Left = false;
  const int32_t slot = StateToImageSlot(m_VisualState);
  UISprite& shown = m_StateImages[slot >= 0 && slot < kStateImages ? slot : 0];
  if (shown.HoldsImage()) shown.Tick(dt);
  else m_StateImages[0].Tick(dt);
  m_Text.TickAnimations(dt);
  for (size_t i = 0; i < m_Nodes.size(); ++i) m_Nodes[i].m_Value->Tick(dt);
  if (m_Cached && m_CacheRegionValid) RenderToCache();
  return true;
}

// --- cloning and copying ---

UIWidget* UIWidget::CreateNew() {
  auto* w = new UIWidget(m_Parent, MakeCloneName());
  w->m_Manager = m_Manager;
  w->m_Kind = m_Kind;
  CopySettings(*w);
  return w;
}

UIWidget* UIWidget::CloneTree() {
  UIWidget* copy = CreateNew();
  for (const Node& n : m_Nodes) {
    UIWidget* c = n.m_Value->CloneTree();
    c->m_Parent = nullptr;
    c->SetName(n.m_Value->m_Name);
    if (!copy->AddChild(c)) delete c;
  }
  return copy;
}

void UIWidget::CopyTo(UIWidget& target) const {
  target.m_Manager = m_Manager;
  target.m_Parent = m_Parent;
  target.m_Kind = m_Kind;
  CopySettings(target);
}

void UIWidget::CopySettings(UIWidget& t) const {
  t.m_VisualState = m_VisualState;
  t.m_PreviousState = m_PreviousState;
  t.m_Text.CopyFrom(m_Text);
  t.m_AutofitMode = m_AutofitMode;
  t.m_Tip = m_Tip;
  t.m_SourceFile = m_SourceFile;
  t.m_TipHovered = m_TipHovered;
  t.m_Active = m_Active;
  t.m_Visible = m_Visible;
  t.m_Floating = m_Floating;
  t.m_CanDrag = m_CanDrag;
  t.m_PlaySoundEvent = m_PlaySoundEvent;
  t.m_DisableOverSound = m_DisableOverSound;
  t.m_DisableClickSound = m_DisableClickSound;
  t.m_ClickSound = m_ClickSound;
  t.m_OverSound = m_OverSound;
  t.m_Cursor = m_Cursor;
  t.m_Position = m_Position;
  t.m_LayoutPos = m_LayoutPos;
  t.m_Size = m_Size;
  t.m_LayoutSize = m_LayoutSize;
  t.m_BaseFontScale = m_BaseFontScale;
  t.m_UV1 = m_UV1;
  t.m_UV2 = m_UV2;
  t.m_Rotation = m_Rotation;
  t.m_Color = m_Color;
  t.m_MirrorX = m_MirrorX;
  t.m_MirrorY = m_MirrorY;
  t.m_Tiled = m_Tiled;
  t.m_Entered = m_Entered;
  t.m_Left = m_Left;
  t.m_BlockAll = m_BlockAll;
  t.m_ClickThru = m_ClickThru;
  t.m_SnapH = m_SnapH;
  t.m_SnapV = m_SnapV;
  t.m_Next = m_Next;
  t.m_IsPassword = m_IsPassword;
  t.m_UseMask = m_UseMask;
  bool additive = false;
  for (const UISprite& s : m_StateImages) {
    if (s.HoldsImage()) {
      additive = s.m_Additive;
      break;
    }
  }
  t.m_HasFontAnims = false;
  for (int32_t i = 0; i < kStateImages; ++i) {
    const UISprite& from = m_StateImages[i];
    UISprite& to = t.m_StateImages[i];
    t.m_FontAnimNames[i] = m_FontAnimNames[i];
    t.m_HasFontAnims = t.m_HasFontAnims || !m_FontAnimNames[i].empty();
    to.Set(from.GetName(), from.m_TexTopLeft, from.m_TexBottomRight, additive);
    to.m_TexTopLeft = from.m_TexTopLeft;
    to.m_TexBottomRight = from.m_TexBottomRight;
    to.m_Additive = additive;
    if (m_UseMask && to.GetImage()) to.BuildAlphaMask();
  }
  for (int32_t e = 0; e < kEvents; ++e) {
    t.m_HandlerNames[e] = m_HandlerNames[e];
    t.m_Handlers[e] = m_Handlers[e];
  }
  if (m_SkinElement) {
    delete t.m_SkinElement;
    t.m_SkinElement = UISkinElement::Create(m_SkinElement->GetName());
  }
}

void UIWidget::CopyFrom(const UIWidget& other, bool recursive) {
  m_HasFontAnims = false;
  for (int32_t i = 0; i < kStateImages; ++i) {
    const UISprite& from = other.m_StateImages[i];
    m_StateImages[i].Set(from.GetName(), from.m_TexTopLeft, from.m_TexBottomRight, from.m_Additive);
    m_StateImages[i].m_TexTopLeft = from.m_TexTopLeft;
    m_StateImages[i].m_TexBottomRight = from.m_TexBottomRight;
    m_FontAnimNames[i] = other.m_FontAnimNames[i];
    m_HasFontAnims = m_HasFontAnims || !m_FontAnimNames[i].empty();
  }
  m_Position = other.m_Position;
  m_Size = other.m_Size;
  m_UV1 = other.m_UV1;
  m_UV2 = other.m_UV2;
  m_Rotation = other.m_Rotation;
  m_Text.SetFont(other.m_Text.GetFontName());
  if (!recursive) return;
  for (const Node& n : m_Nodes) {
    UIWidget* child = n.m_Value;
    const UIWidget* match = nullptr;
    if (util::EqualsIgnoreCase(other.m_Name, child->m_Name)) {
      match = &other;
    } else {
      for (const Node& o : other.m_Nodes) {
        if ((match = o.m_Value->FindChild(child->m_Name)) != nullptr) break;
      }
    }
    if (match) child->CopyFrom(*match, true);
  }
}

}  // namespace ui
