#pragma once
// What the session family keeps of the session and its login.

struct SessionState {
    // The server confirmed the session (its first snapshot arrived).
    bool session_ok = false;
    // The player is logged in.
    bool logged = false;
    // A login succeeded on this root node; a drop logs in again.
    bool was_logged = false;
    // A login request is out, unanswered.
    bool login_sent = false;
    // The link (its turn) the last login was written on; -1 when none.
    int login_turn = -1;
    // A login waits for the link to come up.
    bool login_pending = false;
    // The link dropped before any login: redial quietly, the login screen shows "Logging in...".
    bool quiet_login_redial = false;
};
