-- The sprites of the world map: nodes, gates, stars, paths and the avatar.
Sprites = {
  { Name = "node_open", ImageFile = "map/node_open.png", SpriteC = 1 },
  { Name = "node_closed", ImageFile = "map/node_closed.png", SpriteC = 1 },
  { Name = "node_current", ImageFile = "map/node_current.png", SpriteC = 1 },
  { Name = "gate_locked", ImageFile = "map/gate_locked.png", SpriteC = 1 },
  { Name = "gate_unlocked", ImageFile = "map/gate_unlocked.png", SpriteC = 1 },
  { Name = "gate_selected", ImageFile = "map/gate_unlocked.png", SpriteC = 1 },
  { Name = "star_container_01", ImageFile = "map/star_container.png", SpriteC = 1 },
  { Name = "star_container_02", ImageFile = "map/star_container.png", SpriteC = 1 },
  { Name = "star_container_03", ImageFile = "map/star_container.png", SpriteC = 1 },
  { Name = "star_bronze", ImageFile = "map/star_bronze.png", SpriteC = 1 },
  { Name = "star_silver", ImageFile = "map/star_silver.png", SpriteC = 1 },
  { Name = "star_gold", ImageFile = "map/star_gold.png", SpriteC = 1 },
  { Name = "path_fernhollow", ImageFile = "map/path_fernhollow.png", SpriteC = 1 },
  { Name = "path_ashmire", ImageFile = "map/path_ashmire.png", SpriteC = 1 },
  { Name = "path_gate_fernhollow", ImageFile = "map/path_gate_fernhollow.png", SpriteC = 1 },
  { Name = "map_avatar", ImageFile = "map/map_avatar.png", SpriteC = 1 },
  -- Friends' badges and portraits, also in the ranking and challenge popups.
  { Name = "profile_pic_border", ImageFile = "ui_img/profile_pic_border.png", SpriteC = 1 },
  { Name = "userimg", ImageFile = "ui_img/userimg.png", SpriteC = 1 },
  { Name = "userimg_male", ImageFile = "ui_img/userimg_male.png", SpriteC = 1 },
  { Name = "userimg_female", ImageFile = "ui_img/userimg_female.png", SpriteC = 1 },
}
