-- The Saltmarsh region, shipped as a downloadable content pack.
SaltmarshRegion =
{
	Name = "Saltmarsh",
	RequiredContentPak = "Saltmarsh",
	Levels = { 901, 902, 903 },
}
