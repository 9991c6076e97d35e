-- How popups come and go. Every global is an animation (a list of steps) or
-- an alias (a list of animation names, one of them drawn each time). Popups
-- play "StartAnimations" when they show and "EndAnimations" when they hide.
-- A popup's root is a bare full-screen widget, so its steps move it: a fade
-- of the root alone would show nothing, as its pictures are its children's.

-- Drops in from above and settles with a short bounce.
DropIn = {
  { From = { 0, -1 }, To = { 0, 0.03 }, Duration = 0.3, Audio = "shop_open" },
  { To = { 0, 0 }, Duration = 0.08 },
}

-- Slides away to the right.
SlideOut = {
  { From = { 0, 0 }, To = { 1.2, 0 }, Duration = 0.25, Audio = "pop1" },
}

StartAnimations = { "DropIn" }
EndAnimations = { "SlideOut" }
