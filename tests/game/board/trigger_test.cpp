// What the hero sets off by standing on it: the trigger's reach, what a press
// lights and floods, the lanterns' lights in the dark level's light scene,
// and the cannon's aim, its editor hooks, its saved fields and its one shot.

#include <gtest/gtest.h>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/board/block_cannon.h"
#include "demos/bms/board/block_light.h"
#include "demos/bms/board/block_trigger.h"
#include "demos/bms/board/tiles.h"
#include "engine/vfx/vfx_lighting.h"
#include "engine/wx/wx_camera_cutscene.h"
#include "tests/game/board/portal_fixture.h"

namespace {

using portaltest::PlaceTest;
using portaltest::Sounds;
using Names = std::vector<std::string>;
using Aim = KL3BlockCannon::Step;

constexpr float kDt = 1.0f / 60.0f;

TEST_F(PlaceTest, ATriggerIsPressedOnlyWithinTriggerRangeOfItsCell) {
  struct Case {
    float range;
    int32_t x, y;
    bool pressed;
  };
  // With 0 only the trigger's own cell counts; the reach is square.
  for (const Case& c : {Case{0, 2, 2, true}, Case{0, 3, 2, false}, Case{0, 2, 1, false}, Case{1, 3, 3, true},
                        Case{1, 4, 2, false}, Case{2, 0, 4, true}}) {
    LoadPlace(5, 5);
    wellHost.m_Constants.TRIGGER_RANGE.SetFloat(c.range);
    auto* trigger = PutAt<KL3BlockTrigger>("trigger", 2, 2);
    ASSERT_NE(trigger, nullptr);
    // No hero, no press.
    trigger->Update();
    EXPECT_FALSE(trigger->IsPressed());
    PlayerAt(c.x, c.y);
    trigger->Update();
    EXPECT_EQ(trigger->IsPressed(), c.pressed) << "range " << c.range << " at " << c.x << "," << c.y;
    EXPECT_EQ(trigger->m_State, c.pressed ? wx::eBlockState::Critical : wx::eBlockState::Idle);
  }
}

TEST_F(PlaceTest, APressLightsTheLanternsOfItsColourOnceAndFliesTheCameraOverThem) {
  LoadPlace(8, 5);
  auto* trigger = PutAt<KL3BlockTrigger>("trigger", 0, 4);
  auto* gold = PutAt<KL3BlockTrigger>("trigger_gold", 1, 4);
  auto* near = PutAt<KL3BlockLight>("light0", 2, 1);
  auto* far = PutAt<KL3BlockLight>("light3", 6, 2);
  auto* blue = PutAt<KL3BlockLight>("light2", 4, 0);
  ASSERT_TRUE(trigger && gold && near && far && blue);
  // Colours outside 0..2 become red.
  EXPECT_EQ(gold->m_Color, 3u);
  gold->SetColor(3);
  EXPECT_EQ(gold->m_Color, 2u);
  blue->SetColor(0);
  EXPECT_EQ(blue->m_Color, 0u);
  board->SetLightingEnabled(true);
  EXPECT_FALSE(near->IsLit());

  // The trigger keeps the floor under it cleared.
  Tile(0, 4).SetLayer(2, false);
  trigger->Tick(kDt);
  EXPECT_EQ(Tile(0, 4).m_Layer, 0);

  PlayerAt(0, 4);
  trigger->Update();
  EXPECT_TRUE(trigger->IsPressed());
  EXPECT_TRUE(near->IsLit());
  EXPECT_TRUE(far->IsLit());
  EXPECT_FALSE(blue->IsLit());
  EXPECT_EQ(near->m_State, wx::eBlockState::Critical);
  EXPECT_TRUE(near->m_Light->enabled);
  EXPECT_FALSE(blue->m_Light->enabled);
  EXPECT_EQ(Sounds(), (Names{"lantern_press", "lantern_activate", "lantern_activate"}));
  // From the view's centre over the two lanterns, left to right (they spread
  // more across than down), and back.
  ASSERT_NE(board->m_CameraCutscene, nullptr);
  const std::vector<math::Vec2>& points = board->m_CameraCutscene->m_Waypoints;
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].x, points[3].x);
  EXPECT_LT(points[1].x, points[2].x);

  // Once only, until reset.
  Sounds().clear();
  trigger->Update();
  EXPECT_TRUE(Sounds().empty());
  trigger->ResetTrigger();
  EXPECT_EQ(trigger->m_State, wx::eBlockState::Idle);
  trigger->Update();
  EXPECT_EQ(Sounds().front(), "lantern_press");

  // A single lantern is lit without a flight.
  delete board->m_CameraCutscene;
  board->m_CameraCutscene = nullptr;
  board->LightUpColor(0);
  EXPECT_TRUE(blue->IsLit());
  EXPECT_EQ(board->m_CameraCutscene, nullptr);
}

