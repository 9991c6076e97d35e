-- The slideshow's show animation: the banner swings in from the left, fading in.
-- Keys are for 1366 by 768.
UICutscene =
{
	Settings =
	{
		UIFile = "ui/slideshow.ui",
		NativeWidth = 1366,
		NativeHeight = 768,
	},
	Elements =
	{
		{
			Name = "slides",
			Widget = "slides",
			WithChildren = 0,
			Additive = 0,
			Movable = 0,
			Timeline =
			{
				{ Name = "Pos", Type = 1, Default = { 0, 0 }, Values = {
					{ Frame = 0, Value = { -0.3, 0.45 }, Easing = "back[out]", EasingParam1 = 1.70158, EasingParam2 = 0 },
					{ Frame = 15, Value = { 0.5, 0.45 } },
				} },
				{ Name = "Color", Type = 3, Default = { 1, 1, 1, 1 }, Values = {
					{ Frame = 0, Value = { 1, 1, 1, 0 } },
					{ Frame = 15, Value = { 1, 1, 1, 1 } },
				} },
				{ Name = "Sound", Type = 6, Default = "", Values = {
					{ Frame = 1, Value = "sounds/ui_whoosh.wav" },
				} },
			},
		},
	},
}
