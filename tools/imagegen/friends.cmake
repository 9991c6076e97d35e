# The map badges' frame and the stand-in portraits. Drawn by imagegen/friends.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/profile_pic_border.png
  ui_img/userimg.png
  ui_img/userimg_male.png
  ui_img/userimg_female.png
)
