#pragma once
// The store screen a side menu owns, as the menu drives it; the store screen
// implements it and the utilities make one, so the shared screen pieces need
// no store header.

#include <memory>

#include "demos/bms/base/port.h"

struct KL3GateInfo;
class KL3StoreUI;

class KL3SideMenuStore {
 public:
  virtual ~KL3SideMenuStore() = default;
  virtual void Tick(float dt) = 0;
  // Null: no gate-key offers.
  virtual void Open(KL3GateInfo* gateContext) = 0;
  // The store screen itself, for the screens above that draw and ask it.
  virtual KL3StoreUI* GetStoreUI() = 0;
};

// The store above the screens makes a side menu's store screen; the application installs this port.
class KL3SideMenuStorePort : public KL3Port<KL3SideMenuStorePort> {
 public:
  static constexpr const char* kPortName = "KL3SideMenuStorePort";
  virtual ~KL3SideMenuStorePort() = default;
  // Without a port a side menu has no store.
  virtual std::unique_ptr<KL3SideMenuStore> MakeSideMenuStore() {
    LogMissing("make the side menu's store");
    return nullptr;
  }
};
