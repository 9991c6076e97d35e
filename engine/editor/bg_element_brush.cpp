/*
 * Holds one element of the edited scene under the pointer and turns clicks, keys and drags into
 * placing, turning, layering and fading it. CreateElement builds an element of the brush's kind
 * and hands it to SetElement, so the held element is already in the scene's lists while it is
 * being positioned. A click either fixes it at once or enters motion mode, where a second click
 * stores a velocity; Release then lets go without deleting and builds the next copy from m_Name.
 * The scene's lists are ordered by sort value, so a changed layer goes through Resort. The derived
 * brushes replace creation and the modifier keys and share the base's click handling.
 */
#include "engine/editor/bg_element_brush.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/background/bg_anim_elements.h"
#include "engine/background/bg_decal.h"
#include "engine/background/bg_element.h"
#include "engine/background/bg_scene.h"
#include "engine/bones/biped_instance.h"
#include "engine/bones/vanim_cache.h"
#include "engine/dd/manager.h"
#include "engine/editor/base/editor_main.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/editor_textselect.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/render/font_manager.h"

namespace background {

using math::Vec2;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMagenta = 0xFFFF00FFu;

// Above 360 loses a turn, below 0 gains one; 360 itself stays.
float WrapDegrees(float degrees) {
  // Only one turn is corrected per call, so the argument must lie within a turn of the range: -1
  // gives 359 and 450 gives 90, but 800 would still be 440.
  if (degrees > 360.0f) degrees -= 360.0f;
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees;
}

// The Shift key's line of the brushes that switch blending.
const char* AdditiveHelp(bool additive) {
  return additive ? "[SHIFT] Toggle Non-Additive" : "[SHIFT] Toggle Additive";
}

// The kind numbers of the decal types, and back.
constexpr int32_t kDecalKinds[DecalBrush::kTypeCount] = {eBGElementKind::Decal,    eBGElementKind::PanDecal,
                                                         eBGElementKind::RotDecal, eBGElementKind::BobDecal,
                                                         eBGElementKind::UVDecal,  eBGElementKind::GlowDecal};

// The cases follow the order of kDecalKinds and kTypeNames, so a new type needs the same index in
// all three. A number outside 0 to 5 yields null, which DecalBrush::CreateElement handles.
BGDecal* NewDecal(int32_t type, BGScene* scene) {
  switch (type) {
    case 0: return new BGDecal(scene);
    case 1: return new BGPanDecal(scene);
    case 2: return new BGRotDecal(scene);
    case 3: return new BGBobDecal(scene);
    case 4: return new BGUVDecal(scene);
    case 5: return new BGGlowDecal(scene);
    default: return nullptr;
  }
}

// A brush made with an empty name, its list opened over it.
template <typename Brush>
Brush* MakeBrush(editor::EditorMain* owner) {
  // The element is created here and not in the base constructor because a virtual call made there
  // would not reach the derived brush's CreateElement.
  auto* brush = new Brush(owner);
  brush->CreateElement(brush->m_Name);
  return brush;
}

void OpenFileList(editor::EditorMain* owner, editor::EditorBrush* brush, const char* title, const char* pattern,
                  bool baseNames) {
  if (!owner) return;
  editor::TextSelect* list = owner->OpenTextSelection(brush, title);
  list->AddFiles(pattern, baseNames, true);
  list->Show(true);
}

}  // namespace

// ---- the shared brush ----

ElementBrush::ElementBrush(editor::EditorMain* owner) : EditorBrush(owner) {
  // The cast gives null when the owner edits something other than a background scene, so the
  // methods below test m_Scene before they touch the lists.
  m_Scene = owner ? dynamic_cast<BGScene*>(owner->GetGame()) : nullptr;
  // The remainder becomes a fraction, so the layer starts at 1 or above and below 2: 25000 gives
  // 1.25. Whole steps from the arrow keys keep that fraction, which spreads elements of one
  // nominal layer over different sort values.
  if (m_Scene && m_Scene->m_RandomSortPhase) m_Layer = 1.0f + static_cast<float>(std::rand() % 100000) * 0.00001f;
}

