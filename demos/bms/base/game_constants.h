/*
 * One macro list, KL3_GAME_CONSTANTS, is the source for the whole table: it is expanded once to
 * count the constants, once to declare a handle member for each, and once in the .cpp to build the
 * descriptors with names and defaults. A new line in the list is therefore enough to add a
 * constant. RegisterDefaults must run before values are read, because it joins the handles to
 * their registry entries. From then on reads and writes go straight through the handle to the
 * shared entry, with no lookup by name.
 */
#pragma once
// The game's tuning values, each read by name through a handle into the
// engine's named-constant registry: "infos/constants.lua" wins over the
// built-in default, and the developer tools change values in place until the
// next RegisterDefaults reloads the file.

#include <cstdint>

#include "engine/script/script_constants.h"

// A handle is one pointer wide and holds no value itself. Copies of it, and other handles
// registered under the same name, share one entry, so a write through one is seen through all of
// them. An entry has a number half and a text half, and neither is converted to the other.
class KL3GameConstant {
 public:
  // A handle that was never registered reads 0 or null and ignores writes.
  float GetFloat() const { return m_Entry ? m_Entry->m_Data : 0.0f; }
  // Fractions are dropped, not rounded: SWAP_SPEED at 0.5 reads as 0 here and as false through
  // GetBool, so fractional constants need GetFloat. Whole numbers survive the trip through float
  // exactly up to 16777216; the largest default in the list, 7 * 86400 = 604800, is well below
  // that.
  int32_t GetInt() const;
  // The whole truncated value counts, so 256 is true.
  bool GetBool() const { return GetInt() != 0; }
  // The pointer looks into the entry's own string, so it holds only until the text is next changed
  // or the entry goes away; copy the text to keep it longer. A registered number constant that the
  // file doesn't mention gives an empty string here, not null, because Register stores "" as its
  // text.
  const char* GetString() const { return m_Entry ? m_Entry->m_ValueStr.c_str() : nullptr; }
  // Each changes its own half of the entry only.
  void SetFloat(float value) {
    if (m_Entry) m_Entry->m_Data = value;
  }
  // A null text is ignored and keeps the old one, while an empty string is stored and clears it.
  // The number half is left alone: after SetString("5") on a text constant whose number is 0,
  // GetFloat still returns 0. Pointers handed out earlier by GetString must not be used after this
  // call.
  void SetString(const char* text) {
    if (m_Entry && text) m_Entry->m_ValueStr = text;
  }

  // Points the handle at the registry's entry of the name, made with the
  // default when the registry has none.
  void Register(const char* name, float defaultValue);
  // The entry it makes has 0 as its number, so GetInt and GetBool on a text constant left at its
  // default read 0 and false. The text must not be null, since it initialises the entry's string.
  void RegisterText(const char* name, const char* defaultText);

 private:
  // Borrowed from the registry: the handle never deletes it, and copying a handle copies just this
  // pointer. Null means not registered yet, which each accessor checks for. Since the registry can
  // be reloaded or forgotten, the pointer is good only until then, and RegisterDefaults sets it
  // again for every handle in the table.
  script::ScriptConstants::ValueSet* m_Entry = nullptr;
};

