/*
 * Fills a popup's scroll list with one row for each level of negative id and starts the level
 * whose row is picked. Show builds the items, which m_Items owns, and gives the list raw pointers
 * to them; the list calls back through the static BindRow, ClickRow and SortRows. Because of those
 * raw pointers the list has to be cleared before m_Items is, both on a new Show and on
 * destruction.
 */
#include "demos/bms/menus/expert_ui.h"

#include <algorithm>

#include "demos/bms/base/utils.h"
#include "demos/bms/cutscene/ce_gallery.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/level/level_state_link.h"
#include "demos/bms/save/save.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace {

// An item without progress, as when there is no current save, counts as never won.
int32_t SuccessCount(const KL3ExpertUI::Item* item) { return item && item->m_Progress ? item->m_Progress->SuccessAttemptsC : 0; }

}  // namespace

// m_List points into the popup's panel, so it is touched only if the manager still has the popup
// and the panel still holds that very list. The tests run left to right: m_Popup is not
// dereferenced until the manager has confirmed it.
KL3ExpertUI::~KL3ExpertUI() {
  // The list lets go of the rows' items before they go.
  if (m_List && m_Popup && gameflow::UIPopupManager::Instance().Contains(m_Popup) && m_Popup->m_Root &&
      m_Popup->m_Root->FindScrollList("scrolllist") == m_List) {
    m_List->Clear();
  }
  KL3Utils::ClosePopup(m_Popup);
}

void KL3ExpertUI::Show(int32_t levelID) {
  m_LevelID = levelID;
  ++m_ShowCount;
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup || !m_Popup->m_Root) return;
  m_Popup->SetEventHandler("expertlevel_close", ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, &KL3ExpertUI::Close));

  m_List = static_cast<ui::UIScrollList*>(m_Popup->m_Root->FindScrollList("scrolllist"));
  if (!m_List) return;
  m_List->SetItemHandler(ui::eScrollListEvent::ItemSelect, &ClickRow, this);
  m_List->SetItemHandler(ui::eScrollListEvent::ItemBind, &BindRow, this);
  m_List->SetSortFunction(&SortRows, nullptr);
  m_List->Clear();
  m_List->AddFlags(ui::eScrollListFlag::CanSort);
  m_Items.clear();

  // The data set keeps no order of its own: the ids are walked ascending.
  std::vector<KL3LevelInfo*> levels;
  const KL3LevelData& data = KL3LevelData::Instance();
  for (uint32_t i = 0; i < data.Count(); ++i) {
    if (KL3LevelInfo* level = data.At(i); level && level->m_ID < 0) levels.push_back(level);
  }
  // Ids -1, -3, -2 become -3, -2, -1, the same order that CompareItems gives.
  std::sort(levels.begin(), levels.end(), [](const KL3LevelInfo* a, const KL3LevelInfo* b) { return a->m_ID < b->m_ID; });

  const std::u16string word = lang::StrMan::Instance().GetTextOr("EXPERT_LEVEL", "Expert Level");
  KL3Save* save = KL3Save::GetCurrent();
  int32_t completed = 0;
  for (KL3LevelInfo* level : levels) {
    auto item = std::make_unique<Item>();
    item->m_Level = level;
    // The id is widened to 64 bits before it is negated, since the lowest 32-bit value has no
    // positive counterpart in 32 bits. Id -12 with the fallback word gives "Expert Level 12".
    item->m_Title = word + u" " + util::Utf8ToWide(std::to_string(-static_cast<int64_t>(level->m_ID)));
    item->m_Progress = save ? save->GetOrCreateLevelData(level->m_ID) : nullptr;
    if (SuccessCount(item.get()) > 0) ++completed;
    m_Items.push_back(std::move(item));
  }
  // The rows keep the addresses of the items themselves, not of the vector's elements.
  for (const auto& item : m_Items) m_List->AddItem(item.get(), -1, nullptr);

  // A negative id that matches no item leaves the list as it is. The zero-length tick updates the
  // list right away without advancing time.
  if (levelID < 0) {
    for (const auto& item : m_Items) {
      if (item->m_Level->m_ID != levelID) continue;
      KL3CEGallery::JumpTo(m_List, item.get());
      m_List->InvalidateItems();
      m_List->Tick(0.0f);
      break;
    }
  }
  if (ui::UIWidget* count = m_Popup->m_Root->FindChild("expert_complete")) {
    count->SetText(util::Format("%i/%i", completed, static_cast<int32_t>(m_Items.size())));
  }
}

void KL3ExpertUI::Close(int32_t, ui::UIWidget*) { KL3Utils::ClosePopup(m_Popup); }

// A null item, or one without a level, gives false in either order, so it counts as equal to any
// other.
bool KL3ExpertUI::CompareItems(const Item* a, const Item* b) {
  if (!a || !b || !a->m_Level || !b->m_Level) return false;
  return a->m_Level->m_ID < b->m_Level->m_ID;
}

// With -5 as a and -2 as b, CompareItems says true, this says false, and -5 goes first.
bool KL3ExpertUI::SortRows(void* a, void* b, void*) {
  // The list puts a first when the answer is false.
  return !CompareItems(static_cast<const Item*>(a), static_cast<const Item*>(b));
}

// The stars lag the state by one: state 3 passes the tests for 2 and 3 but not for 4, so two stars
// show, and states 0 and 1 show none. Each star is set either way, so a row widget filled before
// for another item keeps nothing of it.
void KL3ExpertUI::FillItem(ui::UIWidget* row, const Item* item) {
  if (!row || !item) return;
  if (ui::UIWidget* box = row->FindCheckBox("checkbox")) static_cast<ui::UICheckBox*>(box)->SetChecked(SuccessCount(item) > 0);
  const int32_t state = item->m_Progress ? item->m_Progress->State : 0;
  for (int32_t i = 1; i <= 3; ++i) {
    if (ui::UIWidget* star = row->FindChild(util::Format("%istar", i))) star->SetVisible(state >= i + 1);
  }
  if (ui::UIWidget* number = row->FindChild("level_number")) number->SetTextW(item->m_Title);
}

void KL3ExpertUI::BindRow(ui::UIScrollList*, ui::UIWidget* row, void* item, void*) {
  FillItem(row, static_cast<const Item*>(item));
}

// self is the screen that Show passed along when it registered this handler.
void KL3ExpertUI::ClickRow(ui::UIScrollList*, ui::UIWidget*, void* item, void* self) {
  static_cast<KL3ExpertUI*>(self)->OnItemClicked(static_cast<Item*>(item));
}

// The level is set before the state change is asked for, so that the game state already has it
// when it is entered. The cast gives null when there is no game state or it lacks the link; the
// change of state is then still made.
void KL3ExpertUI::OnItemClicked(Item* item) {
  if (!item || !item->m_Level) return;
  if (auto* game = dynamic_cast<KL3LevelStateLink*>(KL3Utils::GetGameState())) game->SetLevel(item->m_Level->m_ID);
  gameflow::GameFlowManager::Instance().GoToState("fade", "game", "", nullptr, nullptr);
  gameflow::UIPopupManager::Instance().HidePopup(kPopupName, 0, 0, false);
}