ElementBrush::~ElementBrush() {
  // An element taken over and not placed again goes back where it stood:
  // it was part of the scene before the brush took it.
  if (m_Element && m_Adopted) {
    m_Element->m_Pos = m_AdoptedPos;
    m_Element->m_Origin = m_AdoptedOrigin;
    m_Element->m_Selectable = true;
    // Cleared so that the call below finds nothing to delete. An element the brush made itself
    // skips this branch and is removed and destroyed by that call.
    m_Element = nullptr;
  }
  SetElement(nullptr);
}

// The brush owns the element from here until Release. The old one leaves the scene before it is
// deleted, so the lists never hold a dangling pointer. The argument must not be the element
// already held, because that one is destroyed before the new pointer is stored.
void ElementBrush::SetElement(BGElement* element) {
  m_Adopted = false;
  if (m_Element) {
    if (m_Scene) m_Scene->RemoveElement(m_Element);
    delete m_Element;
  }
  m_Element = element;
  if (m_Element && m_Scene) m_Scene->AddElement(m_Element);
}

// Sorting happens on insertion, so an element whose m_Sort changed has to be taken out and added
// again. Ownership stays as it was.
void ElementBrush::Resort() {
  if (!m_Element || !m_Scene) return;
  m_Scene->RemoveElement(m_Element);
  m_Scene->AddElement(m_Element);
}

// Without grid snapping the element is centred on the cursor: a cursor at (0.5, 0.5) and a size of
// (0.2, 0.1) give the position (0.4, 0.45). In motion mode the position is already fixed, so only
// the velocity may still change.
void ElementBrush::Place() {
  if (!m_Element) return;
  if (!m_MotionMode) {
    const Vec2 cursor = GetCursorPos();
    m_Element->m_Pos = m_Owner && m_Owner->m_SnapToGrid ? cursor : cursor - m_Element->m_Size * 0.5f;
    m_Element->m_Origin = m_Element->m_Pos;
  } else if (PreviewsMotion()) {
    m_Element->m_Dir = m_MotionVector;
  }
  Resort();
}

void ElementBrush::CreateElement(const std::string& /*name*/) { Place(); }

void ElementBrush::OnSelect(const std::string& entry) {
  // The name has to outlive this call because Release builds the next copy from it.
  m_Name = entry;
  CreateElement(entry);
}

// The resource and position are set before SetElement, so the scene receives an element that
// already has both. Place comes last because it works on m_Element, which SetElement has just
// replaced.
void ElementBrush::TakeLoaded(BGElement* fresh, const std::string& name) {
  fresh->SetResource(name);
  fresh->m_Pos = fresh->m_Origin = GetCursorPos();
  SetElement(fresh);
  Place();
}

// The first match in the order given by ElementsAt wins; the held element is skipped because it
// lies under the pointer as well. SetElement is not used for the swap, since it would add the
// found element to the scene a second time. The saved position lets the destructor undo an
// unfinished move.
void ElementBrush::PickSameKind() {
  if (!m_Element || !m_Scene) return;
  std::vector<BGElement*> found;
  m_Scene->ElementsAt(GetCursorPos(), &found, false);
  for (BGElement* e : found) {
    if (e == m_Element || e->GetKind() != m_Element->GetKind()) continue;
    // The found element stays in the scene; only our copy goes.
    m_Scene->RemoveElement(m_Element);
    delete m_Element;
    m_Element = e;
    m_Adopted = true;
    m_AdoptedPos = e->m_Pos;
    m_AdoptedOrigin = e->m_Origin;
    m_Name = e->GetResourceName();
    SyncFromElement();
    return;
  }
}

// Forgetting the pointer without deleting it is what makes a placement permanent. It must be null
// before CreateElement runs, because SetElement deletes whatever is still held.
void ElementBrush::Release() {
  m_Element = nullptr;
  m_Adopted = false;
  CreateElement(m_Name);
}

// The base call updates m_Strength, so it has to come before the value is handed to the element.
// The optional Tick passes zero elapsed time, so the element is updated without its clock moving
// on.
void ElementBrush::AdjustAlpha(float delta, bool tick) {
  EditorBrush::OnAdjust(delta);
  if (!m_Element) return;
  m_Element->SetAlpha(m_Strength);
  if (tick) m_Element->Tick(0.0f);
}

