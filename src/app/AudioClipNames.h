/*
 * Gathers the clip names of the interface sounds as compile-time strings; AudioManager finds a
 * clip by exact comparison with its name, so a string that matches no loaded clip causes no build
 * error, only a request that is recorded and stays silent.
 */
#pragma once

/// Clip names of the interface sounds.
struct AudioClipNames {
    static constexpr const char* UI_BUTTON_DOWN = "sfx_ui_button_down";
    static constexpr const char* UI_VOICE_COUNTDOWN_1 = "sfx_ui_voice_count_down_1";
    static constexpr const char* UI_VOICE_COUNTDOWN_2 = "sfx_ui_voice_count_down_2";
    static constexpr const char* UI_VOICE_COUNTDOWN_3 = "sfx_ui_voice_count_down_3";
    static constexpr const char* UI_VOICE_GAMEOVER = "sfx_ui_voice_game_over";
    static constexpr const char* UI_VOICE_GO = "sfx_ui_voice_go";
    static constexpr const char* UI_VOICE_READY = "sfx_ui_voice_ready";
    static constexpr const char* UI_VOICE_WIN = "sfx_ui_voice_win";
    static constexpr const char* UI_BOX_DROP = "sfx_ui_box_drop";
    static constexpr const char* UI_BOX_OPEN = "sfx_ui_box_open";
    static constexpr const char* UI_BONUS_BOX_OPEN = "sfx_ui_bonus_box_open";
};
