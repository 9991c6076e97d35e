-- The icon video the store offers name (infos/iap.lua), shown on the reward
-- screen. Video scenes carry no objects yet, so one scene serves every offer
-- until each gets its own; authored at the design size.
VideoSettings =
{
	Looping = 1,
	CanSkip = 0,
	DisableMask = 1,
	NativeWidth = 1366,
	NativeHeight = 768,
	TotalMin = { 0, 0 },
	TotalMax = { 1, 1 },
	AbsoluteRes = 0,
	ConvertTopLeft = 0,
}
VideoObjects =
{
}
