-- The kinds of walker that move over the board.
Walker =
{
	{
		Name = "mossbeetle", BaseType = "walker", MaxMove = 1, MoveDelay = 2, Power = 1, HP = 10,
		AnimBase = "mossbeetle_", SpriteBase = "mossbeetle", Scale = 1.0, Score = 50,
		Waypoints = "start[1,1] turn[4,1] end[4,5]",
	},
}
