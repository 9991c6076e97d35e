-- The borders the level editor offers: each name is a border set whose
-- closed piece sprite is the name followed by "_closed".
Borders = { "wall1", "wall2" }
