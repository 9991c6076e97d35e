#pragma once
// The online features' own small screens: each wraps one game-flow popup of
// its name (loaded from "ui/<name>.ui"), wires its close button and shows a
// connection-status line. The manager makes each from the creator registered
// for its name on first use and keeps it from then on.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/gameflow/ui_popup.h"
#include "engine/ui/ui_widget.h"

namespace web {

// A message prompt of the game flow: no title, the text of the key and an
// "OK_TXT" button.
void ShowPrompt(const std::string& textKey);

class WEBUIPopup {
 public:
  explicit WEBUIPopup(std::string name) : m_Name(std::move(name)) {}
  virtual ~WEBUIPopup() = default;
  WEBUIPopup(const WEBUIPopup&) = delete;
  WEBUIPopup& operator=(const WEBUIPopup&) = delete;

  virtual void Close();
  virtual void Update(float /*dt*/) {}
  virtual void Init();
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void OnCloseClicked() { Close(); }
  virtual void SetStatusW(const std::u16string& text);
  virtual void SetStatus(const std::string& utf8);
  virtual void HideStatus();

  // Registers the game-flow popup on first use (Init runs then), shows it,
  // then OnShow.
  void Show();

  const std::string& GetName() const { return m_Name; }
  gameflow::UIPopup* GetPopup() const { return m_Popup; }
  ui::UIWidget* GetRoot() const { return m_Root; }

 protected:
  std::string m_Name;
  gameflow::UIPopup* m_Popup = nullptr;
  ui::UIWidget* m_Root = nullptr;

 private:
  void OnCloseEvent(int32_t, ui::UIWidget*) { OnCloseClicked(); }
  // Whether the game-flow popup kept is still the one of this name: the
  // popup manager deletes all its popups at times.
  bool HoldsLivePopup() const;
};

class PopupManager {
 public:
  using Creator = std::unique_ptr<WEBUIPopup> (*)(const std::string& name);

  static PopupManager& Instance();
  ~PopupManager() = default;
  PopupManager(const PopupManager&) = delete;
  PopupManager& operator=(const PopupManager&) = delete;

  // Without replace, a name already registered keeps its creator (false).
  bool RegisterPopup(const std::string& name, Creator creator, bool replace);
  // The popup made for the name, made now when a creator is registered; else null.
  WEBUIPopup* GetPopup(const std::string& name);
  // Null, logged, for a name without a creator.
  WEBUIPopup* ShowPopup(const std::string& name);
  // Frees the popups made so far, the registrations stay; only once their
  // game-flow popups are gone, since those call back into them.
  void DeletePopups() { m_Popups.clear(); }

 private:
  PopupManager();

  std::map<std::string, Creator> m_Creators;
  std::map<std::string, std::unique_ptr<WEBUIPopup>> m_Popups;
};

}  // namespace web
