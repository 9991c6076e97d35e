/*
 * Makes the brush that edits a parallax layer according to the layer's kind, and runs it. A brush
 * works on the layer its base class took from the editor; all but the video brush build a panel
 * and fill it from that layer. Edits run the other way: a field's handler writes the value into
 * the layer, while a key or button opens a list whose choice arrives in OnSelect and goes to the
 * layer's SetFile. The image and vector animation brushes stay open after a choice; the figure and
 * video brushes set m_Done.
 */
#include "engine/editor/bgp_layer_brushes.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/background/bgp_layer_kinds.h"
#include "engine/background/bgp_layer_vanim.h"
#include "engine/background/bgp_scene.h"
#include "engine/bones/biped_animation.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_data.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/editor_textselect.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_manager.h"

namespace background {

using math::Vec2;
using Handler = ui::UIWidget::EventHandler;

namespace {

constexpr const char* kPanelName = "__UI_IMAGE_LAYER";
constexpr const char* kAnimHelp =
    " BIPED SETUP BRUSH\nA : Apply an animation. Remember to delete Mega.pak if you've re-exported animations\n";
const Vec2 kDefaultSize(-1.0f, -1.0f);

// Asked before a letter key is taken as a command, so that typing an A, J or S into a field does
// not open a list.
bool HasTextFocus() { return ui::UIManager::Instance().GetFocusedText() != nullptr; }

std::string Pixels(int32_t value) {
  // The longest value, -2147483648, needs 11 characters and the terminator, so 32 bytes never cut
  // a number short.
  char text[32];
  std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
  return text;
}

}  // namespace

// Goes from the layer to its scene and on to the scene's editor, and gives null when one of them
// is missing or no kind matches. The caller takes over the new brush. The brush is not handed the
// layer: its base looks up the editor's current layer, so this one has to be current when the call
// is made.
editor::EditorBrush* MakeLayerBrush(BGPLayer* layer) {
  BGPScene* scene = layer ? layer->GetScene() : nullptr;
  editor::EditorMain* owner = scene ? scene->GetEditor() : nullptr;
  if (!owner) return nullptr;
  // A dynamic_cast also matches derived classes, so a kind derived from one of these must be
  // tested before its base.
  if (dynamic_cast<BGPLayerImage*>(layer)) return new BGPLayerImageBrush(owner);
  if (dynamic_cast<BGPLayerVAnim*>(layer)) return new BGPLayerVAnimBrush(owner);
  if (dynamic_cast<BGPLayerBiped*>(layer)) return new BGPLayerBipedBrush(owner);
  if (dynamic_cast<BGPLayerStream*>(layer)) return new BGPLayerStreamBrush(owner);
  return nullptr;
}

// ---- images ----

BGPLayerImageBrush::BGPLayerImageBrush(editor::EditorMain* owner) : BGPEditorBrush(owner) {
  m_HelpText = kHelp;
  // Without a layer no panel is built and the field pointers stay null, which is why Refresh and
  // the handlers test them.
  if (!m_Layer) return;
  BGPEditorPanel* p = BuildPanel(kPanelName);
  p->AddLabel("WidgetTxt", "Widget", p->CellPosition(0, 0), kDefaultSize);
  m_SpriteFile = p->AddTextInput("SpriteFile", p->CellPosition(1, 0), p->SpanSize(2, 1),
                                 Handler(this, &BGPLayerImageBrush::OnFileEntered));
  p->AddLabel("ClipTxt", "Clip", p->CellPosition(0, 1), kDefaultSize);
  // One handler serves both fields, because the clip is set as a pair.
  const Handler clip(this, &BGPLayerImageBrush::OnClipEntered);
  m_ClipX = p->AddTextInput("ClipX", p->CellPosition(1, 1), kDefaultSize, clip);
  m_ClipY = p->AddTextInput("ClipY", p->CellPosition(2, 1), kDefaultSize, clip);
  // The panel is fitted to its contents here, so every widget has to be added before this call.
  ShowPanel();
  Refresh();
}

// Runs on frame changes too, so the fields follow changes made to the layer elsewhere. The cast
// gives null for a null layer as well, so one test covers both cases.
void BGPLayerImageBrush::Refresh() {
  auto* image = dynamic_cast<BGPLayerImage*>(m_Layer);
  if (!image) return;
  if (m_SpriteFile) m_SpriteFile->SetText(image->m_File);
  if (m_ClipX) m_ClipX->SetText(Pixels(image->m_ClipX));
  if (m_ClipY) m_ClipY->SetText(Pixels(image->m_ClipY));
}

bool BGPLayerImageBrush::OnKey(int32_t key) {
  if (!m_Layer || HasTextFocus() || (key != 'J' && key != 'S')) return false;
  const BGPConfig& config = BGPConfig::Instance();
  // The brush passes itself along to receive the choice in OnSelect. J fills the list from the
  // configured image patterns, S from the configured sprite lists.
  editor::UISpriteSet* list = m_Owner->OpenSpriteSelection(this, "Images");
  if (key == 'J') {
    for (const std::string& pattern : config.m_ImageSets) list->AddFiles(pattern, false);
  } else {
    for (const std::string& file : config.m_SpriteSets) list->LoadSpriteList(file, false);
  }
  list->Show(true);
  return true;
}

void BGPLayerImageBrush::OnSelect(const std::string& entry) {
  if (!m_Layer) return;
  m_Layer->SetFile(entry);
  // The fields are read back from the layer, so they show what it holds now.
  Refresh();
}

void BGPLayerImageBrush::OnFileEntered(int32_t, ui::UIWidget*) {
  if (!m_Layer || !m_SpriteFile) return;
  m_Layer->SetFile(m_SpriteFile->GetText());
  // While the field kept the focus, OnKey would go on ignoring J and S.
  ClearTextFocus();
}

void BGPLayerImageBrush::OnClipEntered(int32_t, ui::UIWidget*) {
  auto* image = dynamic_cast<BGPLayerImage*>(m_Layer);
  if (!image || !m_ClipX || !m_ClipY) return;
  // Entering either field applies both. Text that is no number counts as 0: "64" beside an empty
  // field gives SetClip(64, 0).
  image->SetClip(std::atoi(m_ClipX->GetText().c_str()), std::atoi(m_ClipY->GetText().c_str()));
  ClearTextFocus();
}

// ---- vector animations ----

BGPLayerVAnimBrush::BGPLayerVAnimBrush(editor::EditorMain* owner) : BGPEditorBrush(owner) {
  m_HelpText = kAnimHelp;
  if (!m_Layer) return;
  BGPEditorPanel* p = BuildPanel(kPanelName);
  const Vec2 one = p->SpanSize(1, 1);
  p->AddLabel("CurrentMeshTxt", "CurrentMesh", p->CellPosition(0, 0), kDefaultSize);
  m_Drop = p->AddDropDown("m_pDrop", p->CellPosition(1, 0), one, Handler(this, &BGPLayerVAnimBrush::OnMeshChosen));
  p->AddLabel("PostCatTxt", "PostCat", p->CellPosition(0, 1), kDefaultSize);
  m_PostCat = p->AddTextInput("m_pPostCat", p->CellPosition(1, 1), one, Handler(this, &BGPLayerVAnimBrush::OnPostCatEntered));
  p->AddLabel("IsVisibleTxt", "IsVisible", p->CellPosition(0, 2), kDefaultSize);
  m_IsVisible = p->AddCheckBox("m_pIsVisible", p->CellPosition(1, 2), Handler(this, &BGPLayerVAnimBrush::OnVisibleChanged), true);
  p->AddLabel("ForceTextTxt", "ForceTex", p->CellPosition(0, 3), kDefaultSize);
  m_ForceTex = p->AddTextInput("m_ForceTex", p->CellPosition(1, 3), one, Handler(this, &BGPLayerVAnimBrush::OnForceTexEntered));
  p->AddButton("SetAnim", "SetAnim", p->CellPosition(0, 4), p->SpanSize(2, 1), Handler(this, &BGPLayerVAnimBrush::OnSetAnim));
  // Needs the drop-down made above, and sets the m_MeshName that Refresh looks up.
  FillMeshList();
  ShowPanel();
  Refresh();
}

BGPLayerVAnim* BGPLayerVAnimBrush::VAnim() const { return dynamic_cast<BGPLayerVAnim*>(m_Layer); }

// Rebuilds the drop-down from the objects of the layer's present animation. Entries, index and
// text are all reset first, or a mesh of the previous animation could stay selected. Objects
// without data or without a name are left out, since overrides are looked up by name.
void BGPLayerVAnimBrush::FillMeshList() {
  BGPLayerVAnim* layer = VAnim();
  if (!layer || !m_Drop) return;
  m_Drop->m_Entries.clear();
  m_Drop->m_SelectedIndex = -1;
  m_Drop->SetText("");
  for (const auto& object : layer->m_Instance.GetObjects()) {
    if (object->m_Object && !object->m_Object->m_Name.m_Name.empty()) m_Drop->AddItem(object->m_Object->m_Name.m_Name);
  }
  m_MeshName = m_Drop->GetText();
  Refresh();
}

// Shows the chosen mesh's override if it has one. Otherwise the fields show what holds without
// one: the layer's own suffix, visible, no forced texture.
void BGPLayerVAnimBrush::Refresh() {
  BGPLayerVAnim* layer = VAnim();
  if (!layer) return;
  // With false the result may be null and is tested; the edit handlers pass true and use the
  // result at once.
  if (const BGPLayerVAnim::ObjectOverride* o = layer->GetObjectOverride(m_MeshName, false)) {
    if (m_IsVisible) m_IsVisible->SetChecked(o->m_IsVisible);
    if (m_ForceTex) m_ForceTex->SetText(o->m_ForceTex);
    if (m_PostCat) m_PostCat->SetText(o->m_PostCat);
    return;
  }
  if (m_PostCat) m_PostCat->SetText(layer->m_Instance.m_Suffix);
  if (m_IsVisible) m_IsVisible->SetChecked(true);
  if (m_ForceTex) m_ForceTex->SetText("");
}

// Reached by the A key and by the SetAnim button alike.
void BGPLayerVAnimBrush::OpenAnimationList() {
  editor::TextSelect* list = m_Owner->OpenTextSelection(this, "vanim");
  list->Clear();
  std::vector<std::string> names;
  bones::VAnimCache::Instance().ListAnimationNames(names);
  list->SetEntries(names, false);
  Refresh();
}

bool BGPLayerVAnimBrush::OnKey(int32_t key) {
  if (key != 'A' || !m_Layer || HasTextFocus()) return false;
  OpenAnimationList();
  return true;
}

void BGPLayerVAnimBrush::OnSelect(const std::string& name) {
  if (!m_Layer) return;
  m_Layer->SetFile(name);
  // The new animation has its own meshes, so the list is refilled, and only after SetFile has put
  // them in place.
  FillMeshList();
}

void BGPLayerVAnimBrush::OnMeshChosen(int32_t, ui::UIWidget*) {
  if (!m_Drop) return;
  m_MeshName = m_Drop->GetText();
  Refresh();
}

void BGPLayerVAnimBrush::OnPostCatEntered(int32_t, ui::UIWidget*) {
  BGPLayerVAnim* layer = VAnim();
  // With no mesh chosen there is nothing to attach the text to, so it is dropped; the focus is
  // given up either way.
  if (layer && m_PostCat && !m_MeshName.empty()) {
    layer->GetObjectOverride(m_MeshName, true)->m_PostCat = m_PostCat->GetText();
    // The line above only stores the value; this call brings the stored overrides to the layer's
    // objects.
    layer->ApplyObjectOverrides();
  }
  ClearTextFocus();
}

void BGPLayerVAnimBrush::OnVisibleChanged(int32_t, ui::UIWidget*) {
  BGPLayerVAnim* layer = VAnim();
  if (!layer || !m_IsVisible) return;
  layer->GetObjectOverride(m_MeshName, true)->m_IsVisible = m_IsVisible->IsChecked();
  layer->ApplyObjectOverrides();
}

void BGPLayerVAnimBrush::OnForceTexEntered(int32_t, ui::UIWidget*) {
  BGPLayerVAnim* layer = VAnim();
  if (layer && m_ForceTex) {
    layer->GetObjectOverride(m_MeshName, true)->m_ForceTex = m_ForceTex->GetText();
    layer->ApplyObjectOverrides();
  }
  ClearTextFocus();
}

void BGPLayerVAnimBrush::OnSetAnim(int32_t, ui::UIWidget*) { OpenAnimationList(); }

// ---- figures ----

BGPLayerBipedBrush::BGPLayerBipedBrush(editor::EditorMain* owner) : BGPEditorBrush(owner) {
  m_HelpText = kAnimHelp;
  auto* figure = dynamic_cast<BGPLayerBiped*>(m_Layer);
  // A layer of another kind, or none, finishes the brush at once, before any panel exists.
  if (!figure) {
    m_Done = true;
    return;
  }
  BGPEditorPanel* p = BuildPanel(kPanelName);
  p->AddLabel("PostCatTxt", "PostCatTxt", p->CellPosition(0, 0), kDefaultSize);
  m_PostCat = p->AddTextInput("m_pPostCat", p->CellPosition(1, 0), p->SpanSize(2, 1),
                              Handler(this, &BGPLayerBipedBrush::OnPostCatEntered));
  p->AddButton("SetAnim", "SetAnim", p->CellPosition(1, 1), p->SpanSize(2, 1), Handler(this, &BGPLayerBipedBrush::OnSetAnim));
  ShowPanel();
  if (m_PostCat) m_PostCat->SetText(figure->m_PostCat);
}

void BGPLayerBipedBrush::OpenAnimationList() {
  editor::TextSelect* list = m_Owner->OpenTextSelection(this, "biped anim");
  list->Clear();
  const bones::BipedAnimationSet& set = bones::BipedAnimationSet::Instance();
  std::vector<std::string> names;
  for (uint32_t i = 0; i < set.Count(); ++i) {
    // Empty slots are skipped, so a place in the list can differ from the index in the set. The
    // choice is therefore passed on by name.
    if (const bones::BipedAnimation* anim = set.GetAt(i)) names.push_back(anim->m_Name);
  }
  list->SetEntries(names, false);
}

bool BGPLayerBipedBrush::OnKey(int32_t key) {
  if (key != 'A' || !m_Layer || HasTextFocus()) return false;
  OpenAnimationList();
  return true;
}

void BGPLayerBipedBrush::OnSelect(const std::string& name) {
  if (m_Layer) m_Layer->SetFile(name);
  m_Done = true;
}

void BGPLayerBipedBrush::OnPostCatEntered(int32_t, ui::UIWidget*) {
  auto* figure = dynamic_cast<BGPLayerBiped*>(m_Layer);
  if (figure && m_PostCat) {
    figure->m_PostCat = m_PostCat->GetText();
    // Sets the same file again so that the figure is set up with the new category.
    figure->SetFile(figure->m_File);
  }
  ClearTextFocus();
}

void BGPLayerBipedBrush::OnSetAnim(int32_t, ui::UIWidget*) { OpenAnimationList(); }

// ---- video ----

BGPLayerStreamBrush::BGPLayerStreamBrush(editor::EditorMain* owner) : BGPEditorBrush(owner) {
  // This brush has no panel: the list opens straight from the constructor, and OnSelect finishes
  // the brush.
  if (!m_Layer || !m_Owner) return;
  editor::TextSelect* list = m_Owner->OpenTextSelection(this, kTitle);
  list->AddFiles("video/*.ogv", true, false);
  list->AddFiles("video/*.oga", true, false);
  list->Show(true);
}

void BGPLayerStreamBrush::OnSelect(const std::string& name) {
  if (m_Layer) m_Layer->SetFile(name);
  m_Done = true;
}

}  // namespace background
