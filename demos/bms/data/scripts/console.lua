-- The console's own script: the functions that command lines from the
-- start-up, the UI and the developer call. Runs in a state without the
-- standard libraries.

Console = {
  TextHeight = 0.35,
  PromptPos = 0.4,
  BackgroundHeight = 0.45,
}

function OnStartUp()
  LOG("Console: start-up")
end

function SetupLanguage(language)
  LOG("Console: language " .. language)
end

function ReloadGame()
  LOG("Console: game ready")
end
