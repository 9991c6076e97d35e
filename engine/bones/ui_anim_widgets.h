#pragma once
// The animation widget kinds ("vanim" and "biped") hand their makers to the
// UI manager's factory, which cannot reach this far up itself.

namespace bones {

void InstallAnimationWidgets();

}  // namespace bones