// Drawing doubles as the update of the held element. Outside motion mode it follows the cursor; in
// motion mode it stays put and the line from anchor to pointer is its velocity, so an anchor at
// (0.5, 0.5) and a pointer at (0.75, 0.5) give (0.25, 0). Both ends come from GetPointer, which
// keeps them in the same space.
void ElementBrush::Render(const Vec2& origin, float scale) {
  const bool help = m_Owner && m_Owner->m_ShowHelp;
  FontManager& fonts = FontManager::Instance();
  if (help) {
    fonts.Print(Vec2(0.02f, 0.675f),
                "Layer : %.1f. [Up/Down for single steps, +ALT for steps of 10]. >0 is above the game board, ",
                static_cast<double>(m_Layer));
    fonts.Print(Vec2(0.02f, 0.7f),
                "Rotation : %.1f. [Left/Right to rotation 90 degrees. Mousewheel to rotate single degrees",
                static_cast<double>(m_Rotation));
    fonts.Print(Vec2(0.02f, 0.725f), "Alpha : %.3f. [Ins/Del]", static_cast<double>(m_Strength));
  }
  if (!m_Element) return;
  if (m_MotionMode) {
    const Vec2 pointer = m_Owner ? m_Owner->GetPointer() : Vec2(0.0f, 0.0f);
    dd::Manager::Instance().AddLine2D(m_MotionAnchor, pointer, kWhite, false);
    m_MotionVector = pointer - m_MotionAnchor;
    if (PreviewsMotion()) m_Element->m_Dir = m_MotionVector;
    if (help) fonts.Print(Vec2(0.04f, 0.75f), "[Enter] to turn off motion");
  } else {
    m_Element->m_Pos = m_Element->m_Origin = GetCursorPos();
  }
  if (m_Owner && m_Owner->ShowsDebugOverlay()) m_Element->RenderDebug(origin, scale);
}

void ElementBrush::OnLeftClick() {
  if (!m_Element) return;
  if (input::IsAltDown()) {
    if (!m_MotionMode) PickSameKind();
    return;
  }
  // The first click fixes the position and opens motion mode. A brush without motion falls through
  // and finishes the placement in the same click; one with motion returns and waits for the
  // second.
  if (!m_MotionMode) {
    m_Element->m_Pos = m_Element->m_Origin = GetCursorPos();
    m_MotionAnchor = m_Owner ? m_Owner->GetPointer() : Vec2(0.0f, 0.0f);
    m_MotionMode = true;
    if (HasMotion()) return;
  }
  m_Element->m_Dir = m_MotionVector;
  // Reset before Release, because DecalBrush::CreateElement copies this vector into the next
  // element.
  m_MotionVector = Vec2(0.0f, 0.0f);
  // Motion mode ends before the copy is made, so that it follows the pointer.
  m_MotionMode = false;
  Release();
}

bool ElementBrush::OnRightClick(const Vec2& /*position*/) {
  if (!m_Element) return false;
  // The held element lies under the pointer too, so it is hidden from the search and made
  // selectable again afterwards. The click also cancels motion mode, whether or not something was
  // deleted.
  m_Element->m_Selectable = false;
  const bool deleted = m_Scene && m_Scene->DeleteElementAt(GetCursorPos());
  m_MotionMode = false;
  m_MotionVector = Vec2(0.0f, 0.0f);
  m_Element->m_Selectable = true;
  return deleted;
}

// The brush's layer changes even when nothing is held. With Alt, Up moves layer 1.25 to 11.25.
bool ElementBrush::OnKey(int32_t key) {
  if (key != input::kKeyUp && key != input::kKeyDown) return false;
  const float step = input::IsAltDown() ? 10.0f : 1.0f;
  m_Layer += key == input::kKeyUp ? step : -step;
  if (m_Element) {
    m_Element->m_Sort = m_Layer;
    Resort();
  }
  return true;
}

void ElementBrush::OnRotateStep(float degrees) {
  // Adding 0.5 before the floor rounds to the nearest quarter turn: 37 plus a step of 90 is 127,
  // which snaps to 90, and 0 minus 90 wraps to 270.
  m_Rotation = WrapDegrees(std::floor((m_Rotation + degrees) / 90.0f + 0.5f) * 90.0f);
  if (!m_Element) return;
  m_Element->m_Rotation = m_Rotation;
  m_Element->UpdateExtent();
}

