-- The second hero (vix)'s head sobbing in the out-of-turns dialog: it sinks a little and comes back, once a second.
-- Drawn where the out-of-turns dialog (ui/extend.ui) has its "head" widget.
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
	{
		Type = "sprite",
		Name = "head_cry_vix",
		ID = 0,
		Pos = { 0.5, 0.345 },
		Size = { 0.07, 0.14 },
		Vis = "sprite",
		VisImage = "head_cry_vix",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.345 }, IsVisible = 1 },
			{ Frame = 15, Pos = { 0.5, 0.36 }, IsVisible = 1 },
			{ Frame = 29, Pos = { 0.5, 0.345 }, IsVisible = 1 },
		},
	},
}