// Every constant in declaration order: NUMBER(name, default) or TEXT(name, default).
#define KL3_GAME_CONSTANTS(NUMBER, TEXT)                                         \
  NUMBER(BBOT_ATTACK_RADIUS, 1)                                                  \
  NUMBER(BOSS_BBOT_ATTACK_RADIUS, 3)                                             \
  NUMBER(INTERSTITIAL_FLOODCONTROL, 1800)                                        \
  NUMBER(INTERSTITIAL_PRERESULT, 1)                                              \
  NUMBER(INTERSTITIAL_POSTRESULT, 0)                                             \
  NUMBER(INTERSTITIAL_RETURNTOMENU, 0)                                           \
  NUMBER(INTERSTITIAL_ONSTARTUP, 0)                                              \
  NUMBER(INTERSTITIAL_FIRSTAD_LEVELS, 10)                                        \
  NUMBER(INTERSTITIAL_FIRSTAD_SESSIONS, 0)                                       \
  TEXT(CHARACTER_SKIN_1, "char1_")                                               \
  TEXT(CHARACTER_SKIN_2, "char2_")                                               \
  TEXT(CHARACTER_SKIN_3, "char3_")                                               \
  TEXT(CHARACTER_SKIN_4, "char4_")                                               \
  TEXT(BASE_URL, KL3GameConstants::kProductionGameService)                       \
  TEXT(CONTENT_URL, KL3GameConstants::kContentService)                           \
  TEXT(FB_OG_URL, KL3GameConstants::kProductionGameService)                      \
  TEXT(CSTOOL_ACTIONS_URL, KL3GameConstants::kProductionSupportActions)          \
  TEXT(CSTOOL_USER_LOG_URL, KL3GameConstants::kProductionSupportUserLog)         \
  TEXT(CSTOOL_IAP_LOG_URL, KL3GameConstants::kProductionSupportSalesLog)         \
  NUMBER(SHOW_RATE_AFTER_LEVEL, 10)                                              \
  NUMBER(ACHIEVEMENT_POPUP_SHOWTIME, 5)                                          \
  NUMBER(OBJECTIVE_MARKER_TRANSPARENCY_TIME, 0.8)                                \
  NUMBER(MAX_LIVES, 5)                                                           \
  NUMBER(QUEST_RECHARGE_SPEED, 180)                                              \
  NUMBER(QUEST_RECHARGE_SPEED_1STGATE, 4 * 3600)                                 \
  NUMBER(QUEST_RECHARGE_SPEED_2NDGATE, 8 * 3600)                                 \
  NUMBER(QUEST_RECHARGE_SPEED_3RDGATE, 16 * 3600)                                \
  NUMBER(GIFT_RECHARGE_SPEED, 86400)                                             \
  NUMBER(GIFT_NUM_FRIENDS, 10)                                                   \
  NUMBER(LIFE_RECHARGE_SPEED, 300)                                               \
  NUMBER(DG_TURNS_PER_DAY, 3)                                                    \
  NUMBER(DG_NUM_BONUSES_DAY_1, 2)                                                \
  NUMBER(DG_NUM_BONUSES_DAY_2, 4)                                                \
  NUMBER(DG_NUM_BONUSES_DAY_3, 6)                                                \
  NUMBER(DG_NUM_BONUSES_DAY_4, 8)                                                \
  NUMBER(DG_NUM_BONUSES_DAY_5, 10)                                               \
  NUMBER(IAP_SLASH_BUNDLE_SIZE, 5)                                               \
  NUMBER(IAP_BOMB_BUNDLE_SIZE, 5)                                                \
  NUMBER(IAP_WILD_BUNDLE_SIZE, 1)                                                \
  NUMBER(IAP_TURNS_BUNDLE_SIZE, 10)                                              \
  NUMBER(UNLOCK_SHOP_LEVEL, 10)                                                  \
  NUMBER(UNLOCK_TURNS_BUNDLE, 1)                                                 \
  NUMBER(UNLOCK_SET_PATH, 2)                                                     \
  NUMBER(UNLOCK_WILD_TOKEN, 2)                                                   \
  NUMBER(UNLOCK_BOMB_TOKEN, 2)                                                   \
  NUMBER(UNLOCK_SLASH_TOKEN, 2)                                                  \
  NUMBER(UNLOCK_SPELL_CHARGE, 2)                                                 \
  NUMBER(UNLOCK_CAMERA_SCROLL, 2)                                                \
  NUMBER(MAP_MIN_SCALE, 0.25)                                                    \
  NUMBER(MAP_MAX_SCALE, 1)                                                       \
  NUMBER(MAP_DEFAULT_SCALE, 0.7)                                                 \
  NUMBER(MAP_TILE_SIZE, 1024)                                                    \
  NUMBER(MAP_NUM_TILES_X, 12)                                                    \
  NUMBER(MAP_NUM_TILES_Y, 5)                                                     \
  NUMBER(CLOUD_ANIMATION_DURATION, 3)                                            \
  NUMBER(HOW_TO_PLAY_PAGE_COUNT, 5)                                              \
  NUMBER(BLUE_R, 0)                                                              \
  NUMBER(BLUE_G, 0)                                                              \
  NUMBER(BLUE_B, 1)                                                              \
  NUMBER(RED_R, 1)                                                               \
  NUMBER(RED_G, 0)                                                               \
  NUMBER(RED_B, 0)                                                               \
  NUMBER(GREEN_R, 0)                                                             \
  NUMBER(GREEN_G, 1)                                                             \
  NUMBER(GREEN_B, 0)                                                             \
  NUMBER(YELLOW_R, 1)                                                            \
  NUMBER(YELLOW_G, 1)                                                            \
  NUMBER(YELLOW_B, 0)                                                            \
  NUMBER(PURPLE_R, 0.8)                                                          \
  NUMBER(PURPLE_G, 0.14)                                                         \
  NUMBER(PURPLE_B, 0.85)                                                         \
  NUMBER(BLOCK_FALL_SPEED, 2.5)                                                  \
  NUMBER(LIGHT_PORTAL_COLOR_RED, 255)                                            \
  NUMBER(LIGHT_PORTAL_COLOR_GREEN, 255)                                          \
  NUMBER(LIGHT_PORTAL_COLOR_BLUE, 255)                                           \
  NUMBER(LIGHT_PORTAL_SCALE, 2)                                                  \
  NUMBER(BLOCKER_EMPTY_START, 0.2)                                               \
  NUMBER(BLOCKER_FULL_START, 0.8)                                                \
  NUMBER(BLOCKER_RANGE, 4)                                                       \
  NUMBER(CANNON_DIST, 10)                                                        \
  NUMBER(COLOR_BOMB_BONUS_DELAY, 1.5)                                            \
  NUMBER(COLOR_BOMB_NUM_RINGS, 1)                                                \
  NUMBER(CLEAR_BLOCKS_HALF_SIZE, 3)                                              \
  NUMBER(LIGHT_BLOCK_COLOR_RED_0, 255)                                           \
  NUMBER(LIGHT_BLOCK_COLOR_GREEN_0, 255)                                         \
  NUMBER(LIGHT_BLOCK_COLOR_BLUE_0, 255)                                          \
  NUMBER(LIGHT_BLOCK_COLOR_ALPHA_0, 128)                                         \
  NUMBER(LIGHT_BLOCK_COLOR_RED_1, 255)                                           \
  NUMBER(LIGHT_BLOCK_COLOR_GREEN_1, 255)                                         \
  NUMBER(LIGHT_BLOCK_COLOR_BLUE_1, 255)                                          \
  NUMBER(LIGHT_BLOCK_COLOR_ALPHA_1, 128)                                         \
  NUMBER(LIGHT_BLOCK_COLOR_RED_2, 255)                                           \
  NUMBER(LIGHT_BLOCK_COLOR_GREEN_2, 255)                                         \
  NUMBER(LIGHT_BLOCK_COLOR_BLUE_2, 255)                                          \
  NUMBER(LIGHT_BLOCK_COLOR_ALPHA_2, 128)                                         \
  NUMBER(LIGHT_BLOCK_COLOR_RED_3, 255)                                           \
  NUMBER(LIGHT_BLOCK_COLOR_GREEN_3, 255)                                         \
  NUMBER(LIGHT_BLOCK_COLOR_BLUE_3, 255)                                          \
  NUMBER(LIGHT_BLOCK_COLOR_ALPHA_3, 128)                                         \
  NUMBER(LIGHT_BLOCK_COLOR_RED_4, 255)                                           \
  NUMBER(LIGHT_BLOCK_COLOR_GREEN_4, 255)                                         \
  NUMBER(LIGHT_BLOCK_COLOR_BLUE_4, 255)                                          \
  NUMBER(LIGHT_BLOCK_COLOR_ALPHA_4, 128)                                         \
  NUMBER(LIGHT_BLOCK_SCALE_0, 1)                                                 \
  NUMBER(LIGHT_BLOCK_SCALE_1, 1.25)                                              \
  NUMBER(LIGHT_BLOCK_SCALE_2, 1.5)                                               \
  NUMBER(LIGHT_BLOCK_SCALE_3, 1.75)                                              \
  NUMBER(LIGHT_BLOCK_SCALE_4, 1)                                                 \
  NUMBER(SMALL_ROCK_HP, 3)                                                       \
  NUMBER(SMALL_ROCK_AFFECTED_BY_NORMAL_BLOCKS, 0)                                \
  NUMBER(BIG_ROCK_HP, 3)                                                         \
  NUMBER(BIG_ROCK_AFFECTED_BY_NORMAL_BLOCKS, 1)                                  \
  NUMBER(CLOSE_EXIT, 8)                                                          \
  NUMBER(TRIGGER_RANGE, 0)                                                       \
  NUMBER(WILD_AFFECT_ICE, 0)                                                     \
  NUMBER(WILD_AFFECT_WEB, 0)                                                     \
  NUMBER(WILD_AFFECT_OOZE, 0)                                                    \
  NUMBER(SWAP_SPEED, 0.5)                                                        \
  NUMBER(SPELL_CLEARTILE_AFFECTS_ICE, 1)                                         \
  NUMBER(SPELL_CLEARTILE_AFFECTS_OOZE, 1)                                        \
  NUMBER(SPELL_CLEARTILE_AFFECTS_WEB, 1)                                         \
  NUMBER(SPELL_RANGE_ANIM_TIME, 6)                                               \
  NUMBER(SPELL_RANGE_ANIM_ALPHA_BASE, 0.3)                                       \
  NUMBER(SPELL_RANGE_ANIM_ALPHA_AMPLITUDE, 0.1)                                  \
  NUMBER(POPUP_DELAY, 3)                                                         \
  NUMBER(TURNS_LEFT_POPUP_TIME, 2)                                               \
  NUMBER(TURN_FONT_SCALE, 1.5)                                                   \
  NUMBER(MOVES_LEFT_BOUNCE, 5)                                                   \
  NUMBER(SPELL_FILL_PER_MATCH_3, 1)                                              \
  NUMBER(SPELL_FILL_PER_MATCH_4, 1.5)                                            \
  NUMBER(SPELL_FILL_PER_MATCH_5, 3)                                              \
  NUMBER(REWARD_POP_FROM, 0)                                                     \
  NUMBER(REWARD_POP_TO, 1.4)                                                     \
  NUMBER(REWARD_POP_TIME, 1)                                                     \
  NUMBER(MATCH_COMBO_AWESOME, 4)                                                 \
  NUMBER(MATCH_COMBO_MAGICAL, 5)                                                 \
  NUMBER(MATCH_COMBO_BEWITCHING, 6)                                              \
  NUMBER(MATCH_COMBO_SPELLBOUND, 7)                                              \
  NUMBER(MATCH_COMBO_SUPERFRESH, 8)                                              \
  NUMBER(MATCH_COMBO_POPUP_USER_ONLY, 0)                                         \
  NUMBER(FIDGET_TIMEOUT, 5)                                                      \
  NUMBER(SMALL_ROCK_DAMAGE, 10)                                                  \
  NUMBER(BIG_ROCK_DAMAGE, 10)                                                    \
  NUMBER(BOSS_IMP_ATTACK_RADIUS, 0)                                              \
  NUMBER(BOSS_IMP_ATTACK_COOLDOWN, 3)                                            \
  NUMBER(BOSS_OOZE_USE_TRACE_ATTACK, 1)                                          \
  NUMBER(BOSS_OOZE_ATTACK_COOLDOWN, 3)                                           \
  NUMBER(PLAYER_SCALE, 1)                                                        \
  NUMBER(PLAYER_TORCH_LIGHT_SCALE, 1)                                            \
  NUMBER(PLAYER_TORCH_FLICKER_SPEED, 0.7)                                        \
  NUMBER(PLAYER_TORCH_FLICKER_SIZE, 0.05)                                        \
  NUMBER(BOSS_SPIDER_WEB_ATTACK_COOLDOWN, 3)                                     \
  NUMBER(BOSS_SPIDER_EGG_ATTACK_COOLDOWN, 1)                                     \
  NUMBER(BOSS_WIZARD_ATTACK_HALF_RANGE, 5)                                       \
  NUMBER(BOSS_WIZARD_ATTACK_COOLDOWN, 1)                                         \
  NUMBER(BOSS_YETI_ATTACK_RADIUS, 1)                                             \
  NUMBER(BOSS_YETI_ATTACK_COOLDOWN, 3)                                           \
  NUMBER(CANNON_DAMAGE, 10)                                                      \
  NUMBER(SUBWELL_MOVE_SPEED, 0.4)                                                \
  NUMBER(WATER_FILL_SPEED, 3)                                                    \
  NUMBER(WATER_FULL_TIME, 3)                                                     \
  NUMBER(WATER_EMPTY_SPEED, 3)                                                   \
  NUMBER(DRAG_PATH_ENABLED, 0)                                                   \
  NUMBER(MATCH_ONLY_AFTER_WELL_SETTLE, 0)                                        \
  NUMBER(PLAYER_WALK_VO_PROB, 0.25)                                              \
  NUMBER(AUTO_REWARDS, 1)                                                        \
  NUMBER(LIGHT_SCENE_WELL_INTENSITY, 9)                                          \
  NUMBER(LIGHT_SCENE_WELL_ALPHA, 255)                                            \
  NUMBER(MIN_SCALE, 0.25)                                                        \
  NUMBER(MAX_SCALE, 1)                                                           \
  NUMBER(WIN_ANIM_REPEAT_COUNT, 1)                                               \
  NUMBER(DEFAULT_SCALE, 0.7)                                                     \
  NUMBER(CHAIN_DAMAGE, 1)                                                        \
  NUMBER(PREDICT_MATCH_WAIT_TIME, 10)                                            \
  NUMBER(OUT_OF_MOVES_CHECK_INTERVAL, 1.5)                                       \
  NUMBER(RENDER_SINGLE_TILE_LAYER, 0)                                            \
  NUMBER(SCOREANIM_FLOAT_TIME, 1)                                                \
  NUMBER(SCOREANIM_FADE_TIME, 1)                                                 \
  NUMBER(SCOREANIM_FLOAT_DISTANCE, -0.2)                                         \
  NUMBER(NOTIFICATION_LIFETIME, 3)                                               \
  NUMBER(ENABLE_TURN_TOKENS, 0)                                                  \
  NUMBER(NOTIF_1STAR_DELAY, 10)                                                  \
  NUMBER(GIFT_EXPIRES_IN, 7 * 86400)                                             \
  NUMBER(CHALLENGE_EXPIRES_IN, 7 * 86400)                                        \
  NUMBER(LIFE_GIFT_CLEAR_CACHES_PERIOD, 86400 - 10)                              \
  NUMBER(TWO_FINGER_PAN_SPEED_MULT, 0.045)                                       \
  NUMBER(TWO_FINGER_PAN_SPEED_MULT_ANDROID, 0.015)                               \
  NUMBER(NEW_YEAR_EVENT_STATE, 0)                                                \
  NUMBER(XMAS_EVENT_STATE, 0)                                                    \
  NUMBER(FORCE_OPEN_BAG_UNTIL, 0)                                                \
  NUMBER(UNLOCK_ACH_LEVEL, 9)                                                    \
  NUMBER(CS_ACTION_DELAY, 3600)                                                  \
  NUMBER(ENABLE_CS_ACTIONS, 1)                                                   \
  NUMBER(CHALLENGE_MODE_AFTER_LEVEL, 10)                                         \
  NUMBER(RANK_CHECK_DELAY, 30)                                                   \
  TEXT(TEST_OFFERS_ZONE_ID, "7c3e9a1")                                           \
  TEXT(ZONE_GATE_EXIT_FAIL, "4b1d82e6")                                          \
  TEXT(ZONE_GATE_EXIT_SUCCEED, "9a07c3f5")                                       \
  TEXT(ZONE_LEVEL_EXIT_FAIL, "2e6f4d18")                                         \
  TEXT(ZONE_LEVEL_EXIT_SUCCEED, "c58a0b39")                                      \
  TEXT(ZONE_MAINMENU_ENTER, "71d3e2ac")                                          \
  TEXT(ZONE_MAINMENU_EXIT, "e04b96d7")                                           \
  TEXT(ZONE_DEFAULT, "")                                                         \
  NUMBER(CHECK_CONTENT, 1)                                                       \
  TEXT(BIGBAD_HIGH_SUMMON, "")                                                   \
  TEXT(BIGBAD_MEDIUM_SUMMON, "")                                                 \
  TEXT(BIGBAD_LOW_SUMMON, "")