void ElementBrush::OnHorizontalStep(float steps) {
  // Steps smaller than 2 are ignored; beyond that only the sign counts, so 5 and 50 both turn by
  // one degree.
  if (std::fabs(steps) < 2.0f) return;
  m_Rotation = WrapDegrees(m_Rotation + (steps > 0.0f ? 1.0f : -1.0f));
  if (m_Element) m_Element->m_Rotation = m_Rotation;
}

// ---- particles ----

editor::EditorBrush* PartBrush::Create(editor::EditorMain* owner) {
  PartBrush* brush = MakeBrush<PartBrush>(owner);
  OpenFileList(owner, brush, "Particles", "effects/*.p2d", false);
  return brush;
}

void PartBrush::CreateElement(const std::string& name) {
  TakeLoaded(new BGPartSys(m_Scene), name);
  RefreshHelp();
}

// The text holds a formatted copy of the start time, so code that changes the time must call this
// again, as OnAdjust does.
void PartBrush::RefreshHelp() {
  const auto* system = dynamic_cast<const BGPartSys*>(m_Element);
  char text[96];
  std::snprintf(text, sizeof text, "[insert & delete] Adjust start particle generation: %.3f",
                static_cast<double>(system ? system->GetStartTime() : 0.0f));
  m_HelpText = text;
}

void PartBrush::Render(const Vec2& origin, float scale) {
  ElementBrush::Render(origin, scale);
  if (m_Element) {
    dd::Manager::Instance().AddBox2D(m_Element->m_Pos, m_Element->m_Pos + m_Element->m_Size, kMagenta, false);
  }
}

void PartBrush::OnShiftDrag(const Vec2& delta) {
  if (m_Element) m_Element->m_Size += delta;
}

void PartBrush::OnAdjust(float delta) {
  auto* system = dynamic_cast<BGPartSys*>(m_Element);
  if (!system) return;
  system->SetStartTime(system->GetStartTime() + 100.0f * delta);
  RefreshHelp();
}

// ---- soft bodies ----

editor::EditorBrush* SoftbodyBrush::Create(editor::EditorMain* owner) {
  SoftbodyBrush* brush = MakeBrush<SoftbodyBrush>(owner);
  OpenFileList(owner, brush, "Softbody", "effects/*.sbd", false);
  return brush;
}

void SoftbodyBrush::CreateElement(const std::string& name) {
  auto* body = new BGSoftbody(m_Scene);
  // The blend flag belongs to the brush, so each stamped copy gets the same setting.
  body->m_Additive = m_Additive;
  TakeLoaded(body, name);
  RefreshHelp();
}

void SoftbodyBrush::RefreshHelp() {
  m_HelpText = AdditiveHelp(m_Additive);
}

void SoftbodyBrush::OnShiftKey() {
  m_Additive = !m_Additive;
  if (auto* body = dynamic_cast<BGSoftbody*>(m_Element)) body->m_Additive = m_Additive;
  RefreshHelp();
}

// ---- bipeds ----

editor::EditorBrush* BipedBrush::Create(editor::EditorMain* owner) {
  BipedBrush* brush = MakeBrush<BipedBrush>(owner);
  OpenFileList(owner, brush, "Bipeds", "bganim/*.sbp", true);
  return brush;
}

void BipedBrush::CreateElement(const std::string& name) {
  TakeLoaded(new BGBiped(m_Scene), name);
  m_HelpText = "[CTRL]: toggle Biped flipping";
}

void BipedBrush::OnCtrlKey() {
  const auto* biped = dynamic_cast<const BGBiped*>(m_Element);
  // The flip is kept in the element's instance, not in the brush. Without an instance the key has
  // no effect.
  if (bones::BipedInstance* instance = biped ? biped->GetInstance() : nullptr) {
    instance->SetFlipped(!instance->IsFlipped());
  }
}

// ---- vector animations ----

editor::EditorBrush* VAnimBrush::Create(editor::EditorMain* owner) {
  VAnimBrush* brush = MakeBrush<VAnimBrush>(owner);
  if (owner) {
    std::vector<std::string> names;
    bones::VAnimCache::Instance().ListAnimationNames(names);
    std::sort(names.begin(), names.end());
    editor::TextSelect* list = owner->OpenTextSelection(brush, "VAnims");
    list->SetEntries(names, true);
    list->Show(true);
  }
  return brush;
}

