// A widget and its table in a layout file: the keys every kind reads, in the
// order in which one key's effect may depend on another's, and the writer that
// puts the same keys back so that a saved table loads into the same tree.
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "engine/math/color.h"
#include "engine/num/hash.h"
#include "engine/script/checked_fields.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_table_iterator.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_localization.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_skin_element.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace ui {

namespace {

namespace helper = script::ScriptHelper;

// The position of a word is the snap mode that Layout switches on: 1 puts the widget at the low
// edge, 2 in the middle, 3 at the high edge, 4 and 5 stretch it over the area, and 6 enlarges it.
// Modes 5 and 6 measure against the visible area instead of the parent's. Reordering the words
// changes what existing layouts do.
const char* const kSnapWordsH[] = {"none", "left", "center", "right", "fill", "full", "expand"};
const char* const kSnapWordsV[] = {"none", "top", "center", "bottom", "fill", "full", "expand"};
constexpr int32_t kSnapModes = 7;
// Save leaves MaxInput out when the text holds this value, and Load then leaves the text's own
// limit alone. The two limits have to agree, or a saved widget comes back with another one.
constexpr int32_t kDefaultMaxInput = 256;

// The keys Load reads, by index, in the order it reads them.
enum LayoutKey : int32_t {
  kPos, kSize, kUseMask, kMouseOver, kMouseOff, kMouseClick, kFontAnimOff, kFontAnimOver, kFontAnimClick,
  kSnapToHorz, kSnapToVert, kUV1, kUV2, kPlaySoundEvent, kDisableOverSound, kDisableClickSound, kClickSound,
  kOverSound, kCursor, kNext, kIsPassword, kBlockAll, kClickThru, kColor, kTextColor, kRotation, kSkinElement,
  kAutofit, kFitText, kDisabledImg, kName, kFont, kFontScale, kBorderSize, kLocalize, kHJust, kVJust, kMaxInput,
  kCanEdit, kCanEditMultiline, kText, kUnderline, kAdditive, kCanDrag, kActive, kVisible, kFloating, kTiled,
  kTip, kTags, kStateFadeTime, kChildren,
  kLayoutKeys
};

// Paired with LayoutKey by position, so a key has to be added to or moved in both lists together.
// A name too few leaves a null pointer at the end, which Slots would turn into a string_view.
const char* const kLayoutKeyNames[kLayoutKeys] = {
    "Pos", "Size", "UseMask", "MouseOver", "MouseOff", "MouseClick", "FontAnimOff", "FontAnimOver",
    "FontAnimClick", "SnapToHorz", "SnapToVert", "UV1", "UV2", "PlaySoundEvent", "DisableOverSound",
    "DisableClickSound", "ClickSound", "OverSound", "Cursor", "Next", "IsPassword", "BlockAll", "ClickThru",
    "Color", "TextColor", "Rotation", "SkinElement", "Autofit", "FitText", "DisabledImg", "Name", "Font",
    "FontScale", "BorderSize", "Localize", "HJust", "VJust", "MaxInput", "CanEdit", "CanEditMultiline", "Text",
    "Underline", "Additive", "CanDrag", "Active", "Visible", "Floating", "Tiled", "Tip", "Tags",
    "StateFadeTime", "Children",
};

// A widget table's fields read in one walk over the table: a table names a
// dozen or so of the ninety-odd keys, so walking it costs far less than
// looking every key up. Missing keys stay unbound, which every conversion
// takes as "use the default"; only string keys are looked at, as lookups by
// name would.
class LayoutFields {
 public:
  // Anything but a bound table leaves every field unbound, so Load then works from defaults alone.
  // Keys that are not in Slots are passed over without a message.
  explicit LayoutFields(const LuaPlus::LuaObject& table) {
    if (!table.IsBound() || !table.IsTable()) return;
    const auto& slots = Slots();
    for (LuaPlus::LuaTableIterator it(table); it.IsValid(); it.Next()) {
      const LuaPlus::LuaObject& key = it.GetKey();
      if (!key.IsString()) continue;
      const auto found = slots.find(std::string_view(key.GetString(), key.GetStringLength()));
      if (found != slots.end()) m_Values[found->second] = it.GetValue();
    }
  }
  // The reference points into this object, so it must not outlive it. The index is not checked and
  // has to be a LayoutKey below kLayoutKeys.
  const LuaPlus::LuaObject& operator[](int32_t key) const { return m_Values[key]; }
  // The field named like the event; every unnamed event shares "unknown".
  const LuaPlus::LuaObject& Event(int32_t event) const { return m_Values[kLayoutKeys + EventSlot(event)]; }