// The handles are members of an object, but the values live in the one registry that
// ScriptConstants::Instance returns, so two tables would read and change the same entries. The
// object itself adds just the service mode and a note of whether it registered. The usual order is
// to construct it, call RegisterDefaults, and then, where wanted, choose a service set. A later
// RegisterDefaults undoes that choice, so the choice has to be made again after each reload.
class KL3GameConstants {
 public:
  // The struct gives the plain enum a scope: values are written eServiceMode::Production, yet
  // still convert to int32_t without a cast, which m_ServiceMode and GetServiceMode rely on.
  struct eServiceMode {
    // None is the state before the first RegisterDefaults or service switch. RegisterDefaults
    // itself sets Production, so None does not come back on the same object.
    enum Val : int32_t { None = 0, Production = 1, Development = 2 };
  };

  // The service addresses. The hosts are configuration: the file may name others.
  static constexpr const char* kProductionGameService = "https://play.brindlemoorsaga.example/vendrel/";
  // Default of CONTENT_URL. Neither service switch writes that constant, so content comes from
  // this address, or the file's, in development mode too.
  static constexpr const char* kContentService = "https://content.brindlemoorsaga.example/release-1/";
  // Used twice: as the default of CSTOOL_ACTIONS_URL in the list, and again by
  // UseProductionServices to put the address back after a switch.
  static constexpr const char* kProductionSupportActions =
      "https://support.brindlemoorsaga.example/webservice/cstool/client/consumeallcsaction/brindlemoorwest/";
  // Default of CSTOOL_USER_LOG_URL. The list names it with its class prefix because the defaults
  // are expanded outside the class body, in the .cpp.
  static constexpr const char* kProductionSupportUserLog =
      "https://support.brindlemoorsaga.example/webservice/cstool/client/userlog/brindlemoorwest/";
  // Default of CSTOOL_IAP_LOG_URL, the last of the four addresses that a service switch replaces
  // together.
  static constexpr const char* kProductionSupportSalesLog =
      "https://support.brindlemoorsaga.example/webservice/cstool/client/saleslog/brindlemoorwest/";
  // Only a developer build knows the development hosts at all.
  static const bool kHasDevelopmentServices;

