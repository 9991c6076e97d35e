#include "demos/bms/tutorial/visuals.h"

#include <algorithm>

#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/tutorial_data.h"
#include "demos/bms/tutorial/step.h"
#include "demos/bms/tutorial/utils.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/utf8.h"
#include "engine/vfx/vfx_lighting.h"

namespace {

// Well outside any board: the scene keeps a light even for a step whose
// every position fell off the board.
const math::Vec2 kSpareLight(-10.0f, -10.0f);

// The localised text of the key, else that of "Text", else the key itself.
std::u16string StepText(const std::string& key) {
  const lang::StrMan& strings = lang::StrMan::Instance();
  std::u16string text = strings.GetTextOr(key, "");
  if (text == util::Utf8ToWide(key)) text = strings.GetEither("Text", key);
  return text;
}

bool IsScreenSpace(int32_t space) { return space == eCoordSpace::Screen || space == eCoordSpace::Widget; }

// A mark at a block whose cell is empty for the moment (the block just
// cleared, as by the spell the step asks for, its refill on the way): there is
// nothing there to point at until a block stands in the cell again.
bool PointsAtAnEmptyCell(const KL3Coord& coord, const KL3Well* board) {
  if (board == nullptr || (coord.m_Space != eCoordSpace::Block && coord.m_Space != eCoordSpace::BlockTL)) return false;
  return board->GetBlock(KL3TutorialUtils::CellOf(coord.m_X), KL3TutorialUtils::CellOf(coord.m_Y)) == nullptr;
}

}  // namespace

KL3TutorialDefaultVis::KL3TutorialDefaultVis() = default;

KL3TutorialDefaultVis::~KL3TutorialDefaultVis() {
  if (m_TextPanel != nullptr && ui::UIManager::IsAlive() && ui::UIManager::Instance().IsPanel(m_TextPanel)) {
    m_TextPanel->SetVisible(false);
    m_TextPanel->ClearEventHandlers(true);
  }
}