void VAnimBrush::CreateElement(const std::string& name) {
  TakeLoaded(new BGVAnim(m_Scene), name);
  m_HelpText = "[CTRL]: toggle VAnim flipping";
}

void VAnimBrush::OnCtrlKey() {
  if (auto* anim = dynamic_cast<BGVAnim*>(m_Element)) anim->GetInstance().m_Flipped = !anim->GetInstance().m_Flipped;
}

void VAnimBrush::OnShiftDrag(const Vec2& delta) {
  if (m_Element) m_Element->SetScale(m_Element->m_Scale + delta);
}

// ---- decals ----

editor::EditorBrush* DecalBrush::Create(editor::EditorMain* owner) {
  DecalBrush* brush = MakeBrush<DecalBrush>(owner);
  if (owner) {
    editor::UISpriteSet* list = owner->OpenSpriteSelection(brush, "Decals");
    list->LoadSpriteList("decals/sprites2.lua", true);
    list->LoadSpriteList("decals/sprites.lua", false);
    list->Show(true);
  }
  return brush;
}

void DecalBrush::RefreshHelp() {
  const char* type = m_Type >= 0 && m_Type < kTypeCount ? kTypeNames[m_Type] : "";
  m_HelpText = std::string("Decal Type [CTRL]: ") + type + "\n" + AdditiveHelp(m_Additive);
}

void DecalBrush::CreateElement(const std::string& name) {
  // The brush's velocity, rotation and layer are copied into the new decal before SetElement,
  // since the scene sorts it on insertion. UpdateExtent follows the rotation because the covered
  // area depends on it.
  m_Name = name;
  // Out of the lists now; SetElement deletes it below.
  if (m_Element && m_Scene) m_Scene->RemoveElement(m_Element);
  m_MotionMode = false;
  BGDecal* decal = NewDecal(m_Type, m_Scene);
  if (!decal) {
    // With no new decal the old element stays held, and Place puts it back into the lists through
    // Resort.
    Place();
    return;
  }
  decal->SetResource(name);
  decal->m_Pos = decal->m_Origin = GetCursorPos();
  decal->m_Dir = m_MotionVector;
  decal->m_Rotation = m_Rotation;
  decal->UpdateExtent();
  decal->m_Sort = m_Layer;
  SetElement(decal);
  RefreshHelp();
  Place();
}

void DecalBrush::OnCtrlKey() {
  const auto* old = dynamic_cast<const BGDecal*>(m_Element);
  if (!old) return;
  // Copied now because CreateElement deletes the old decal, after which the pointer is invalid.
  // The type cycles from 5 back to 0.
  const Vec2 size = old->m_Size;
  // A size already known is kept; one still to come from the image comes from it.
  const bool sized = old->m_SizeFromFile || old->IsImageSet();
  m_Type = (m_Type + 1) % kTypeCount;
  CreateElement(m_Name);
  if (auto* decal = dynamic_cast<BGDecal*>(m_Element)) {
    decal->m_Size = size;
    decal->m_SizeFromFile = sized;
  }
}

void DecalBrush::OnShiftKey() {
  m_Additive = !m_Additive;
  if (auto* decal = dynamic_cast<BGDecal*>(m_Element)) decal->m_Additive = m_Additive;
  RefreshHelp();
}

void DecalBrush::OnShiftDrag(const Vec2& delta) {
  if (!m_Element) return;
  // The size grows by twice the drag, so a drag of 0.1 adds 0.2. Setting the flag marks the size
  // as known, which OnCtrlKey then carries over to the next type.
  m_Element->m_Size += delta * 2.0f;
  if (auto* decal = dynamic_cast<BGDecal*>(m_Element)) decal->m_SizeFromFile = true;
}

// The type has to follow an adopted decal, or the next stamp would be of the former type. A kind
// missing from the table leaves m_Type unchanged.
void DecalBrush::SyncFromElement() {
  if (!m_Element) return;
  const int32_t kind = m_Element->GetKind();
  for (int32_t type = 0; type < kTypeCount; ++type) {
    if (kDecalKinds[type] == kind) m_Type = type;
  }
  RefreshHelp();
}

}  // namespace background
