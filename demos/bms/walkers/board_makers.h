#pragma once
// Hands the board what it makes of this area (the enemy and boss kinds, the
// hero's brushes) and registers the spawner's block kind.

void KL3InstallBoardMakers();