void KL3TutorialDefaultVis::ShowStep(KL3Tutorial* step) {
  m_Step = step;
  if (step == nullptr) return;
  const KL3TutorialInfo& info = step->GetInfo();
  KL3Well* board = step->GetBoard();

  if (!info.m_LocText.empty() && ui::UIManager::IsAlive()) {
    ui::UIManager& manager = ui::UIManager::Instance();
    ui::UIWidget* panel = manager.FindPanel(kPanel);
    if (panel == nullptr) panel = manager.AddPanel(kLayout);
    if (panel != nullptr) {
      m_TextPanel = panel;
      if (ui::UIWidget* text = panel->FindChild(kTextChild)) text->SetTextW(StepText(info.m_LocText));
      // The key replaces what an earlier step left; the widget shows it localised.
      if (ui::UIWidget* tap = panel->FindChild(kTapChild)) tap->SetText("tap_to_continue_txt");
      // Over the in-level display (its goal counters) in the interface's order;
      // a popup opened later comes in front of it.
      manager.BringPanelToFront(panel);
      if (gameflow::UIPopup* top = gameflow::UIPopupManager::Instance().GetTopPopup())
        if (top->m_Root != nullptr) manager.BringPanelToFront(top->m_Root);
      // Shown only for the interface's pass.
      panel->SetVisible(false);
    }
  }

  if (!info.m_LightName.empty()) {
    if (m_Lights) {
      m_Lights->FadeOutAll();
    } else {
      m_Lights.reset(vfx::VFXLightSceneFactory::Instance().Create(vfx::VFXLightSceneFactory::eKind::Preferred));
    }
    const auto add = [&](const math::Vec2& at) {
      if (vfx::VFXLightObj* light = m_Lights->AddLight(info.m_LightName, at, 0xFFFFFFFFu)) light->SetMode(kLightMode);
    };
    for (const KL3Coord& coord : info.m_LightPositions) {
      math::Vec2 at;
      add(KL3TutorialUtils::TranslateCoord(at, coord, board, math::Vec2(0.0f, 0.0f), 1.0f, true));
    }
    add(kSpareLight);
    m_Lights->Init(info.m_LightName);
  }

  m_Arrows.clear();
  if (!info.m_ArrowName.empty()) {
    for (size_t i = 0; i < info.m_ArrowPositions.size(); ++i) {
      auto arrow = std::make_unique<ui::UISprite>();
      arrow->Set(info.m_ArrowName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
      math::Vec2 size(0.0f, 0.0f);
      arrow->GetSize(&size, 1.0f);
      arrow->m_Size = size;
      m_Arrows.push_back(std::move(arrow));
    }
  }

  if (m_Lights) m_LightTime += 0.1f;
}

void KL3TutorialDefaultVis::TickLights(float dt) {
  GraphicsScreen& screen = Graphics::Screen();
  screen.m_SnapToPixels = true;
  m_Lights->Update(dt);
  screen.m_SnapToPixels = false;
}

void KL3TutorialDefaultVis::Tick(float dt) {
  m_Alpha += m_Active ? kFadeSpeed * dt : -kFadeSpeed * dt;
  if (!m_Active && m_Alpha <= 0.0f) {
    m_Alpha = 0.0f;
    return;
  }
  m_Alpha = std::clamp(m_Alpha, 0.0f, 1.0f);
  if (m_Lights) m_LightTime += dt;
  for (auto& arrow : m_Arrows) arrow->Tick(dt);
  if (m_TextPanel != nullptr) m_TextPanel->Tick(dt);
}

void KL3TutorialDefaultVis::Render(const math::Vec2& offset, float zoom) {
  if (!m_Active && m_Alpha <= 0.0f) return;
  if (m_Lights) {
    m_Lights->m_Intensity = std::min(m_Alpha, kMaxDarkness);
    // The light map takes the lights only while a frame is being drawn: the
    // scene's update, which fills it, runs here with the time ticked since.
    if (auto* lightMap = dynamic_cast<vfx::VFXLightSceneDefault*>(m_Lights.get())) {
      lightMap->m_Origin = offset;
      lightMap->m_Scale = zoom;
    }
    TickLights(m_LightTime);
    m_LightTime = 0.0f;
    m_Lights->Render(offset, zoom);
  }
  if (m_Step == nullptr) return;
  const KL3TutorialInfo& info = m_Step->GetInfo();
  KL3Well* board = m_Step->GetBoard();
  RenderArrows(false, offset, zoom);
  m_InterfaceArrowsDue = true;
  if (m_TextPanel != nullptr) {
    // The interface draws it next, in its panel order.
    m_TextPanel->SetPosition(KL3TutorialUtils::PlaceTextBox(info, m_TextPanel->GetSize(), board, offset, zoom));
    m_TextPanel->SetVisible(true);
    if (ui::UIWidget* tap = m_TextPanel->FindChild(kTapChild)) tap->SetVisible(info.m_ShowTapToClose);
  }
}

void KL3TutorialDefaultVis::RenderArrows(bool interfaceSpace, const math::Vec2& offset, float zoom) {
  const KL3TutorialInfo& info = m_Step->GetInfo();
  KL3Well* board = m_Step->GetBoard();
  for (size_t i = 0; i < m_Arrows.size() && i < info.m_ArrowPositions.size(); ++i) {
    const KL3Coord& coord = info.m_ArrowPositions[i];
    if (IsScreenSpace(coord.m_Space) != interfaceSpace || PointsAtAnEmptyCell(coord, board)) continue;
    ui::UISprite& arrow = *m_Arrows[i];
    KL3TutorialUtils::TranslateCoord(arrow.m_Position, coord, board, offset, zoom, true);
    if (!interfaceSpace) arrow.GetSize(&arrow.m_Size, zoom);
    arrow.Render();
  }
}

void KL3TutorialDefaultVis::BringTextToFront() {
  if (m_TextPanel != nullptr && ui::UIManager::IsAlive() && ui::UIManager::Instance().IsPanel(m_TextPanel))
    ui::UIManager::Instance().BringPanelToFront(m_TextPanel);
}

void KL3TutorialDefaultVis::EndInterfacePass() {
  // An arrow at the screen or a widget is drawn over the interface, so that
  // neither the display's panels nor a popup the step opened can hide it.
  if (m_InterfaceArrowsDue && m_Step != nullptr) RenderArrows(true, math::Vec2(0.0f, 0.0f), 1.0f);
  m_InterfaceArrowsDue = false;
  if (m_TextPanel != nullptr && ui::UIManager::IsAlive() && ui::UIManager::Instance().IsPanel(m_TextPanel)) {
    m_TextPanel->SetVisible(false);
  }
}
