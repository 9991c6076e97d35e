# The dark face of the developer panels built in code. Drawn by
# imagegen/devpanels.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  framework/dark.png
)
