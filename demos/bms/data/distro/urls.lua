-- Web addresses of the catalogue's links, one row per entry, platform key,
-- edition and language. Only absolute http and https addresses are opened.
local function Row(name, version, url)
  return { Name = name, Platform = "Win32Url", Version = version, Language = "english", URL = url }
end

Urls = {
  Row("saga_tidewater", "se", "https://games.example.org/brindlemoor/tidewater"),
  Row("saga_tidewater", "deluxe", "https://games.example.org/brindlemoor/tidewater?edition=deluxe"),
  Row("saga_tidewater", "ce", "https://games.example.org/brindlemoor/tidewater?edition=ce"),
  Row("saga_emberpeak", "se", "https://games.example.org/brindlemoor/emberpeak"),
  Row("almanac", "se", "https://games.example.org/brindlemoor/almanac"),
}
