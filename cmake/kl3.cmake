# Shared helpers for the project's targets.

# Our own code builds warning-clean; third-party code does not get these flags.
function(kl3_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Sources of one folder, picked up automatically so adding a file needs no edit here.
function(kl3_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  set(${out} ${found} PARENT_SCOPE)
endfunction()
