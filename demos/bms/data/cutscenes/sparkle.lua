-- A sparkle that bursts every two seconds in the middle of the screen: the
-- particle group first, then the emitter that fires it.
Part2D = {
  { Image = "effects/spark.png", MaxC = 30, Additive = 1, GenRate = 0,
    SizeFromMin = { 0.02, 0.02 }, SizeFromMax = { 0.03, 0.03 }, SizeToMin = { 0.005, 0.005 }, SizeToMax = { 0.01, 0.01 },
    Lifespan = { 0.6, 1.2 }, MinSpeed = { -0.15, -0.15 }, MaxSpeed = { 0.15, 0.15 },
    Color = { { 1.0, 1.0, 0.8, 1.0 }, { 1.0, 0.8, 0.4, 0.8 }, { 1.0, 0.5, 0.2, 0.0 } } },
}
System = { SrcWidth = 800, SrcHeight = 600 }
VFXP2DEmitter = {
  Type = "burst",
  GenTimeLim = 2.0,
  GenMin = { 0.48, 0.48 },
  GenMax = { 0.52, 0.52 },
}