 private:
  // One past the last real event, which is why m_Values has one element more than keys and events
  // together.
  static constexpr int32_t kUnknownSlot = UIWidget::kEvents;
  static int32_t EventSlot(int32_t event) {
    return std::string_view(UIWidget::GetEventName(event)) == "unknown" ? kUnknownSlot : event;
  }
  // Built once, on first use. The map holds views, not copies, so the key and event names must
  // stay in memory for the rest of the run. As emplace keeps the first entry, an event named like
  // a layout key would lose to that key and its own slot would stay unbound.
  static const std::unordered_map<std::string_view, int32_t>& Slots() {
    static const std::unordered_map<std::string_view, int32_t> s_Slots = [] {
      std::unordered_map<std::string_view, int32_t> slots;
      for (int32_t k = 0; k < kLayoutKeys; ++k) slots.emplace(kLayoutKeyNames[k], k);
      for (int32_t e = 0; e < UIWidget::kEvents; ++e) slots.emplace(UIWidget::GetEventName(e), kLayoutKeys + EventSlot(e));
      return slots;
    }();
    return s_Slots;
  }

  // The layout keys come first, then one slot for each event, then the shared slot for unnamed
  // events.
  LuaPlus::LuaObject m_Values[kLayoutKeys + UIWidget::kEvents + 1];
};


}  // namespace

// Numbers the widgets that have no name of their own, across all layouts loaded in the run:
// Noname_widget1, Noname_widget2 and so on.
int32_t UIWidget::s_NonameCounter = 1;

// A mode outside the table reads as "none" instead of indexing past its end.
const char* UIWidget::SnapWord(int32_t mode, bool vertical) {
  if (mode < 0 || mode >= kSnapModes) mode = 0;
  return vertical ? kSnapWordsV[mode] : kSnapWordsH[mode];
}

// The search starts at 1, so "none" and any unrecognised word both end as 0. Words belong to their
// axis: "left" gives 1 horizontally but 0 vertically, while "center" gives 2 on both.
int32_t UIWidget::SnapFromWord(const std::string& word, bool vertical) {
  const uint32_t hash = num::HashString(word, true);
  for (int32_t mode = 1; mode < kSnapModes; ++mode) {
    if (hash == num::HashString(SnapWord(mode, vertical), true)) return mode;
  }
  return 0;
}

