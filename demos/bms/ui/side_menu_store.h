#pragma once
// The store screen a side menu owns, as the menu drives it; the store screen
// implements it and the utilities make one, so the shared screen pieces need
// no store header.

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
