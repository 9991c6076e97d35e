-- Keyed tracks of every value kind, for trying the timeline out: a fade,
-- a path across the screen (authored for 800 by 600), a colour cycle and
-- a change of image.
Timeline =
{
	{
		Name = "Alpha",
		Type = 0,
		Default = 0,
		Values =
		{
			{ Frame = 0, Value = 0, Easing = "quad[out]", EasingParam1 = 0, EasingParam2 = 0 },
			{ Frame = 15, Value = 1 },
			{ Frame = 60, Value = 1, Easing = "sine[inout]", EasingParam1 = 0, EasingParam2 = 0 },
			{ Frame = 90, Value = 0 },
		},
	},
	{
		Name = "Position",
		Type = 1,
		Default = { 0, 0 },
		Values =
		{
			{ Frame = 0, Value = { 0.1, 0.5 }, Easing = "back[out]", EasingParam1 = 1.70158, EasingParam2 = 0 },
			{ Frame = 45, Value = { 0.5, 0.4 }, Easing = "bounce[out]", EasingParam1 = 0, EasingParam2 = 0 },
			{ Frame = 90, Value = { 0.9, 0.5 } },
		},
	},
	{
		Name = "Color",
		Type = 3,
		Default = { 1, 1, 1, 1 },
		Values =
		{
			{ Frame = 0, Value = { 1, 0.4, 0.2, 1 }, Easing = "expo[out]", EasingParam1 = 0, EasingParam2 = 0 },
			{ Frame = 45, Value = { 0.2, 0.6, 1, 1 }, Easing = "cubic[inout]", EasingParam1 = 0, EasingParam2 = 0 },
			{ Frame = 90, Value = { 1, 1, 1, 0.5 } },
		},
	},
	{
		Name = "Image",
		Type = 6,
		Default = "",
		Values =
		{
			{ Frame = 0, Value = "ui_img/star" },
			{ Frame = 45, Value = "ui_img/moon" },
		},
	},
}
