#pragma once
// The flag that stands for a language on the language screens, painted with
// soft edges at any size (the language icons, the dialog's flags).

#include <cstdint>
#include <string>

#include "tools/imagegen/canvas.h"

namespace imagegen {

// The flag over the whole picture, with a thin dark rim so a pale one stands
// out on a frame; a language without a flag gets a grey field.
Canvas PaintFlag(const std::string& language, int32_t w, int32_t h);

}  // namespace imagegen
