#pragma once
// Starts the toolkit's video and event subsystems once, on first use, for
// everything in this folder; false (logged once) when no display can be opened.

namespace platform {

bool EnsureVideo();

}  // namespace platform
