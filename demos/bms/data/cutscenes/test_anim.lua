-- The show animation of ui/test_anim.ui: the caption drops in from above,
-- the badge grows while it turns once, and the button slides up from below
-- and fades in; each arrives with a swish. Keys are for 1366 by 768.
UICutscene =
{
	Settings =
	{
		UIFile = "ui/test_anim.ui",
		NativeWidth = 1366,
		NativeHeight = 768,
	},
	Elements =
	{
		{
			Name = "caption",
			Widget = "text",
			WithChildren = 0,
			Additive = 0,
			Movable = 0,
			Timeline =
			{
				{ Name = "Pos", Type = 1, Default = { 0, 0 }, Values = {
					{ Frame = 0, Value = { 0.5, -0.1 }, Easing = "back[out]", EasingParam1 = 1.70158, EasingParam2 = 0 },
					{ Frame = 12, Value = { 0.5, 0.19 } },
				} },
				{ Name = "Sound", Type = 6, Default = "", Values = {
					{ Frame = 1, Value = "sounds/ui_whoosh.wav" },
				} },
			},
		},
		{
			Name = "badge",
			Widget = "image",
			WithChildren = 0,
			Additive = 0,
			Movable = 0,
			Timeline =
			{
				{ Name = "Pos", Type = 1, Default = { 0, 0 }, Values = {
					{ Frame = 0, Value = { 0.5, 0.4389 } },
					{ Frame = 30, Value = { 0.5, 0.4389 } },
				} },
				{ Name = "Size", Type = 1, Default = { 0, 0 }, Values = {
					{ Frame = 0, Value = { 0.01, 0.0178 }, Easing = "quad[out]", EasingParam1 = 0, EasingParam2 = 0 },
					{ Frame = 18, Value = { 0.1, 0.1778 } },
				} },
				{ Name = "Rotation", Type = 0, Default = 0, Values = {
					{ Frame = 0, Value = -360, Easing = "cubic[out]", EasingParam1 = 0, EasingParam2 = 0 },
					{ Frame = 18, Value = 0 },
				} },
				{ Name = "Sound", Type = 6, Default = "", Values = {
					{ Frame = 8, Value = "sounds/ui_whoosh.wav" },
				} },
			},
		},
		{
			Name = "play",
			Widget = "button",
			WithChildren = 0,
			Additive = 0,
			Movable = 0,
			Timeline =
			{
				{ Name = "Pos", Type = 1, Default = { 0, 0 }, Values = {
					{ Frame = 0, Value = { 0.5, 1.1 }, Easing = "quad[out]", EasingParam1 = 0, EasingParam2 = 0 },
					{ Frame = 20, Value = { 0.5, 0.75 } },
				} },
				{ Name = "Color", Type = 3, Default = { 1, 1, 1, 1 }, Values = {
					{ Frame = 0, Value = { 1, 1, 1, 0 } },
					{ Frame = 20, Value = { 1, 1, 1, 1 } },
				} },
				{ Name = "Sound", Type = 6, Default = "", Values = {
					{ Frame = 12, Value = "sounds/ui_whoosh.wav" },
				} },
			},
		},
	},
}
