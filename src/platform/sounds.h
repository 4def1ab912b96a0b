#pragma once

enum class TSystemSound
{
    Error,
    Information
};

// Plays the desktop's sound for the event ("dialog-error", "dialog-information"); the X bell when no
// sound theme can play it.
void PlaySystemSound(TSystemSound sound);
