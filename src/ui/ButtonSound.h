#pragma once

/// The press feedback every button of the screens plays before it acts ("sfx_ui_button_down",
/// an effect, one at a time). Does nothing without the application object.
void PlayButtonSound();
