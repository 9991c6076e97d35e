# The splash pages of the loading screen. Drawn by imagegen/branding.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  branding/page1.png
  branding/page2.png
  branding/page3.png
  branding/icon.png
)
