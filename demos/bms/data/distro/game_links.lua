-- The more-games catalogue. Entries either link to a web page (their address
-- comes from urls.lua) or open a panel of their own (UIFile) that lists
-- further entries. The chain here: the menu's badge opens "more_games", which
-- lists the saga's panel and the almanac link; the saga's panel lists its
-- two episodes and plays their trailers. A leaf is written before its parent on purpose: children
-- keep the order of this file all the same.
GameLinks = {
  { Name = "saga_tidewater", Parent = "saga_series", ImageWidgetName = "episode1_img",
    TextWidgetName = "episode1_text", Text = "Tidewater: the first voyage of the Brindlemoor fleet",
    ImageOff = "ui_img/moregames_tile.png", ImageOver = "ui_img/moregames_tile_over.png",
    Trailer = "video/test_stripes.ogv; video/test_stripes.ogv" },
  { Name = "more_games", UIFile = "more_games", CloseBtn = "close_btn", ParentUI = "menu",
    ImageWidgetName = "more_games" },
  { Name = "saga_series", Parent = "more_games", UIFile = "moregames_series", CloseBtn = "close_btn",
    ImageWidgetName = "tile_img", TextWidgetName = "tile_text",
    Text_se = "The Brindlemoor saga", Text_deluxe = "The Brindlemoor saga, deluxe", Text_ce = "The Brindlemoor saga, collected",
    ImageOff = "ui_img/moregames_tile.png", ImageOver = "ui_img/moregames_tile_over.png",
    ScreenshotList = "shots", ScreenshotPopup = "moregames_shots", ScreenshotBaseName = "shot", ScreenshotCount = 12 },
  { Name = "saga_emberpeak", Parent = "saga_series", ImageWidgetName = "episode2_img",
    TextWidgetName = "episode2_text", Text = "Emberpeak: lanterns over the ridge",
    ImageOff = "ui_img/moregames_tile.png", ImageOver = "ui_img/moregames_tile_over.png",
    Trailer = "video/test_stripes.ogv" },
  { Name = "almanac", Parent = "more_games", ImageWidgetName = "tile_img", TextWidgetName = "tile_text",
    Text = "The critter almanac", ImageOff = "ui_img/moregames_tile.png",
    ImageOver = "ui_img/moregames_tile_over.png" },
}