// Expects a freshly made widget. The skin, justification, input limit, event handlers, and the
// drag, active and visible flags are touched only when the table asks for it, so a second Load
// would keep leftovers of the first. The result is true in every case; a bad child or a repeated
// tag is logged and skipped.
bool UIWidget::Load(const LuaPlus::LuaObject& t) {
  const LayoutFields f(t);
  // The former value is put back at the end instead of false, so a guard that was already set
  // before this call stays set after it.
  const bool guard = m_LoadingGuard;
  m_LoadingGuard = true;

  // Layouts are in fractions of the screen: a place or an extent a hundred
  // screens away is damage, never laid out.
  constexpr float kFarthest = 100.0f;
  math::Vec2 pos = helper::ToCheckedVec2(t, "Pos", f[kPos], math::Vec2(0.0f, 0.0f), -kFarthest, kFarthest);
  math::Vec2 size = helper::ToCheckedVec2(t, "Size", f[kSize], math::Vec2(0.0f, 0.0f), -kFarthest, kFarthest);
  // Read ahead of the pictures, because the alpha masks are built while the state images are set.
  m_UseMask = helper::ToBool(f[kUseMask], false);
  const std::string over = helper::ToString(f[kMouseOver], "");
  const std::string off = helper::ToString(f[kMouseOff], "");
  const std::string click = helper::ToString(f[kMouseClick], "");
  m_FontAnimNames[0] = helper::ToString(f[kFontAnimOff], "");
  m_FontAnimNames[1] = helper::ToString(f[kFontAnimOver], "");
  m_FontAnimNames[2] = helper::ToString(f[kFontAnimClick], "");
  m_HasFontAnims = false;
  for (const std::string& name : m_FontAnimNames) m_HasFontAnims = m_HasFontAnims || !name.empty();
  m_SnapH = SnapFromWord(helper::ToString(f[kSnapToHorz], "none"), false);
  m_SnapV = SnapFromWord(helper::ToString(f[kSnapToVert], "none"), true);

  // A negative extent mirrors the pictures; the rectangle keeps its far edge.
  m_MirrorX = size.x < 0.0f;
  // For example, Pos.x 0.5 with Size.x -0.2 becomes a rectangle from 0.3 to 0.5 with m_MirrorX
  // set. Save undoes exactly this, writing 0.5 and -0.2 again.
  if (m_MirrorX) {
    size.x = -size.x;
    pos.x -= size.x;
  }
  m_MirrorY = size.y < 0.0f;
  if (m_MirrorY) {
    size.y = -size.y;
    pos.y -= size.y;
  }
  // Taken before the skin adjusts the size and before the fallback for an empty one, so
  // m_LayoutSize may differ from the size set below. StoreLayout later replaces both values.
  m_LayoutPos = pos;
  m_LayoutSize = size;
  SetPosition(pos);

  m_UV1 = helper::ToVec2(f[kUV1], math::Vec2(0.0f, 0.0f));
  m_UV2 = helper::ToVec2(f[kUV2], math::Vec2(1.0f, 1.0f));
  m_PlaySoundEvent = helper::ToBool(f[kPlaySoundEvent], true);
  m_DisableOverSound = helper::ToBool(f[kDisableOverSound], false);
  m_DisableClickSound = helper::ToBool(f[kDisableClickSound], false);
  m_ClickSound = helper::ToString(f[kClickSound], "");
  m_OverSound = helper::ToString(f[kOverSound], "");
  m_Cursor = helper::ToString(f[kCursor], "");
  m_Next = helper::ToString(f[kNext], "");
  m_IsPassword = helper::ToBool(f[kIsPassword], false);
  m_Text.m_Password = m_IsPassword;
  m_BlockAll = helper::ToBool(f[kBlockAll], false);
  m_ClickThru = helper::ToBool(f[kClickThru], false);
  // ClickThru wins when a table sets both flags.
  if (m_ClickThru) m_BlockAll = false;
  const math::Vec4 color = helper::ToVec4(f[kColor], math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  SetColorF(color.x, color.y, color.z, color.w);
  const math::Vec4 textColor = helper::ToVec4(f[kTextColor], math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  m_Rotation = helper::ToFloat(f[kRotation], 0.0f);
  // The angle is wrapped in place before it is copied, so the widget and its text turn by the same
  // value.
  math::WrapAngle(m_Rotation);
  m_Text.m_Rotation = m_Rotation;
  const std::string skin = helper::ToString(f[kSkinElement], "");
  // The widget owns its skin element, so the old one is deleted before the pointer is replaced.
  // Without the key, the present element is kept.
  if (!skin.empty()) {
    delete m_SkinElement;
    m_SkinElement = UISkinElement::Create(skin);
  }
  const uint32_t autofit = num::HashString(helper::ToString(f[kAutofit], ""), true);
  // 1 fits the text as a single line, 2 as several, and 0 is no fitting, which is also what an
  // unknown word gives.
  m_AutofitMode = autofit == num::HashString("single", true) ? 1 : autofit == num::HashString("multi", true) ? 2 : 0;
  // FitText is a shorthand for single-line fitting and yields to a valid Autofit word. Save writes
  // the outcome as Autofit "single", so FitText itself does not come back.
  if (helper::ToBool(f[kFitText], false) && m_AutofitMode == 0) m_AutofitMode = 1;

  // The order is off, over, click, the same as in m_FontAnimNames. Save reads these pictures from
  // slots 0, 1 and 2, so StateToImageSlot has to agree with that order for a saved table to load
  // alike.
  const std::string* stateNames[3] = {&off, &over, &click};
  for (int32_t state = 0; state < 3; ++state) {
    if (stateNames[state]->empty()) continue;
    UISprite& image = m_StateImages[StateToImageSlot(state)];
    image.Set(*stateNames[state], m_UV1, m_UV2, false);
    if (m_UseMask) image.BuildAlphaMask();
    image.GetSize(&image.m_Size, 1.0f);
  }
  const std::string disabled = helper::ToString(f[kDisabledImg], "");
  if (!disabled.empty()) {
    UISprite& image = m_StateImages[kDisabledSlot];
    image.Set(disabled, m_UV1, m_UV2, false);
    image.GetSize(&image.m_Size, 1.0f);
  }

  if (m_SkinElement) size = m_SkinElement->AdjustSize(size);
  // The fallback is for a size that is nearly zero on both axes: (0.5, 0) has length 0.5 and is
  // kept. The picture in slot 0 gives the size if there is one, otherwise 0.3 by 0.3.
  if (size.Length() < 0.00001f) {
    size = math::Vec2(0.3f, 0.3f);
    if (m_StateImages[0].HoldsImage()) m_StateImages[0].GetSize(&size, 1.0f);
  }
  // The size is positive by now; the sign goes back on so the mirroring stays.
  SetSize(math::Vec2(m_MirrorX ? -size.x : size.x, m_MirrorY ? -size.y : size.y));

  // The name has to be settled before the tags and children, whose messages quote it, and before
  // the parent adds this widget, since AddChild turns away a name already taken.
  m_Name = helper::ToString(f[kName], "");
  if (m_Name.empty()) m_Name = util::Format("Noname_widget%i", static_cast<int>(s_NonameCounter++));
  m_Text.SetFont(helper::ToString(f[kFont], m_Manager->m_DefaultFontName));
  // AutoFitText starts from this scale, and SetTextW derives its limits from it: a FontScale of 2
  // lets the text shrink to 0.6 and grow no further than 2.
  m_BaseFontScale = helper::ToFloat(f[kFontScale], 1.0f);
  m_Text.SetFontScale(m_BaseFontScale);
  m_Text.m_BorderSize = helper::ToVec2(f[kBorderSize], math::Vec2(0.005f, 0.005f));
  m_Text.m_Localize = helper::ToBool(f[kLocalize], true);
  m_Text.m_Colour = math::ColorToARGB(textColor.x, textColor.y, textColor.z, textColor.w);
  const std::string hjust = helper::ToString(f[kHJust], "");
  if (!hjust.empty()) m_Text.SetHJust(hjust);
  const std::string vjust = helper::ToString(f[kVJust], "");
  if (!vjust.empty()) m_Text.SetVJust(vjust);
  const int32_t maxInput = helper::ToInt(f[kMaxInput], 0);
  // Zero, a negative number or a missing key leaves the text's own limit in place.
  if (maxInput > 0) m_Text.m_MaxInput = maxInput;
  m_Text.SetCanEdit(helper::ToBool(f[kCanEdit], false));
  m_Text.SetCanEditMultiline(helper::ToBool(f[kCanEditMultiline], false));
  // Comes after the font, scale and border, because fitting the text measures with all three.
  SetText(helper::ToString(f[kText], ""));
  m_Text.m_Underline = helper::ToBool(f[kUnderline], false);
  const bool additive = helper::ToBool(f[kAdditive], false);
  for (UISprite& image : m_StateImages) image.m_Additive = additive;

  // A handler that is not a string is ignored without a message. Events without a name of their
  // own all read the one field "unknown".
  for (int32_t e = 0; e < kEvents; ++e) {
    const LuaPlus::LuaObject& handler = f.Event(e);
    if (handler.IsBound() && handler.IsString()) m_HandlerNames[e].assign(handler.GetString(), handler.GetStringLength());
  }
  // These three flags are only switched away from the widget's initial state, never back to it.
  // For Active and Visible any number other than 1 counts as off, so 2 hides a widget just as 0
  // does.
  if (helper::ToInt(f[kCanDrag], 0) != 0) m_CanDrag = true;
  if (helper::ToInt(f[kActive], 1) != 1) m_Active = false;
  if (helper::ToInt(f[kVisible], 1) != 1) m_Visible = false;
  m_Floating = helper::ToBool(f[kFloating], false);
  m_Tiled = helper::ToBool(f[kTiled], false);
  m_Tip = helper::ToString(f[kTip], "");

  const std::string tags = helper::ToString(f[kTags], "");
  if (!tags.empty()) {
    std::vector<std::string> entries;
    util::Tokenize(entries, tags, ",", true, "[]");
    // An entry is a name with an optional value in brackets: "slot[3],hidden" gives the tag slot
    // with the value 3 and the tag hidden with an empty one. The first entry of a name wins.
    for (const std::string& entry : entries) {
      std::string name, value;
      util::SplitBracket(entry, name, value, '[', ']');
      if (m_Tags.Find(name)) {
        KL3_LOG(MSG_BADDATA, "More than one instance of tag '", name, "' in Widget: ", m_Name);
        continue;
      }
      AddTag(name, value);
    }
  }
  // A negative time stands for "not set"; Save writes the key only for a time above zero.
  m_StateFadeTime = helper::ToFloat(f[kStateFadeTime], -1.0f);

  const LuaPlus::LuaObject& children = f[kChildren];
  // A missing or nil entry simply means no children. A value of another type is reported, and the
  // widget still loads without them.
  if (children.IsBound() && !children.IsNil() && !children.IsTable()) {
    helper::ReportWrongType(t, "Children", children, "table");
  }
  if (children.IsBound() && children.IsTable()) {
    // The length is read again after each entry, as an entry's script may grow the table.
    for (int i = 1; i <= children.GetN(); ++i) {
      UIWidget* child = m_Manager->CreateWidgetFromTable(this, children.RawGetByIndex(i));
      if (!child) {
        KL3_LOG(MSG_WARNING, "Unable to create child!");
        continue;
      }
      // A refused child has not been taken over by this widget, so it is deleted here or it would
      // leak.
      if (!AddChild(child)) {
        KL3_LOG(MSG_BADDATA, "Widget ", m_Name, " already has a child named ", child->m_Name);
        delete child;
      }
    }
  }

  // Fired once the children are attached, so a handler can reach them, and while the loading guard
  // is still set.
  Fire(eWidgetEvent::OnLoad);
  m_LoadingGuard = guard;
  return true;
}

// Meant for the root once the whole tree is loaded, as Next may name a widget that comes later in
// the file. The search starts from the root so that it reaches other branches too. A name that is
// not found is ignored, and when two widgets name the same Next, the one visited last becomes its
// m_Prev.
void UIWidget::PostLoad() {
  UILocalization::Instance().RegisterWidget(this);
  for (size_t i = 0; i < m_Nodes.size(); ++i) m_Nodes[i].m_Value->PostLoad();
  if (m_Next.empty()) return;
  UIWidget* from = m_Parent ? m_Parent->GetRoot() : this;
  if (UIWidget* next = from->FindChild(m_Next)) next->m_Prev = m_Name;
}

// Save calls this between the snap words and the event handlers and does not look at the result.
bool UIWidget::SaveExtra(script::WriteLua& w) {
  if (!m_Tip.empty()) w.WriteString("Tip", m_Tip);
  return true;
}

// Writes into the table that is open at the time; opening and closing it is up to the caller, as
// the loop over the children below does. Many keys are left out when they hold what Load assumes
// for a missing one, so a default changed there has to be changed here too.
bool UIWidget::Save(script::WriteLua& w) {
  w.WriteString("Name", m_Name);
  w.WriteString("Font", m_Text.GetFontName());
  w.WriteFloat("FontScale", m_Text.GetScale());
  w.WriteStringW("Text", m_Text.GetShownText());
  w.WriteInt("Underline", m_Text.m_Underline ? 1 : 0);
  w.WriteInt("BlockAll", m_BlockAll ? 1 : 0);
  w.WriteInt("ClickThru", m_ClickThru ? 1 : 0);
  if (m_SkinElement) w.WriteString("SkinElement", m_SkinElement->GetName());
  if (m_UseMask) w.WriteInt("UseMask", 1);
  w.WriteVec2("BorderSize", m_Text.m_BorderSize);

  // Works on copies, since the widget keeps a positive size and its mirroring apart. The far edge
  // goes back into Pos before the sign of the extent is turned.
  math::Vec2 pos = GetLocalPos(), size = m_Size;
  if (m_MirrorX) {
    pos.x += size.x;
    size.x = -size.x;
  }
  if (m_MirrorY) {
    pos.y += size.y;
    size.y = -size.y;
  }
  w.WriteVec2("Pos", pos);
  w.WriteVec2("Size", size);
  w.WriteVec2("UV1", m_UV1);
  w.WriteVec2("UV2", m_UV2);
  w.WriteVec4("Color", math::ARGBToColor(m_Color));
  // Load gives all state images the same flag, so the first one that holds a picture speaks for
  // the rest. A widget without pictures is saved as not additive.
  bool additive = false;
  for (const UISprite& image : m_StateImages) {
    if (image.HoldsImage()) {
      additive = image.m_Additive;
      break;
    }
  }
  w.WriteInt("Additive", additive ? 1 : 0);
  w.WriteFloat("Rotation", m_Rotation);
  if (!m_Next.empty()) w.WriteString("Next", m_Next);
  // The check keeps the name lookup within its three values; outside them the key is left out and
  // loading keeps the text's own justification.
  if (m_Text.m_HJust >= 0 && m_Text.m_HJust <= 2) w.WriteString("HJust", UIWidgetText::HJustName(m_Text.m_HJust));
  if (m_Text.m_VJust >= 0 && m_Text.m_VJust <= 2) w.WriteString("VJust", UIWidgetText::VJustName(m_Text.m_VJust));

  if (m_Text.m_MaxInput != kDefaultMaxInput) w.WriteInt("MaxInput", m_Text.m_MaxInput);
  // Writes a key only where the flag differs from what Load assumes. Active, Visible and
  // PlaySoundEvent are on by default, so they are passed inverted and written as 0.
  const auto flag = [&w](const char* key, bool on, int32_t value) {
    if (on) w.WriteInt(key, value);
  };
  flag("CanEdit", m_Text.IsEditable(), 1);
  flag("CanEditMultiline", m_Text.m_EditMultiline, 1);
  flag("CanDrag", m_CanDrag, 1);
  flag("Active", !m_Active, 0);
  flag("Visible", !m_Visible, 0);
  flag("Floating", m_Floating, 1);
  flag("IsPassword", m_IsPassword, 1);
  flag("Tiled", m_Tiled, 1);
  flag("PlaySoundEvent", !m_PlaySoundEvent, 0);
  flag("DisableOverSound", m_DisableOverSound, 1);
  flag("DisableClickSound", m_DisableClickSound, 1);
  if (!m_ClickSound.empty()) w.WriteString("ClickSound", m_ClickSound);
  if (!m_OverSound.empty()) w.WriteString("OverSound", m_OverSound);
  if (!m_Cursor.empty()) w.WriteString("Cursor", m_Cursor);
  w.WriteVec4("TextColor", math::ARGBToColor(m_Text.m_Colour));
  if (!m_Text.m_Localize) w.WriteInt("Localize", 0);
  w.WriteString("Type", GetTypeName());
  if (m_AutofitMode == 1) w.WriteString("Autofit", "single");
  else if (m_AutofitMode == 2) w.WriteString("Autofit", "multi");

  const std::pair<const char*, int32_t> images[] = {
      {"MouseOff", 0}, {"MouseOver", 1}, {"MouseClick", 2}, {"DisabledImg", kDisabledSlot}};
  for (const auto& [key, slot] : images) {
    if (m_StateImages[slot].HoldsImage()) w.WriteString(key, m_StateImages[slot].GetName());
  }
  const char* const fontAnimKeys[3] = {"FontAnimOff", "FontAnimOver", "FontAnimClick"};
  for (int32_t i = 0; i < 3; ++i) {
    if (!m_FontAnimNames[i].empty()) w.WriteString(fontAnimKeys[i], m_FontAnimNames[i]);
  }
  if (m_SnapH != 0) w.WriteString("SnapToHorz", SnapWord(m_SnapH, false));
  if (m_SnapV != 0) w.WriteString("SnapToVert", SnapWord(m_SnapV, true));
  SaveExtra(w);
  for (int32_t e = 0; e < kEvents; ++e) {
    if (!m_HandlerNames[e].empty()) w.WriteString(GetEventName(e), m_HandlerNames[e]);
  }
  if (m_Tags.Count() > 0) {
    // Joined in the form Load splits again, with the brackets left out for an empty value.
    std::string tags;
    for (uint32_t i = 0; i < m_Tags.Count(); ++i) {
      const WIDGET_TAG* tag = m_Tags.ValueAt(i);
      if (!tag) continue;
      if (!tags.empty()) tags += ',';
      tags += tag->m_Name;
      if (!tag->m_Value.empty()) tags += "[" + tag->m_Value + "]";
    }
    w.WriteString("Tags", tags);
  }
  if (m_StateFadeTime > 0.0f) w.WriteFloat("StateFadeTime", m_StateFadeTime);
  // Each child saves itself into an unnamed table, so the whole subtree is written depth first.
  // The order of m_Nodes becomes the array order, which Load follows from index 1 when it creates
  // the children again.
  if (!m_Nodes.empty()) {
    w.BeginTable("Children");
    for (const Node& n : m_Nodes) {
      // A comment line, so the child table that follows is an array element.
      w.WriteLine("-- Child entry =");
      w.BeginTable(nullptr);
      n.m_Value->Save(w);
      w.EndTable(true);
    }
    w.EndTable(true);
  }
  return true;
}

}  // namespace ui
