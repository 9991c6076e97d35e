/*
 * Gives each lantern a light in the level's light scene and keeps that light's size, place and
 * on/off state matched to the block. AttachLight has to come first, because SetLit ignores a
 * lantern without a light; Tick then makes the glow grow while the lantern is lit. The scene owns
 * the light, and the lantern holds only a pointer that is cleared when the scene stops. The five
 * kinds share all of this code and differ through GetLightIndex, which picks their row of
 * constants.
 */
#include "demos/bms/board/block_light.h"

#include <algorithm>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_well.h"

namespace {

using C = KL3GameConstants;

// The tint of each lantern kind, and its light's size.
struct LightLook {
  // Holds pointers to members rather than values, so the constants are read when a light is made
  // and not when the table is built.
  KL3GameConstant C::*alpha, C::*red, C::*green, C::*blue, C::*scale;
};
constexpr LightLook kLooks[KL3BlockLight::kKinds] = {
    {&C::LIGHT_BLOCK_COLOR_ALPHA_0, &C::LIGHT_BLOCK_COLOR_RED_0, &C::LIGHT_BLOCK_COLOR_GREEN_0,
     &C::LIGHT_BLOCK_COLOR_BLUE_0, &C::LIGHT_BLOCK_SCALE_0},
    {&C::LIGHT_BLOCK_COLOR_ALPHA_1, &C::LIGHT_BLOCK_COLOR_RED_1, &C::LIGHT_BLOCK_COLOR_GREEN_1,
     &C::LIGHT_BLOCK_COLOR_BLUE_1, &C::LIGHT_BLOCK_SCALE_1},
    {&C::LIGHT_BLOCK_COLOR_ALPHA_2, &C::LIGHT_BLOCK_COLOR_RED_2, &C::LIGHT_BLOCK_COLOR_GREEN_2,
     &C::LIGHT_BLOCK_COLOR_BLUE_2, &C::LIGHT_BLOCK_SCALE_2},
    {&C::LIGHT_BLOCK_COLOR_ALPHA_3, &C::LIGHT_BLOCK_COLOR_RED_3, &C::LIGHT_BLOCK_COLOR_GREEN_3,
     &C::LIGHT_BLOCK_COLOR_BLUE_3, &C::LIGHT_BLOCK_SCALE_3},
    {&C::LIGHT_BLOCK_COLOR_ALPHA_4, &C::LIGHT_BLOCK_COLOR_RED_4, &C::LIGHT_BLOCK_COLOR_GREEN_4,
     &C::LIGHT_BLOCK_COLOR_BLUE_4, &C::LIGHT_BLOCK_SCALE_4},
};

uint32_t Byte(KL3GameConstant C::*constant) {
  // Without the clamp, a value such as 300 would spill into the neighbouring channel once shifted
  // into the colour word.
  return static_cast<uint32_t>(std::clamp(KL3Utils::GetConstantInt(constant), 0, 255));
}

}  // namespace

void KL3BlockLight::RegisterKinds() {
  wx::WXBlock::RegisterBlockKind("light0", &MakeKind<KL3BlockLight0>);
  wx::WXBlock::RegisterBlockKind("light1", &MakeKind<KL3BlockLight1>);
  wx::WXBlock::RegisterBlockKind("light2", &MakeKind<KL3BlockLight2>);
  wx::WXBlock::RegisterBlockKind("light3", &MakeKind<KL3BlockLight3>);
  wx::WXBlock::RegisterBlockKind("light4", &MakeKind<KL3BlockLight4>);
}

KL3BlockLight::KL3BlockLight(wx::WXWell* well, wx::WXBlockInfo* info) : KL3Block(well, info) {
  m_UpdateTimer.m_Duration = m_UpdateTimer.m_Remaining = kPeriod;
}

bool KL3BlockLight::Tick(float dt) {
  if (m_Lit && m_Light != nullptr) {
    // Each tick closes a share dt of the remaining gap, quickly at first and then ever more
    // slowly. With a target of 2 and dt of 0.1, the scale goes from 0 to 0.2 and then to 0.38.
    // Switching off does not reset the scale, so a lantern lit again goes on from where it
    // stopped.
    m_LightScale += (m_TargetScale - m_LightScale) * dt;
    m_Light->scaleX = m_Light->scaleY = m_LightScale;
    if (m_Well != nullptr) {
      const math::Vec2 size = GetScreenSize();
      // Lights stand in board space: the light map takes the scroll and zoom off itself.
      m_Light->position = m_Well->GetCellPosition(m_Cell[0], m_Cell[1]) + math::Vec2(size.x * 0.5f, size.y * 0.25f);
    }
  }
  return KL3Block::Tick(dt);
}

// Colours above the last one become the last, so 4 is stored as 2.
void KL3BlockLight::SetColor(uint32_t color) { KL3Block::SetColor(color <= kLastColour ? color : kLastColour); }

void KL3BlockLight::AttachLight(vfx::LightingScene* scene) {
  if (scene == nullptr) {
    // The scene that stops deletes its lights itself.
    m_Light = nullptr;
    return;
  }
  if (m_Light != nullptr && m_Light->scene == scene) return;
  // Keeps the table lookup in range whatever index a kind returns.
  const int32_t index = std::clamp(GetLightIndex(), 0, kKinds - 1);
  const LightLook& look = kLooks[index];
  const uint32_t argb = Byte(look.alpha) << 24 | Byte(look.red) << 16 | Byte(look.green) << 8 | Byte(look.blue);
  m_Light = scene->AddLight(kPortalLightImage, GetLightCentre(), argb, 0);
  if (m_Light == nullptr) return;
  m_TargetScale = KL3Utils::GetConstant(look.scale);
  // The light starts at full size, but once the lantern is lit Tick replaces this with its own
  // growing scale.
  m_Light->scaleX = m_Light->scaleY = m_TargetScale;
  // Sets the flag directly, so this kind burns from the start without SetLit's sound or change of
  // state.
  if (index == kAlwaysLit) m_Lit = true;
  // m_Lit outlives the light, so a lantern that was lit before comes back lit in a new scene.
  m_Light->enabled = m_Lit;
}

void KL3BlockLight::SetLit(bool on) {
  if (m_Light == nullptr) return;
  m_Lit = on;
  m_Light->enabled = on;
  if (on) {
    // The Critical state marks a lit lantern and Idle a dark one. UpdateVisual runs last so that
    // it sees the new state.
    SetState(wx::eBlockState::Critical);
    wx::WXBlockSoundGuard::Instance().Play("lantern_activate");
  } else {
    SetState(wx::eBlockState::Idle);
  }
  UpdateVisual();
}
