// The UI manager's panels: loading layout files into panels, the widget
// factory, the z-ordered panel list and its layers, scaling panels authored
// for another screen, fitting them into the visible area, and the per-frame
// tick and drawing.
#include "engine/ui/ui_manager.h"

#include <algorithm>

#include "engine/console/console.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/state_data_abstract.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_calendar.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_gadget_widgets.h"
#include "engine/ui/ui_graph.h"
#include "engine/ui/ui_list_widget.h"
#include "engine/ui/ui_localization.h"
#include "engine/ui/ui_panel_layer.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_small_widgets.h"
#include "engine/ui/ui_version_replacer.h"
#include "engine/ui/ui_streamwidget.h"
#include "engine/ui/ui_touch_scroll.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/profiling_groups.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"

namespace ui {

namespace {

// True from the end of the constructor to the start of the destructor, so a hook can ask without
// creating the manager.
bool g_ManagerAlive = false;

// What the data sets' loading pump calls.
void PumpManagerLoading() {
  // This has to come before Instance, which would otherwise build the manager from inside a
  // loading pump or hand out one already destroyed at exit.
  if (!UIManager::IsAlive()) return;
  UIManager& ui = UIManager::Instance();
  if (ui.m_LoadingCallback) ui.m_LoadingCallback(ui.m_LoadingUserData);
}

// Type names of the layout files and the kind each makes. Kinds without a
// class of their own (here or installed from above) are plain widgets that
// carry their kind number.
struct FactoryRow {
  const char* m_Name;
  int32_t m_Kind;
};
// Names here must be in lower case, because CreateWidget lowers the type name before comparing:
// "CheckBox" in a layout finds the row "checkbox".
constexpr FactoryRow kFactory[] = {
    {"widget", eWidgetKind::Widget},       {"panel", eWidgetKind::Panel},
    {"slider", eWidgetKind::Slider},       {"verslider", eWidgetKind::VerSlider},
    {"progress", eWidgetKind::Progress},   {"dropdown", eWidgetKind::DropDown},
    {"checkbox", eWidgetKind::CheckBox},   {"part2d", eWidgetKind::Part2D},
    {"banner", eWidgetKind::Banner},       {"multiline", eWidgetKind::MultiLine},
    {"graph", eWidgetKind::Graph},         {"polyline", eWidgetKind::PolyLine},
    {"movie", eWidgetKind::Movie},         {"calendar", eWidgetKind::Calendar},
    {"flexeffect", eWidgetKind::FlexEffect}, {"list", eWidgetKind::List},
    {"scrolllist", eWidgetKind::ScrollList}, {"touchscroll", eWidgetKind::TouchScroll},
    {"coverflow", eWidgetKind::Coverflow}, {"biped", eWidgetKind::Biped},
    {"drag", eWidgetKind::Drag},           {"roller", eWidgetKind::Roller},
    {"video", eWidgetKind::Video},         {"dial", eWidgetKind::Dial},
    {"autoarrange", eWidgetKind::AutoArrange}, {"stream", eWidgetKind::Stream},
    {"vanim", eWidgetKind::VAnim},
};

constexpr const char* kTipsPanelName = "_TipsPanel";

// dir/base_variant.ext; the base name comes back through the pointer. A path
// without a folder gets none, so the candidate stays inside the archive.
std::string VariantPath(const std::string& path, const std::string& variant, std::string* baseName) {
  // With variant "hd", "ui/Shop.LUA" splits into "ui", "Shop" and "lua" and becomes
  // "ui/Shop_hd.lua"; only the extension is lowered. The dot is searched in the file part alone,
  // so a dot in a folder name does not split the path.
  const size_t slash = path.find_last_of("/\\");
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = file.rfind('.');
  const std::string base = dot == std::string::npos ? file : file.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : util::ToLower(file.substr(dot + 1));
  if (baseName) *baseName = base;
  return (dir.empty() ? std::string() : dir + "/") + base + "_" + variant + "." + ext;
}

// Tick holds a pending layout back until this turns true; having no Graphics at all counts as not
// usable.
bool DeviceUsable() {
  Graphics* graphics = Graphics::Instance();
  return graphics && graphics->IsDeviceUsable();
}

}  // namespace

// Built on the first call and destroyed at program exit, so code that may run late in shutdown has
// to ask IsAlive first.
UIManager& UIManager::Instance() {
  static UIManager s_Manager;
  return s_Manager;
}

bool UIManager::IsAlive() { return g_ManagerAlive; }

UIManager::UIManager() {
  m_TipDelay.m_Remaining = 0.0f;
  // From here on the loading pump of the data sets reaches m_LoadingCallback through
  // PumpManagerLoading.
  script::PumpLoadHook = &PumpManagerLoading;
  g_ManagerAlive = true;
}

UIManager::~UIManager() {
  // Cleared before the panels go, so code that asks IsAlive while they are being deleted gets
  // false.
  g_ManagerAlive = false;
  // Someone else may have installed a hook in the meantime; only the manager's own is taken out.
  if (script::PumpLoadHook == &PumpManagerLoading) script::PumpLoadHook = nullptr;
  RemoveAllPanels();
  m_BrokenFiles.Clear();
}

// --- panels and files ---

bool UIManager::IsBroken(const std::string& path) {
  // Another archive may hold the file whole.
  const uint32_t mounts = vfs::VFS::Instance().GetMountGeneration();
  // Failures count for one mount generation only: when the number changes the whole list is
  // dropped and each file gets a new try. The number is updated only in this lookup, so AddPanelEx
  // has to ask here before it records a failure.
  if (mounts != m_BrokenUnderMounts) {
    m_BrokenFiles.Clear();
    m_BrokenUnderMounts = mounts;
  }
  return m_BrokenFiles.Find(path) != nullptr;
}

// Runs the layout in a Lua state of its own, builds a widget tree from its global Panel table and
// lists the root on top. If a panel of that name is already listed, that one is returned and
// nothing is built. Null comes back for an empty or broken file, for a root that could not be
// made, and also for the tips panel, which goes to m_TipsPanel instead.
UIWidget* UIManager::AddPanelEx(const std::string& path, RootFactory factory, void* factoryData) {
  if (m_LoadingCallback) m_LoadingCallback(m_LoadingUserData);
  if (path.empty()) {
    KL3_LOG(MSG_ERROR, "Unable to load empty UI file!");
    return nullptr;
  }
  if (IsBroken(path)) return nullptr;
  // Layouts are data: no standard library, and precompiled chunks only from
  // the game's own content (a path from the root is not).
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  if (!state) {
    KL3_LOG(MSG_ERROR, "Unable to load UI panel ", path, "!");
    return nullptr;
  }
  const auto source = !path.empty() && path[0] == '/' ? LuaPlus::eChunkSource::User : LuaPlus::eChunkSource::Game;
  UIWidget* result = nullptr;
  bool broken = false;
  {
    std::string variantName, variantPath;
    // Variants are tried in the order AddVariant received them. One that does not run only leads
    // on to the next, and at the end to the plain path.
    for (const std::string& v : m_Variants) {
      std::string base;
      const std::string candidate = VariantPath(path, v, &base);
      if (script::ScriptHelper::DoFile(state, candidate, false, source)) {
        // The panel is named after the plain file, not after the Name in the variant's table:
        // "ui/shop_hd.lua" loaded for "ui/shop.lua" gives a panel called "shop".
        variantName = base;
        variantPath = candidate;
        KL3_LOG(MSG_COMMENT, "Loaded OS or platform-specific panel for ", path);
        break;
      }
    }
    const bool variant = !variantPath.empty();
    if (!variant && !script::ScriptHelper::DoFile(state, path, false, source)) {
      KL3_LOG(MSG_ERROR, "Unable to load UI panel ", path, "!");
      broken = true;
    }
    // Zero means that the layout states no screen size, and ScalePanelToScreen then leaves the
    // panel alone.
    int32_t assetWidth = 0, assetHeight = 0;
    const LuaPlus::LuaObject system = broken ? LuaPlus::LuaObject() : state->GetGlobal("System");
    if (system.IsBound() && system.IsTable()) {
      assetWidth = script::ScriptHelper::GetTableInt(system, "AssetWidth", 0);
      assetHeight = script::ScriptHelper::GetTableInt(system, "AssetHeight", 0);
      // Read for the panels' show and hide animations, which nothing plays here.
      script::ScriptHelper::GetTableString(system, "ShowAnim", "");
      script::ScriptHelper::GetTableString(system, "HideAnim", "");
    }
    const LuaPlus::LuaObject panel = broken ? LuaPlus::LuaObject() : state->GetGlobal("Panel");
    // A script that ran but left no Panel table is treated like one that would not run, and is not
    // tried again under the same mounts.
    if (!broken && !(panel.IsBound() && panel.IsTable())) {
      KL3_LOG(MSG_ERROR, "Unable to load UI panel ", path, "!");
      broken = true;
    }
    if (!broken) {
      const std::string name = script::ScriptHelper::GetTableString(panel, "Name", "");
      if (name == kTipsPanelName) {
        // The earlier tips panel is freed before the new one is built, so there is at most one,
        // and none if the new one fails to load.
        DeleteTipsPanel();
        m_TipsPanel = CreateWidgetFromTable(nullptr, panel);
        if (m_TipsPanel) {
          m_TipsPanel->m_SourceFile = path;
          KL3_LOG(MSG_LOAD, "TIPS panel loaded from file ", path);
          std::vector<UIWidget*> tips;
          m_TipsPanel->CollectChildren(tips, true);
          for (UIWidget* tip : tips) tip->SetVisible(false);
        }
      } else if ((result = FindPanel(variant ? variantName : name)) == nullptr) {
        UIWidget* root = nullptr;
        // A factory that returns true has the last word: if it leaves root null, no panel is made.
        // On false, the Type in the table decides.
        if (!factory || !factory(&root, panel, factoryData)) root = CreateWidgetFromTable(nullptr, panel);
        if (root) {
          if (variant) root->SetName(variantName);
          root->m_IsPanel = true;
          root->m_IsPanelRoot = true;
          // Listed before PostLoad, so code running there can already find the panel by name. Its
          // source file is set only afterwards, so FindPanelByFile does not know it yet.
          AddExistingPanel(root);
          root->PostLoad();
          KL3_LOG(MSG_LOAD, "UI panel ", root->GetName(), " loaded from file ", path);
          SetPanelFile(root, variant ? variantPath : path);
          // Scaling has to come before fitting, because the layout pass must see the sizes meant
          // for the real screen. The version replacer and m_ProcessNewPanel then receive a panel
          // that is already scaled and placed.
          ScalePanelToScreen(root, assetWidth, assetHeight);
          FitPanels(false, root, false, true);
          if (m_UseVersionReplacement) UIVersionReplacer::Instance().ProcessUIPanel(root);
          if (m_ProcessNewPanel) m_ProcessNewPanel(root);
          result = root;
        }
      }
    }
  }
  // The Lua objects taken from this state ended with the block above; they must not outlive it.
  LuaPlus::LuaState::Destroy(state);
  // The key is the path that was asked for, never a variant's, to match the test at the top. A
  // state that could not be created or a root that failed to load is not recorded, so the next
  // call tries again.
  if (broken) m_BrokenFiles.Add(path, new InvalidPanel{path});
  return result;
}

// Three sources are asked in turn: the maker installed for the kind, MakeGadgetWidget, and the
// switch. A null from one passes the request on, and the default case ends the chain with a plain
// widget, which is why CreateWidgetFromTable uses the result unchecked.
UIWidget* UIManager::CreateWidget(UIWidget* parent, const std::string& typeName) {
  const std::string name = util::ToLower(typeName);
  // A type name without a row keeps this kind, with no message.
  int32_t kind = eWidgetKind::Widget;
  for (const FactoryRow& row : kFactory) {
    if (name == row.m_Name) {
      kind = row.m_Kind;
      break;
    }
  }
  UIWidget* widget = nullptr;
  // The maker list is empty until the first SetWidgetMaker, so its size is tested before the index
  // is used.
  if (static_cast<size_t>(kind) < m_WidgetMakers.size() && m_WidgetMakers[static_cast<size_t>(kind)]) {
    widget = m_WidgetMakers[static_cast<size_t>(kind)](parent);
  }
  if (!widget) widget = MakeGadgetWidget(kind, parent);
  if (!widget) {
    switch (kind) {
      case eWidgetKind::Progress: widget = new UIProgress(parent, std::string()); break;
      case eWidgetKind::Slider: widget = new UISlider(parent, std::string()); break;
      case eWidgetKind::VerSlider: widget = new UIVerSlider(parent, std::string()); break;
      case eWidgetKind::CheckBox: widget = new UICheckBox(parent, std::string()); break;
      case eWidgetKind::DropDown: widget = new UIDropDown(parent, std::string()); break;
      case eWidgetKind::Stream: widget = new UIStreamWidget(parent, std::string()); break;
      case eWidgetKind::ScrollList: widget = new UIScrollList(parent, std::string()); break;
      case eWidgetKind::Movie: widget = new UIMovieWidget(parent, std::string()); break;
      case eWidgetKind::PolyLine: widget = new UIPolyLine(parent, std::string()); break;
      case eWidgetKind::MultiLine: widget = new UIMultiLine(parent, std::string()); break;
      case eWidgetKind::FlexEffect: widget = new UIFlexEffect(parent, std::string()); break;
      case eWidgetKind::Calendar: widget = new UICalendar(parent, std::string()); break;
      case eWidgetKind::Graph: widget = new UIGraph(parent, std::string()); break;
      case eWidgetKind::List: widget = new UIListWidget(parent, std::string()); break;
      case eWidgetKind::TouchScroll: widget = new UITouchScroll(parent, std::string()); break;
      default: widget = new UIWidget(parent, std::string()); break;
    }
  }
  // Written from outside because the default case builds the same class for several kinds. It also
  // replaces whatever kind a maker stored.
  widget->m_Kind = kind;
  return widget;
}

bool UIManager::SetWidgetMaker(int32_t kind, WidgetMaker maker) {
  if (kind < 0 || kind >= eWidgetKind::Count) return false;
  // Grown to full length at once, so any valid kind can be indexed. The new slots are empty and
  // CreateWidget passes over them; giving an empty maker returns a kind to the built-in sources.
  if (m_WidgetMakers.size() < static_cast<size_t>(eWidgetKind::Count)) m_WidgetMakers.resize(eWidgetKind::Count);
  m_WidgetMakers[static_cast<size_t>(kind)] = maker;
  return true;
}

UIWidget* UIManager::CreateWidgetFromTable(UIWidget* parent, const LuaPlus::LuaObject& table) {
  if (!table.IsBound() || !table.IsTable()) return nullptr;
  UIWidget* widget = CreateWidget(parent, script::ScriptHelper::GetTableString(table, "Type", "Widget"));
  // A widget whose Load fails is deleted here, so callers get either a loaded widget or null.
  if (!widget->Load(table)) {
    delete widget;
    return nullptr;
  }
  return widget;
}

// The panel is only created and listed: nothing is scaled, fitted or marked as a panel root here.
UIWidget* UIManager::CreateEmptyPanel(const std::string& name) {
  auto* panel = new UIWidget(nullptr, name);
  AddExistingPanel(panel);
  return panel;
}

void UIManager::AddExistingPanel(UIWidget* widget) {
  // The list is asked rather than m_IsPanel, because AddPanelEx sets that flag beforehand. Adding
  // a listed panel again changes nothing, not even its place. From here the list owns the widget,
  // and RemoveAllPanels deletes it.
  if (!widget || IsPanel(widget)) return;
  m_Panels.push_back(widget);
  widget->m_IsPanel = true;
}

// With destroy false the widget stays alive and the caller has to delete it or list it again. A
// widget that is not listed gives false and is not deleted, whatever destroy says.
bool UIManager::RemovePanel(UIWidget* widget, bool destroy) {
  const auto it = std::find(m_Panels.begin(), m_Panels.end(), widget);
  if (it == m_Panels.end()) return false;
  // Taken out before the delete, so code run by the destructor no longer finds the dying panel in
  // the list.
  m_Panels.erase(it);
  if (destroy) delete widget;
  else widget->m_IsPanel = false;
  return true;
}

void UIManager::RemoveAllPanels() {
  std::vector<UIWidget*> panels;
  // The swap empties m_Panels before the first delete, so a destructor that searches or changes
  // the list neither disturbs this loop nor meets a panel already freed.
  panels.swap(m_Panels);
  for (UIWidget* panel : panels) delete panel;
  DeleteTipsPanel();
}

void UIManager::DeleteTipsPanel() {
  UIWidget* tips = m_TipsPanel;
  // Cleared before the delete, so nothing run by the destructor can reach the dying panel through
  // the member.
  m_TipsPanel = nullptr;
  delete tips;
}

// The search starts at the bottom and ignores case, so of two panels with the same name the lower
// one is returned. The tips panel is kept outside the list and is not found.
UIWidget* UIManager::FindPanel(const std::string& name) const {
  for (UIWidget* panel : m_Panels) {
    if (util::EqualsIgnoreCase(panel->GetName(), name)) return panel;
  }
  return nullptr;
}

UIWidget* UIManager::FindPanelByFile(const std::string& path) const {
  for (UIWidget* panel : m_Panels) {
    if (util::EqualsIgnoreCase(panel->m_SourceFile, path)) return panel;
  }
  return nullptr;
}

void UIManager::SetPanelFile(UIWidget* widget, const std::string& path) {
  if (widget) widget->m_SourceFile = path;
}

UIWidget* UIManager::FindWidget(const std::string& name) const {
  // Goes from the top down, so when several panels hold the name the uppermost one wins. Hidden
  // panels are not skipped here.
  for (size_t i = m_Panels.size(); i-- > 0;) {
    if (UIWidget* found = m_Panels[i]->FindChild(name)) return found;
  }
  return nullptr;
}

bool UIManager::IsPanel(const UIWidget* widget) const {
  return std::find(m_Panels.begin(), m_Panels.end(), widget) != m_Panels.end();
}

int32_t UIManager::GetPanelIndex(const UIWidget* widget) const {
  const auto it = std::find(m_Panels.begin(), m_Panels.end(), widget);
  // A widget outside the list gives 0, the same as the bottom panel; IsPanel tells the two apart.
  return it == m_Panels.end() ? 0 : static_cast<int32_t>(it - m_Panels.begin());
}

UIWidget* UIManager::GetTopPanel(bool visibleOnly, int32_t* index) const {
  for (size_t i = m_Panels.size(); i-- > 0;) {
    if (visibleOnly && !m_Panels[i]->IsVisible()) continue;
    // Written only when a panel is found; on a null result the caller's value is left as it was.
    if (index) *index = static_cast<int32_t>(i);
    return m_Panels[i];
  }
  return nullptr;
}

// Appends from the bottom panel to the top one; what the list already held stays in front.
void UIManager::CollectVisiblePanels(std::vector<UIWidget*>& list) const {
  for (UIWidget* panel : m_Panels) {
    if (panel->IsVisible()) list.push_back(panel);
  }
}

// The end of m_Panels is the top. A panel with a layer rises only as far as its band allows: with
// visible panels of layers 1, 3 and 5, one of layer 3 is inserted before the 5, giving 1, 3, 3, 5.
// Hidden panels, panels without a layer and panels of an equal layer do not stop it.
void UIManager::BringPanelToFront(UIWidget* panel) {
  const auto it = std::find(m_Panels.begin(), m_Panels.end(), panel);
  if (it == m_Panels.end()) return;
  m_Panels.erase(it);
  const UIPanelLayer& layers = UIPanelLayer::Instance();
  const int32_t layer = layers.GetLayer(panel->GetName());
  if (layers.IsLoaded() && layer != UIPanelLayer::kNoLayer) {
    // Below the first visible panel of a higher band, counted from the bottom.
    for (size_t i = 0; i < m_Panels.size(); ++i) {
      const int32_t other = layers.GetLayer(m_Panels[i]->GetName());
      if (m_Panels[i]->IsVisible() && other != UIPanelLayer::kNoLayer && other > layer) {
        m_Panels.insert(m_Panels.begin() + static_cast<std::ptrdiff_t>(i), panel);
        return;
      }
    }
  }
  m_Panels.push_back(panel);
}

void UIManager::MovePanelBelow(UIWidget* panel, UIWidget* other) {
  const auto it = std::find(m_Panels.begin(), m_Panels.end(), panel);
  if (it == m_Panels.end()) return;
  if (it + 1 != m_Panels.end() && *(it + 1) == other) return;
  m_Panels.erase(it);
  // Searched only after the erase, which shifts the positions: from A, B, C, moving C below B
  // leaves A, B and then gives A, C, B. If other is not listed, the panel goes to the very bottom.
  const auto at = std::find(m_Panels.begin(), m_Panels.end(), other);
  m_Panels.insert(at == m_Panels.end() ? m_Panels.begin() : at, panel);
}

void UIManager::AddVariant(const std::string& suffix) {
  // The order of the calls is the order of preference, since both users of m_Variants stop at the
  // first match.
  if (!suffix.empty()) m_Variants.push_back(suffix);
}

// Only asks whether the file exists, whereas AddPanelEx has to run it. The path is changed on true
// and left alone on false.
bool UIManager::ResolveVariantFile(std::string& path) const {
  vfs::VFS& files = vfs::VFS::Instance();
  for (const std::string& v : m_Variants) {
    const std::string candidate = VariantPath(path, v, nullptr);
    if (files.FileExists(candidate)) {
      path = candidate;
      return true;
    }
  }
  return false;
}

void UIManager::ScalePanelToScreen(UIWidget* panel, int32_t assetWidth, int32_t assetHeight) {
  const GraphicsScreen& screen = Graphics::Screen();
  // A layout without an asset size needs no scaling, and a screen height of 0 would end up as the
  // divisor below.
  if (!panel || assetWidth == 0 || assetHeight == 0 || screen.m_Height == 0) return;
  if (static_cast<uint32_t>(assetWidth) == screen.m_Width && static_cast<uint32_t>(assetHeight) == screen.m_Height)
    return;
  // Keeps the height in pixels as authored: with a 768 high asset on a 1536 high screen f is 0.5,
  // so a height of 0.2 becomes 0.1, and both are 153.6 pixels. The same factor is used for x, so
  // shapes keep their proportions.
  const float f = static_cast<float>(assetHeight) / static_cast<float>(screen.m_Height);
  struct Target {
    UIWidget* m_Widget;
    math::Vec2 m_Position;
    math::Vec2 m_Size;
  };
  std::vector<UIWidget*> tree;
  const math::Vec2 p0 = panel->GetPosition(), z0 = panel->GetSize();
  const bool fullScreen = p0.x == 0.0f && p0.y == 0.0f && z0.x == 1.0f && z0.y == 1.0f;
  // A root that covers the whole screen and has no picture, or is recognized as a background, must
  // go on covering it. It then stays as it is and only the collected children are scaled.
  const bool keepRoot = fullScreen && (!panel->HasImage(0) || (m_IsBackgroundPanel && m_IsBackgroundPanel(panel)));
  if (!keepRoot) tree.push_back(panel);
  panel->CollectChildren(tree, true);
  // Every target is taken before the first move: moving a parent carries its children along.
  std::vector<Target> targets;
  targets.reserve(tree.size());
  for (UIWidget* w : tree) targets.push_back({w, w->GetPosition() * f, w->GetSize() * f});
  for (const Target& t : targets) {
    t.m_Widget->SetScreenPosition(t.m_Position);
    t.m_Widget->SetSize(t.m_Size);
  }
}

void UIManager::LayoutAll(bool visibleOnly) {
  math::Vec2 a0, a1;
  GetVisibleArea(&a0, &a1);
  // By index: a panel's placed event may run a line that changes the list.
  for (size_t i = 0; i < m_Panels.size(); ++i) {
    if (!visibleOnly || m_Panels[i]->IsVisible()) m_Panels[i]->Layout(a0, a1, true, math::Vec2(0.0f, 0.0f));
  }
}

void UIManager::FitPanels(bool visibleOnly, UIWidget* widget, bool force, bool notify) {
  // A request for all panels without force only sets a flag, so many requests in one frame cost a
  // single layout in Tick. With force the layout runs now, and the flag is cleared so that Tick
  // does not repeat it.
  if (!widget && !visibleOnly) {
    if (!force) {
      m_LayoutPending = true;
      return;
    }
    m_LayoutPending = false;
  }
  if (!m_VisibleArea) return;
  if (widget) {
    math::Vec2 a0, a1;
    GetVisibleArea(&a0, &a1);
    // A child is also held inside its parent unless it floats. With a visible area from 0 to 1 and
    // a parent at 0.25 of size 0.5, the child gets 0.25 to 0.75.
    if (const UIWidget* parent = widget->GetParent(); parent && !widget->m_Floating) {
      const math::Vec2 p0 = parent->GetPosition(), p1 = p0 + parent->GetSize();
      a0 = math::Vec2(std::max(a0.x, p0.x), std::max(a0.y, p0.y));
      a1 = math::Vec2(std::min(a1.x, p1.x), std::min(a1.y, p1.y));
    }
    widget->Layout(a0, a1, true, math::Vec2(0.0f, 0.0f));
  } else {
    LayoutAll(visibleOnly);
  }
  if (notify) m_LayoutNotify.Notify(this);
}

// --- the frame ---

void UIManager::Tick(float seconds) {
  util::ProfilingScope scope("UI");
  // The flag stays set while the device is not usable, so the layout is put off and not lost. It
  // is cleared before LayoutAll, so a request made during the layout is kept for the next tick.
  if (m_LayoutPending && DeviceUsable()) {
    m_LayoutPending = false;
    if (m_VisibleArea) {
      LayoutAll(false);
      m_LayoutNotify.Notify(this);
    }
  }
  // Focus is dropped once its widget or something above it is disabled. The loop below then gives
  // it to the first tab stop of the highest panel that has one.
  if (m_KeyboardFocus && !m_KeyboardFocus->IsEnabledInTree()) m_KeyboardFocus = nullptr;
  for (size_t i = m_Panels.size(); !m_KeyboardFocus && i-- > 0;) m_KeyboardFocus = m_Panels[i]->FindFirstTabStop();
  // From the top down, by index: a tick may run a line that removes panels.
  for (size_t i = m_Panels.size(); i-- > 0;) {
    // The list may have become shorter since i was chosen, so the index is tested again before
    // use.
    if (i < m_Panels.size()) m_Panels[i]->Tick(seconds);
  }
  TickTips(seconds);
  if (m_DraggedWidget) {
    FontManager::Instance().Print(math::Vec2(0.2f, 0.2f), "%.2f, %.2f", static_cast<double>(m_DragStart.x),
                                  static_cast<double>(m_DragStart.y));
  }
  if (m_HoverRefreshWanted) {
    // Once a panel reports a hit, all panels below it are told they are covered. They are still
    // called, so that they can drop an old hover.
    bool covered = false;
    for (size_t i = m_Panels.size(); i-- > 0;) {
      if (m_Panels[i]->RefreshHover(covered)) covered = true;
    }
    m_HoverRefreshWanted = false;
  }
}

void UIManager::Render(const math::Vec2& offset, float scale) {
  util::ProfilingScope scope("UI_Render");
  if (!m_RoutingEnabled) return;
  // The bottom panel is drawn first. Each overlay directly follows its own panel, so a higher
  // panel also covers the overlays of those below.
  for (size_t i = 0; i < m_Panels.size(); ++i) {
    UIWidget* panel = m_Panels[i];
    if (!panel->IsVisible()) continue;
    panel->RenderAt(offset, scale, false);
    panel->RenderOverlay();
  }
  if (m_TipsPanel) {
    m_TipsPanel->RenderAt(offset, scale, false);
    m_TipsPanel->RenderOverlay();
  }
  // Drawn last, to lie above the panels and the tips.
  if (m_DraggedWidget) m_DraggedWidget->Render(true);
}

// --- refreshing ---

namespace {

template <typename Call>
void ForEachTree(const std::vector<UIWidget*>& panels, UIWidget* tips, Call call) {
  // Goes by index and reads the size each time, so the list may change its storage during a call.
  // The tips panel is passed separately because it is not in the list.
  for (size_t i = 0; i < panels.size(); ++i) call(panels[i]);
  if (tips) call(tips);
}

}  // namespace

void UIManager::RefreshAllText() {
  ForEachTree(m_Panels, m_TipsPanel, [](UIWidget* w) { w->RefreshText(); });
}

void UIManager::ReloadFonts() {
  ForEachTree(m_Panels, m_TipsPanel, [](UIWidget* w) { w->ReloadFont(); });
}

void UIManager::RefreshMedia() {
  ForEachTree(m_Panels, m_TipsPanel, [](UIWidget* w) { w->RefreshMedia(); });
}

void UIManager::ApplyLanguage() {
  // Fonts and scales change first, then the widgets reset their images, and only after that are
  // the localized pictures unloaded.
  UILocalization::Instance().ApplyLanguage(m_CurrentLanguage);
  for (size_t i = m_Panels.size(); i-- > 0;) m_Panels[i]->ResetImages();
  if (m_TipsPanel) m_TipsPanel->ResetImages();
  // Pictures that follow the language load again in the new one when next used.
  SpriteSet::Instance().UnloadLocalized();
}

bool UIManager::RunConsoleCommand(const std::string& line) {
  console::Console::Instance().Execute(line);
  // True says only that the line was handed to the console, not that the command succeeded.
  return true;
}

}  // namespace ui
