/*
 * Keeps the list of live data sets and passes loading progress on to an installed hook.
 */
#include "engine/script/state_data_abstract.h"

#include <algorithm>

namespace script {

bool PumpLoading = false;
bool PumpEachEntry = false;
PumpHook PumpLoadHook = nullptr;

std::vector<StateHolder*>& StateDataRegistry::Instance() {
  // Built on first use, so a data set constructed during static initialization already finds the
  // list.
  static std::vector<StateHolder*> holders;
  return holders;
}

void StateDataRegistry::Add(StateHolder* holder) { Instance().push_back(holder); }

void StateDataRegistry::Remove(StateHolder* holder) {
  std::vector<StateHolder*>& holders = Instance();
  const auto it = std::find(holders.begin(), holders.end(), holder);
  if (it != holders.end()) holders.erase(it);
}

void PumpLoadCallback() {
  if (PumpLoading && PumpLoadHook) PumpLoadHook();
}

}  // namespace script
