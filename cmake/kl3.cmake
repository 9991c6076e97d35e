# Shared helpers for the project's targets.

# Our own code builds warning-clean; third-party code does not get these flags.
function(kl3_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # GCC 12 at -O3 reports overlapping copies inside std::string's own
  # concatenation that cannot happen (a known false alarm of that release).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# Sources of one folder, picked up automatically so adding a file needs no edit here.
function(kl3_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Reads engine/LAYERS (see the file): sets <out> to the layer names from the
# ground up, KL3_MODULES to every module in order, and KL3_LAYER_OF_<module>
# to the layer that holds it. A macro, so the names land in the caller's scope.
macro(kl3_read_layers file out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} _kl3_lines)
  set(${out} "")
  set(KL3_MODULES "")
  foreach(_kl3_line IN LISTS _kl3_lines)
    string(REGEX REPLACE "#.*$" "" _kl3_line "${_kl3_line}")
    string(STRIP "${_kl3_line}" _kl3_line)
    if(_kl3_line STREQUAL "")
      continue()
    endif()
    if(NOT _kl3_line MATCHES "^([a-z0-9_]+):(.*)$")
      message(FATAL_ERROR "${file}: '${_kl3_line}' is not '<library>: <modules>'")
    endif()
    set(_kl3_layer ${CMAKE_MATCH_1})
    string(REGEX MATCHALL "[^ \t]+" _kl3_mods "${CMAKE_MATCH_2}")
    list(APPEND ${out} ${_kl3_layer})
    foreach(_kl3_mod IN LISTS _kl3_mods)
      if(DEFINED KL3_LAYER_OF_${_kl3_mod})
        message(FATAL_ERROR "${file}: module ${_kl3_mod} is listed twice")
      endif()
      set(KL3_LAYER_OF_${_kl3_mod} ${_kl3_layer})
      list(APPEND KL3_MODULES ${_kl3_mod})
    endforeach()
  endforeach()
endmacro()

# The module of a path inside engine/ (util/logger.h -> util,
# render/dx9/x.cpp -> render/dx9 when that is listed, else render), or ""
# when no listed module holds it.
function(kl3_module_of path out)
  set(found "")
  set(found_length 0)
  foreach(module IN LISTS KL3_MODULES)
    string(LENGTH "${module}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${module}/" AND length GREATER found_length)
      set(found ${module})
      set(found_length ${length})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
