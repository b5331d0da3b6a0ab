#pragma once
#include "app/WindowedGame.h"

/// Plays the game in the browser page: the frames go on after this returns, the page's
/// visibility pauses the game (which saves the profile) and resumes it, and the page is told
/// how the run ended (`Module.onGameEnded(status)`, a WindowedGameStatus).
void PlayInPage(const WindowedGameOptions& options);
