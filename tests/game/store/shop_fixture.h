#pragma once
// A board of the test's own with the game's layouts for the store, the
// in-level display, the out-of-turns dialog and the reward prompt, a save,
// a purchase manager the game utilities find, offers of the test's own and
// the game flow a popup shows over. The release store declines every
// purchase a frame later; UseTestStore makes them succeed at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/save.h"
#include "demos/bms/store/iap.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/gameflow/ui_state.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/web/ios_iap.h"
#include "tests/app/rms_support.h"
#include "tests/game/board/well_fixture.h"
#include "tests/util/temp_dir.h"

namespace shoptest {

// Offers of every kind the screens sort: ids are the test's handles.
inline constexpr const char* kOffers = R"(IAP = {
  { ID = 1, ProductID = "t.wild", Category = "Tokens", Logic = "WildTokens", LogicParameter = 3,
    LocalizedTitle = "T_WILD", LocalizedDesc = "T_WILD_DESC", Icon = "icon_offer", LocalizedPriceValue = 0.99,
    IsValidIAP = true, DisplayPriority = 1 },
  { ID = 2, ProductID = "t.bomb", Category = "Tokens", Logic = "BombTokens", LogicParameter = 3,
    LocalizedTitle = "T_BOMB", Icon = "icon_offer", LocalizedPriceValue = 1.99, IsValidIAP = true,
    ListInAllCategory = false, DisplayPriority = 2 },
  { ID = 3, ProductID = "t.charge", Category = "Spells", Logic = "SpellCharge", LogicParameter = 1,
    LocalizedTitle = "T_CHARGE", Icon = "icon_offer", LocalizedPriceValue = 2.99, IsValidIAP = true,
    IsValidSinglePurchase = true, DisplayPriority = 3 },
  { ID = 4, ProductID = "t.lives", Category = "Lives", Logic = "AddLives", LogicParameter = 5,
    LocalizedTitle = "T_LIVES", Icon = "icon_offer", LocalizedPriceValue = 0.99, IsValidIAP = true,
    DisplayPriority = 9 },
  { ID = 5, ProductID = "t.turnsbonus", Category = "Powerups", Logic = "TurnsBonus", LogicParameter = 2,
    LocalizedTitle = "T_TURNSBONUS", Icon = "icon_offer", LocalizedPriceValue = 1.49, IsValidIAP = true,
    IsValidSinglePurchase = true, DisplayPriority = 4 },
  { ID = 6, ProductID = "t.turns", Category = "Turns", Logic = "AddTurns", LogicParameter = 5,
    LocalizedTitle = "T_TURNS", Icon = "icon_offer", LocalizedPriceValue = 0.49, IsValidIAP = true,
    IsValidSinglePurchase = true, ListInAllCategory = false, DisplayPriority = 5 },
  { ID = 7, ProductID = "t.gate", Category = "Keys", Logic = "GateUnlock", LogicParameter = 1,
    LocalizedTitle = "T_GATE", Icon = "icon_offer", LocalizedPriceValue = 2.99, IsValidIAP = true,
    DisplayPriority = 6 },
  { ID = 8, ProductID = "t.row", Category = "Powerups", Logic = "RowTokens", LogicParameter = 3,
    LocalizedTitle = "T_ROW", Icon = "icon_offer", LocalizedPriceValue = 1.49, IsValidIAP = true,
    DisplayPriority = 7 },
  { ID = 9, ProductID = "t.hidden", Category = "Powerups", Logic = "RowTokens", LogicParameter = 9,
    LocalizedTitle = "T_HIDDEN", Icon = "icon_offer", LocalizedPriceValue = 9.99, IsValidIAP = false },
})";

// Every product of the offers above, for the test store.
inline constexpr const char* kTestProducts = R"(Products = {
  { ProductID = "t.wild" }, { ProductID = "t.bomb" }, { ProductID = "t.charge" }, { ProductID = "t.lives" },
  { ProductID = "t.turnsbonus" }, { ProductID = "t.turns" }, { ProductID = "t.gate" }, { ProductID = "t.row" },
})";

// The sprites of the store's sprite file the tests look for.
inline constexpr const char* kSpriteNames[] = {
    "shop_tab_all",     "shop_tab_lives",     "shop_tab_tokens",    "shop_tab_spells",    "shop_tab_outfits",
    "iap_add_turns_01", "iap_gatekey_01",     "shop_item_bg_01",    "shop_info_bg",       "iap_slashbundle_01",
    "iap_bombbundle_01", "iap_wildbundle_01", "iap_spellcharge_01", "iap_spellcharge_01_selected"};

class ShopHost : public welltest::WellHost {
 public:
  KL3Iap* GetStandInIap() override { return m_Iap; }
  KL3Iap* m_Iap = nullptr;
};

// The offers a purchase list reported, in order.
struct OutcomeLog {
  void On(KL3IapInfo* offer) { m_Offers.push_back(offer ? offer->m_ID : -1); }
  std::vector<int32_t> m_Offers;
};

