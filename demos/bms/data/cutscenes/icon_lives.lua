-- The icon video of the store offers whose Icon is "icon_lives" (infos/iap.lua),
-- shown on the reward screen; authored at the design size, no objects yet.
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
