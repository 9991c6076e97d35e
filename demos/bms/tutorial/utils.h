#pragma once
// What a tutorial step asks of the board: its positions turned into board or
// screen points, the locks that keep the player on the shown blocks, and a
// camera held on a point.

#include "demos/bms/base/coord.h"
#include "engine/math/vector.h"

class KL3Well;
struct KL3TutorialInfo;

namespace KL3TutorialUtils {

// The coordinate as a point. Block and tile spaces are board points; with
// convert they become screen units, (p - offset) x zoom. Screen and widget
// spaces are screen units already and never converted. A block or tile
// missing at the cell logs and keeps the raw numbers.
math::Vec2& TranslateCoord(math::Vec2& out, const KL3Coord& coord, const KL3Well* board, const math::Vec2& offset,
                           float zoom, bool convert);
void LockAllBlocks(KL3Well& board, bool lock);
void UnlockBlocks(KL3Well& board, const KL3TutorialInfo& info);
// Glides the camera so that the point sits in the middle of the screen;
// nothing once it is within 0.1 board units.
void CenterCamera(const KL3Coord& coord, KL3Well& board);
// A notice shows or waits to, or a popup that holds the screen (a reward, a
// menu) shows or is on its way: the level's messages come one at a time.
bool OtherMessageShown();
// The text box's top-left corner: the step's own text position unless the box
// there would hide a cell the step asks for (one it unlocks, lights or points
// at); then the top of the screen or, where that hides one too, the bottom,
// whichever hides none and less of the board. size, offset and zoom as for
// TranslateCoord.
math::Vec2 PlaceTextBox(const KL3TutorialInfo& info, const math::Vec2& size, const KL3Well* board,
                        const math::Vec2& offset, float zoom);
// Cells are the coordinate's numbers truncated toward zero.
int32_t CellOf(float value);

}  // namespace KL3TutorialUtils
