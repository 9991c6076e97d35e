-- Words masked in names and messages that players type or receive.
-- First element: its From words match whole words (a trailing "s" too) and its
-- FromSubstr entries anywhere; the second element's From words match anywhere.
-- '?' stands for any one character. To is the mask ("-" when left out).
-- This sample list holds mild stand-ins; a shipped game supplies its own.
Swear = {
  {
    From = { "darn", "drat", "h?ck", "blimey" },
    FromSubstr = { "dagnabbit" },
    To = "****",
  },
  {
    From = { "fiddlesticks" },
    To = "****",
  },
}
