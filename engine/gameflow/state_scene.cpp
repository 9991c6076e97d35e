/*
 * Holds the maker in a file-local pointer that SetFactory overwrites and Create calls anew each
 * time.
 */
#include "engine/gameflow/state_scene.h"

namespace gameflow {

namespace {

StateScene::Factory g_Factory = nullptr;

}  // namespace

void StateScene::SetFactory(Factory factory) { g_Factory = factory; }

std::unique_ptr<StateScene> StateScene::Create() { return g_Factory ? g_Factory() : nullptr; }

}  // namespace gameflow
