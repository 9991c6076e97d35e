-- Named colours, components 0..255. A text such as "Red[Dark]" picks a
-- variant; an unknown variant falls back to the base colour.
Colors =
{
	-- The five playable token colours, in the board's order.
	{ Name = "Blue", Color = { 40, 110, 230 },
		Custom = {
			{ Name = "Dark", Color = { 20, 55, 140 } },
			{ Name = "Light", Color = { 140, 185, 250 } },
		},
	},
	{ Name = "Green", Color = { 50, 180, 70 },
		Custom = {
			{ Name = "Dark", Color = { 25, 100, 35 } },
			{ Name = "Light", Color = { 150, 225, 150 } },
		},
	},
	{ Name = "Red", Color = { 220, 45, 40 },
		Custom = {
			{ Name = "Dark", Color = { 130, 20, 20 } },
			{ Name = "Light", Color = { 245, 140, 130 } },
		},
	},
	{ Name = "Yellow", Color = { 245, 205, 40 },
		Custom = {
			{ Name = "Dark", Color = { 170, 130, 10 } },
			{ Name = "Light", Color = { 255, 235, 150 } },
		},
	},
	{ Name = "Purple", Color = { 150, 60, 200 },
		Custom = {
			{ Name = "Dark", Color = { 85, 30, 120 } },
			{ Name = "Light", Color = { 205, 160, 235 } },
		},
	},

	-- Screens and the heads-up display.
	{ Name = "Text", Color = { 250, 245, 230 } },
	{ Name = "Title", Color = { 255, 215, 120 },
		Custom = {
			{ Name = "Shadow", Color = { 60, 35, 15 } },
		},
	},
	{ Name = "ButtonText", Color = { 255, 250, 240 },
		Custom = {
			{ Name = "Hover", Color = { 255, 230, 150 } },
			{ Name = "Pressed", Color = { 200, 170, 100 } },
		},
	},
	{ Name = "Disabled", Color = { 128, 128, 128 } },
	{ Name = "Highlight", Color = { 255, 255, 180 } },
	{ Name = "Warning", Color = { 255, 90, 60 } },
	{ Name = "Score", Color = { 255, 200, 60 } },
	{ Name = "Combo", Color = { 120, 230, 255 } },
	{ Name = "Bonus", Color = { 160, 255, 120 } },
	{ Name = "TurnsLow", Color = { 255, 120, 40 } },
	{ Name = "White" },
}
