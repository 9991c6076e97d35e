-- An empty icon scene for an offer that has no picture of its own; every
-- offer of infos/iap.lua names its own (icon_<kind>.lua). Authored at the
-- design size.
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