  // One row per constant, tying its name and default to the member that holds its handle. The rows
  // are filled by position in the .cpp macros, so a change in the order of these fields must be
  // made in KL3_DESCRIBE_NUMBER and KL3_DESCRIBE_TEXT as well.
  struct Descriptor {
    // A string literal made from the member's name, and the key under which the file can override
    // the value. Renaming a constant in the list therefore changes the key the file must use.
    const char* m_Name;
    // Chooses between RegisterText and Register in RegisterDefaults, and so tells which of the two
    // defaults below counts.
    bool m_IsText;
    // Stored as float whatever the list wrote: 4 * 3600 becomes 14400.0f. It is 0 in text rows.
    float m_Default;
    // Never null: number rows hold "", and text rows hold the literal from the list, which may
    // itself be empty, as for ZONE_DEFAULT.
    const char* m_DefaultText;
    // A pointer to member, not to an object, so a single static table serves any KL3GameConstants:
    // this->*m_Handle picks the handle in the object at hand.
    KL3GameConstant KL3GameConstants::*m_Handle;
  };

// Each list line turns into +1, so a list of three lines would expand to 0 +1 +1 +1 = 3. The name
// and value are thrown away, which is why the same macro can stand in for both NUMBER and TEXT.
#define KL3_COUNT_CONSTANT(name, value) +1
  // Computed at compile time so it can be the bound of the descriptor array. Since the array is
  // filled from the same list, the bound and the number of rows can't drift apart.
  static constexpr int kCount = 0 KL3_GAME_CONSTANTS(KL3_COUNT_CONSTANT, KL3_COUNT_CONSTANT);
#undef KL3_COUNT_CONSTANT
  // Name, kind and default of every constant, in declaration order.
  static const Descriptor (&Descriptors())[kCount];