class ShopTest : public welltest::WellTest {
 protected:
  void SetUp() override {
    WellTest::SetUp();
    if (HasFatalFailure()) return;
    KL3Utils::SetHost(&shopHost);
    ui::RegisterVideoWidget();
    std::filesystem::create_directories(m_Dir / "ui");
    for (const char* name : {"store.ui", "extend.ui", "powerup_prompt.ui", "game_screen.ui", "prompt.ui", "yesno.ui"})
      m_Dir.Write(std::string("ui/") + name,
                  testutil::TempDir::Read(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/ui/" + name));
    // The pictures the screens name, by their sprite names.
    std::filesystem::create_directories(m_Dir / "ui_img/store");
    for (const char* name : kSpriteNames) {
      const std::string file = std::string("ui_img/store/") + name + ".png";
      std::filesystem::copy_file(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/" + file, m_Dir / file,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    m_Dir.Write("ui_img/store_sprites.lua",
                testutil::TempDir::Read(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/ui_img/store_sprites.lua"));
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/store_sprites.lua", false));
    ASSERT_NE(ui::SpriteSet::Instance().GetSprite("shop_tab_all"), nullptr);
    m_Dir.Write("infos/iap.lua", kOffers);
    KL3IapData::Instance().LoadData();
    m_Dir.Write("test_store.lua", kTestProducts);
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    gameflow::GameFlowManager::Instance().AddTransitionState("map", new gameflow::UIState(nullptr, ""));
    gameflow::GameFlowManager::Instance().JumpToState("map");
    m_Saves.m_Folder = m_Dir / "Saves/";
    std::filesystem::create_directories(m_Saves.m_Folder);
    m_Saves.m_FileName = "Player.Save";
    m_Saves.m_Store = &m_Store;
    m_Store.Load();
    ASSERT_NE(KL3Save::GetCurrent(), nullptr);
    iap = std::make_unique<KL3Iap>();
    // Developer builds switch the manager to the test store: each test chooses.
    ios::IAP::Instance().UseReleaseStore();
    ios::IAP::Instance().ClearOwned();
    shopHost.m_Iap = iap.get();
    m_Succeeded = iap->PurchaseSucceeded.Connect({&succeeded, &OutcomeLog::On});
    m_Failed = iap->PurchaseFailed.Connect({&failed, &OutcomeLog::On});
  }
  void TearDown() override {
    board.reset();
    m_Succeeded = nullptr;
    m_Failed = nullptr;
    shopHost.m_Iap = nullptr;
    iap.reset();
    // An answer still on its way finds no purchase manager and is dropped,
    // so it cannot reach the next test's.
    ios::IAP::Instance().Tick();
    ios::IAP::Instance().UseReleaseStore();
    ios::IAP::Instance().ClearOwned();
    gameflow::UIPopupManager::Instance().Clear();
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = true;
    ui::UIManager::Instance().RemoveAllPanels();
    gameflow::GameFlowManager::Instance().Shutdown();
    gameflow::GameFlowManager::Instance().Reset();
    KL3Utils::SetUnlockAll(false);
    m_Saves.m_Store = nullptr;
    WellTest::TearDown();
  }
  void UseTestStore() { ASSERT_TRUE(ios::IAP::Instance().UseTestStore("test_store.lua")); }
  static KL3Save& Save() { return *KL3Save::GetCurrent(); }
  static KL3IapInfo* Offer(int32_t id) { return KL3IapData::Instance().FindByID(id); }
  // Popup and UI frames; the purchase manager answers declined purchases in them.
  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) {
      iap->Tick(dt);
      gameflow::UIPopupManager::Instance().Tick(dt);
      ui::UIManager::Instance().Tick(dt);
    }
  }
  // The sprite the widget's first state shows, by its name; "" for none.
  static std::string Sprite(const ui::UIWidget* widget) {
    const ui::SpriteInstance* shown = widget ? widget->m_StateImages[0].GetInstance() : nullptr;
    if (!shown) return "";
    ui::SpriteSet& sprites = ui::SpriteSet::Instance();
    for (const char* name : kSpriteNames)
      if (sprites.GetSprite(name) == shown) return name;
    return "<other>";
  }
  static bool Click(ui::UIWidget* widget) { return widget && widget->FireEvent(ui::eWidgetEvent::LmbRelease); }
  static bool Click(gameflow::UIPopup* popup, const char* name) { return popup && Click(popup->GetWidget(name)); }

  ShopHost shopHost;
  rmstest::TestHost m_Saves;
  KL3GameRMS m_Store;
  std::unique_ptr<KL3Iap> iap;
  OutcomeLog succeeded;
  OutcomeLog failed;
  KL3DelegateList1<KL3IapInfo*>::Connection m_Succeeded;
  KL3DelegateList1<KL3IapInfo*>::Connection m_Failed;
};

}  // namespace shoptest
