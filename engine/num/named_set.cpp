// Reports of refused named-set insertions, kept out of the template so that
// every instantiation writes them from the same place.

#include "engine/num/named_set.h"
#include "engine/util/logger.h"

namespace num {
void LogDuplicateNamedSet(std::string_view name) {
  KL3_LOG(MSG_BADDATA, "Duplicate named set entry: ", name);
}

// The key is printed as an unsigned number.
void LogDuplicateNamedSet(uint32_t hash) {
  KL3_LOG(MSG_BADDATA, "Duplicate named set key: ", hash);
}

}  // namespace num