  // A table that registered takes its defaults with it: the registry reads
  // the file anew when next used.
  ~KL3GameConstants();

  // Reloads "infos/constants.lua" into the registry and points every handle
  // at its entry; changes made since the last call are gone. The file may
  // override any address; the development set is never forced.
  void RegisterDefaults();
  // Restores the built-in production addresses, not those the file gave. After RegisterDefaults
  // the mode is Production as well, but a file override is then still in force, so the same mode
  // can go with different addresses. Call it once the handles are registered, because unregistered
  // ones ignore the writes.
  void UseProductionServices();
  // Refused, with a warning, by a build without the development hosts.
  void UseDevelopmentServices();
  // Reports the last set chosen, not what the address constants hold now: a direct SetString on
  // BASE_URL, or an override in the file, does not change it.
  int32_t GetServiceMode() const { return m_ServiceMode; }

  // The index follows the order of the list and is not checked, so it must lie in 0 to kCount - 1.
  // At(0) is BBOT_ATTACK_RADIUS and At(9) is CHARACTER_SKIN_1; a line inserted in the middle of
  // the list moves all later ones. Descriptors()[index] gives the matching name and kind. The
  // result is const, so it can be read but not set.
  const KL3GameConstant& At(int index) const { return this->*Descriptors()[index].m_Handle; }

