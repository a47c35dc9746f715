#pragma once
// The shell's per-frame fades: the sheet scrim behind an open centre screen and the command bar.

class ShellFade {
public:
    static constexpr double COMMAND_RATE = 6.0;   // a full command bar fade in 1/6 s
    static constexpr double VISIBLE_FROM = 0.01;

    // One frame of the sheet scrim: its opacity moves toward 1 while a screen is open, toward 0
    // otherwise, over the kit's quick duration. With a still interface it jumps.
    static double scrim_step(double opacity, bool open, double delta, bool still);
    // One frame of the command bar fade toward wanted.
    static double command_step(double opacity, bool wanted, double delta, bool still);
    // Moves value linearly toward goal at rate per second.
    static double toward(double value, double goal, double rate, double delta);
};