TEST_F(PlaceTest, LanternLightsTakeTheirKindsLookAndLightFourBurnsFromTheStart) {
  LoadPlace(6, 2);
  wellHost.m_Constants.LIGHT_BLOCK_COLOR_RED_1.SetFloat(10);
  wellHost.m_Constants.LIGHT_BLOCK_COLOR_ALPHA_1.SetFloat(64);
  std::vector<KL3BlockLight*> lights;
  for (int32_t i = 0; i < 5; ++i) lights.push_back(PutAt<KL3BlockLight>("light" + std::to_string(i), i, 0));
  for (KL3BlockLight* light : lights) ASSERT_NE(light, nullptr);
  // No scene, no light: lighting one does nothing.
  lights[0]->SetLit(true);
  EXPECT_FALSE(lights[0]->IsLit());

  board->SetLightingEnabled(true);
  const float scales[] = {1.0f, 1.25f, 1.5f, 1.75f, 1.0f};
  for (int32_t i = 0; i < 5; ++i) {
    KL3BlockLight& light = *lights[static_cast<size_t>(i)];
    EXPECT_EQ(light.GetLightIndex(), i);
    EXPECT_TRUE(light.IsLight());
    ASSERT_NE(light.m_Light, nullptr);
    EXPECT_EQ(light.m_Light->imageName, "effects/light_falloff0.png");
    EXPECT_EQ(light.m_TargetScale, scales[i]);
    EXPECT_EQ(light.m_Light->scaleX, scales[i]);
    EXPECT_EQ(light.IsLit(), i == 4) << i;
    EXPECT_EQ(light.m_Light->enabled, i == 4) << i;
  }
  EXPECT_EQ(lights[1]->m_Light->colour, 0x400AFFFFu);
  EXPECT_EQ(lights[0]->m_Light->colour, 0x80FFFFFFu);
  // A second attach to the same scene keeps the light.
  vfx::LightingScene::Light* kept = lights[2]->m_Light;
  lights[2]->AttachLight(board->GetLightScene());
  EXPECT_EQ(lights[2]->m_Light, kept);

  // Lit, the glow swells from nothing toward its size and sits over the cell,
  // in board space as every light of the scene: the light map takes the
  // board's scroll and zoom off when it draws.
  KL3BlockLight& swell = *lights[3];
  swell.SetLit(true);
  swell.Tick(0.5f);
  EXPECT_NEAR(swell.m_LightScale, 0.875f, 1e-5f);
  EXPECT_EQ(swell.m_Light->scaleY, swell.m_LightScale);
  const math::Vec2 size = swell.GetScreenSize();
  const math::Vec2 at = board->GetCellPosition(3, 0) + math::Vec2(size.x * 0.5f, size.y * 0.25f);
  ASSERT_NE(board->CellToScreen(3, 0).x, board->GetCellPosition(3, 0).x) << "the board stands scrolled";
  EXPECT_NEAR(swell.m_Light->position.x, at.x, 1e-5f);
  EXPECT_NEAR(swell.m_Light->position.y, at.y, 1e-5f);

  // Out of reach of matches and the player.
  swell.Kill();
  swell.Select();
  EXPECT_EQ(swell.m_State, wx::eBlockState::Critical);
  swell.SetLit(false);
  EXPECT_FALSE(swell.m_Light->enabled);
  EXPECT_EQ(swell.m_State, wx::eBlockState::Idle);

  // The scene that stops takes the lights with it.
  board->SetLightingEnabled(false);
  EXPECT_EQ(lights[4]->m_Light, nullptr);
}