  // Finds the entry of that name or makes one with both halves filled, and returns it for the
  // handle to keep. It is static because the registry is shared and no table object is needed, and
  // public because KL3GameConstant calls it from outside the class.
  static script::ScriptConstants::ValueSet* RegisterConstant(const char* name, float defaultValue, const char* defaultText);

// Drops the default, since a handle starts out unbound; the value comes in later through
// Descriptors and RegisterDefaults.
#define KL3_DECLARE_CONSTANT(name, value) KL3GameConstant name;
  // The members are public so that code can read them directly, or name one by pointer to member,
  // as the notification manager does with &KL3GameConstants::NOTIFICATION_LIFETIME. Two list lines
  // with the same name would declare the member twice and fail to compile.
  KL3_GAME_CONSTANTS(KL3_DECLARE_CONSTANT, KL3_DECLARE_CONSTANT)
#undef KL3_DECLARE_CONSTANT

 private:
  // Changes BASE_URL and the three CSTOOL addresses together, so that game and support calls go to
  // the same set. FB_OG_URL keeps its value even though it shares its default with BASE_URL. It
  // does not touch m_ServiceMode; each caller sets the matching mode itself.
  void SetServiceAddresses(const char* gameService, const char* actions, const char* userLog, const char* salesLog);

  // Kept as a plain integer beside the addresses and updated by hand wherever a set is chosen, so
  // a new way of switching has to set it too.
  int32_t m_ServiceMode = eServiceMode::None;
  // Set by RegisterDefaults before it touches the registry and never cleared. The destructor reads
  // it to decide whether the shared registry is to be forgotten.
  bool m_Registered = false;
};
