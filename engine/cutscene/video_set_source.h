#pragma once
// The effect managers' video sets play video scenes of the entry caches: each
// slot holds its own "video" entry, handed back to the cache with the slot.

namespace cutscene {

// Installs the cached video scenes as the video sets' source from then on.
void RegisterSetVideoSource();

}  // namespace cutscene
