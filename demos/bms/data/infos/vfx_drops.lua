-- The drop emitters the background editor's drops brush offers: water that
-- drips and splashes, and sparks that fall from a torch and leave a trail.
Collection = {
  {
    VFXName = "water_drip",
    DropSprite = "effects/drop.png",
    SplashSprite = "drop_splash",
    SplashPart = "effects/drop_splash.p2d",
    From = { 0.5, 0.2 }, To = { 0.5, 0.6 },
    WiggleZone = { 0.01, 0 },
    Acceleration = 1.5,
    Frequency = 0.8,
    RandomDelay = 0.6,
  },
  {
    VFXName = "torch_sparks",
    DropSprite = "spark",
    DropPart = "effects/comet_shards.p2d",
    From = { 0.3, 0.3 }, To = { 0.32, 0.7 },
    Acceleration = 0.8,
    Frequency = 0.3,
  },
}