TEST_F(PlaceTest, ACannonAimsByTypeTurnedByItsRotation) {
  struct Case {
    int32_t type, rotation;
    std::vector<Aim> steps;
  };
  const Case cases[] = {
      {0, 0, {{0, -1}, {-1, 0}, {0, 1}, {1, 0}}},
      // One eighth of a turn: the four diagonals.
      {0, 1, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}},
      {1, 0, {{-1, 0}, {0, 1}, {1, 0}}},
      {2, 2, {{-1, 0}, {0, -1}}},
      {3, 0, {{0, -1}, {0, 1}}},
      {4, 0, {{0, -1}}},
      {4, 6, {{1, 0}}},
      {5, 0, {}},
      {-1, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KL3BlockCannon::GetFireSteps(c.type, c.rotation), c.steps) << c.type << "/" << c.rotation;
  const char* anims[] = {"cannon_x", "cannon_t", "cannon_l", "cannon_i", "cannon_single", "cannon_single"};
  for (int32_t type = 0; type < 6; ++type) EXPECT_STREQ(KL3BlockCannon::GetCannonAnim(type), anims[type]);
}

TEST_F(PlaceTest, TheCannonTurnsCyclesSavesAndFiresOnceWhenTheHeroStandsOnIt) {
  LoadPlace(5, 5);
  auto* cannon = PutAt<KL3BlockCannon>("cannon", 2, 2);
  ASSERT_NE(cannon, nullptr);
  EXPECT_EQ(cannon->m_Color, wx::eBlockColor::None);
  cannon->SetColor(1);
  EXPECT_EQ(cannon->m_Color, wx::eBlockColor::None);
  EXPECT_TRUE(cannon->IsCannon());

  // Turns wrap within 0..7, types within 0..4.
  cannon->Rotate(-1);
  EXPECT_EQ(cannon->m_CannonRotation, 7);
  EXPECT_EQ(cannon->m_Rotation, 315.0f);
  cannon->Rotate();
  EXPECT_EQ(cannon->m_CannonRotation, 0);
  cannon->CycleVariant(-1);
  EXPECT_EQ(cannon->m_CannonType, 4);
  EXPECT_EQ(cannon->m_Visual->m_AnimName, "cannon_single");
  cannon->CycleVariant();
  EXPECT_EQ(cannon->m_CannonType, 0);
  EXPECT_EQ(cannon->m_Visual->m_AnimName, "cannon_x");

  // The two fields go with the board file and come back from it.
  cannon->CycleVariant(2);
  cannon->Rotate(3);
  const std::string path = m_Dir / "levels/cannon.lua";
  ASSERT_TRUE(board->SaveToFile(path));
  KL3Well copy;
  ASSERT_TRUE(copy.Load(path));
  auto* loaded = dynamic_cast<KL3BlockCannon*>(copy.GetBlock(2, 2));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->m_CannonType, 2);
  EXPECT_EQ(loaded->m_CannonRotation, 3);
  EXPECT_EQ(loaded->m_Rotation, 135.0f);
  EXPECT_EQ(loaded->m_Visual->m_AnimName, "cannon_l");
  copy.Clear();

  // Beside it nothing happens; on it, it goes at once, without dying, and once.
  PlayerAt(2, 3);
  cannon->Update();
  EXPECT_FALSE(cannon->IsDyingOrDead());
  board->m_Player->SetCell(2, 2);
  cannon->Update();
  EXPECT_EQ(cannon->m_State, wx::eBlockState::Dead);
  EXPECT_TRUE(cannon->m_Fired);
  cannon->OnRemoved();
  Step(kDt);
  EXPECT_EQ(board->GetBlock(2, 2), nullptr);
}

}  // namespace
