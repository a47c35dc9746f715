#pragma once
// The shell's per-frame fades: the sheet scrim behind an open centre screen and the command bar,
// with the rule that says when the command bar is wanted.

#include <QPointF>
#include <QRectF>
#include <QString>

class ShellFade {
public:
    static constexpr double COMMAND_RATE = 6.0;   // a full command bar fade in 1/6 s
    static constexpr double VISIBLE_FROM = 0.01;

    // One frame of the sheet scrim: its opacity moves toward 1 while a screen is open, toward 0
    // otherwise, over the kit's quick duration. With a still interface it jumps.
    static double scrim_step(double opacity, bool open, double delta, bool still);
    // One frame of the command bar fade toward wanted.
    static double command_step(double opacity, bool wanted, double delta, bool still);
    // What decides whether the command bar is wanted this frame.
    struct CommandInputs {
        bool docked = false;
        bool centre_open = false;
        bool touch = false;
        bool has_ship = false;        // an active ship (the selected one, else the first)
        bool pointer_known = false;
        QPointF pointer;
        QRectF centre;                // the HUD's centre rectangle
        QRectF command;               // the command rectangle
        QRectF bar;                   // the bar's current rectangle
        bool bar_visible = false;
        double command_left = 0.0;    // seconds the bar stays wanted after an order
        QString hint_key;
    };
    static constexpr double REVEAL_ABOVE = 24.0;
    static constexpr double KEEP_AROUND = 8.0;
    static constexpr double KEEP_AFTER_ORDER = 3.0;
    // Allowed while not docked and no centre screen is open; then wanted on a touch device with
    // a ship, with the pointer in the centre no higher than 24 px above the bar, with the pointer
    // within 8 px of the visible bar, after an order, or while the tutorial points at it.
    static bool command_wanted(const CommandInputs& in);
    // Moves value linearly toward goal at rate per second.
    static double toward(double value, double goal, double rate, double delta);
};
