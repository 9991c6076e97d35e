-- When cutscenes play: none yet.
CutsceneTriggers =
{
}
