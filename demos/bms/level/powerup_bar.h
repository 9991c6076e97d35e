#pragma once
// The in-level powerup bar: one button per item kind the level has unlocked
// (row, bomb and wild token bundles, spell charges) with the number owned,
// packed from the first position; a press spends one item. A running
// tutorial step fades the bar, and it stays inert a second after the step.

#include <array>
#include <cstdint>
#include <functional>

#include "demos/bms/base/delegate_list.h"
#include "engine/math/counter.h"

class KL3PowerupBar;
class KL3Well;
class KL3WellUIFX;
namespace ui {
class UIWidget;
}

class KL3PowerupSlot {
 public:
  static constexpr int32_t kRowBundles = 0;
  static constexpr int32_t kBombBundles = 1;
  static constexpr int32_t kWildBundles = 2;
  static constexpr int32_t kSpellCharge = 3;
  static constexpr int32_t kNone = 5;
  static constexpr const char* kChargeImage = "iap_spellcharge_01";
  static constexpr const char* kChargeSelectedImage = "iap_spellcharge_01_selected";

  // The owned count of a type; 0 for kNone.
  static int32_t OwnedCount(int32_t type);
  static const char* ImageOf(int32_t type);

  void Setup(KL3PowerupBar* bar, int32_t type, int32_t position);
  void Reset();
  // One item of the slot's kind, when the player owns one.
  void Use();
  void OnPress(int32_t event, ui::UIWidget* sender);
  // The display spent a charge in auto-use mode: the plain picture again.
  void OnSpellChargeUsed(bool used);
  void UpdateCounter();

  int32_t GetType() const { return m_Type; }
  ui::UIWidget* GetButton() const { return m_Button; }
  ui::UIWidget* GetCounter() const { return m_Counter; }

 private:
  int32_t m_Type = kNone;
  int32_t m_ShownCount = -1;
  ui::UIWidget* m_Button = nullptr;
  ui::UIWidget* m_Counter = nullptr;
  ui::UIWidget* m_Video = nullptr;
  KL3PowerupBar* m_Bar = nullptr;
  KL3DelegateList1<bool>::Connection m_Connection;
};

class KL3PowerupBar {
 public:
  static constexpr int32_t kSlots = 5;
  static constexpr float kFadeTime = 1.0f;

  explicit KL3PowerupBar(KL3WellUIFX* display) : m_Display(display) {}
  KL3PowerupBar(const KL3PowerupBar&) = delete;
  KL3PowerupBar& operator=(const KL3PowerupBar&) = delete;

  // Whether the board's level has unlocked the type.
  static bool IsTypeAvailable(const KL3Well* board, int32_t type);

  void Setup(KL3Well* board);
  void Tick(float dt);
  void OnSwitch(int32_t event, ui::UIWidget* sender);

  KL3Well* GetBoard() const { return m_Board; }
  KL3WellUIFX* GetDisplay() const { return m_Display; }
  bool IsFaded() const { return m_Faded; }
  const KL3PowerupSlot& GetSlot(int32_t position) const { return m_Slots[static_cast<size_t>(position)]; }
  // Whether a tutorial step runs now; the tutorial manager's answer unless replaced.
  std::function<bool()> m_IsTutorialStepRunning;

 private:
  ui::UIWidget* Find(const char* name) const;

  KL3WellUIFX* m_Display;
  KL3Well* m_Board = nullptr;
  ui::UIWidget* m_Root = nullptr;
  ui::UIWidget* m_Holder = nullptr;
  ui::UIWidget* m_SlotsWidget = nullptr;
  ui::UIWidget* m_Switch = nullptr;
  std::array<KL3PowerupSlot, kSlots> m_Slots;
  math::Counter m_FadeTimer{kFadeTime};
  bool m_Faded = false;
};
