# The biped bones. Drawn by imagegen/bipeds.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  bipeds/torso.png
  bipeds/robe.png
  bipeds/arm.png
  bipeds/head.png
  bipeds/lantern.png
)
