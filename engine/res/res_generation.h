#pragma once
// How many times the resource manager deleted every resource at once: a
// reference to a resource taken in an earlier generation points at freed
// memory and must not be given back.

#include <cstdint>

namespace res {

uint32_t ResourceGeneration();

}  // namespace res
