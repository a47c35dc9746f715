/*
 * Builds a root that already counts as connected, so a test can feed it server lines and compare
 * what follows. The constructor puts the fake backend under the connection, dials, marks the link
 * up and then gives the session its recorders. feed queues text in the fake and runs one session
 * read; what the client answers shows in sent, and what it asks of its parts in rec.
 */
#pragma once
// A root node on the scripted transport backend, with recording session parts.

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "net/transport.h"
#include "tests/support/transport_fake.h"
#include "main/session/connection.h"
#include "main/root.h"
#include "main/session/session.h"
#include "tests/support/recorders.h"

#include <memory>

struct Rig {
    // Declared before root and so destroyed after it: the recorders the session owns refer to this
    // record.
    Record rec;
    Root root;
    Transport::Fake* fake = nullptr;
    RecLanding* landing = nullptr;
    RecHooks* hooks = nullptr;
    RecStore* store = nullptr;

    Rig() {
        engine::FrameLoop::instance().set_manual(true);
        // Taking the lower bound in place of a random value makes each run alike.
        root.connection()->jitter = [](double lo, double) { return lo; };
        root.connection()->state.link = Transport::Fake::make(fake);
        root.connection()->link()->dial("127.0.0.1", "127.0.0.1", 9770);
        // Must follow the dial, since the fake's open sets the state back to connecting.
        fake->set_state(Transport::STATUS_CONNECTED);
        // As the frame's connected step marks it.
        root.connection()->state.was_connected = true;
        auto l = std::make_unique<RecLanding>(rec);
        // Taken before the move below, which passes ownership to the session; the pointer is good
        // as long as the session keeps the part.
        landing = l.get();
        auto h = std::make_unique<RecHooks>(rec);
        hooks = h.get();
        auto s = std::make_unique<RecStore>();
        store = s.get();
        session().set_landing(std::move(l));
        session().set_hooks(std::move(h));
        session().set_sign_in(std::move(s));
    }
    Session& session() { return *root.session(); }
    ConnectionState& connection_state() { return root.connection()->state; }
    SessionState& session_state() { return session().state; }
    GameLog& game_log() { return root.connection()->game_log; }
    Transport* link() { return root.connection()->link(); }
    void logged_in() {
        SessionState& s = session_state();
        s.session_ok = s.logged = s.was_logged = s.login_sent = true;
    }
    // One frame's read of the given lines (joined by line feeds).
    void feed(const QByteArray& text) {
        // The line feed is added just when it is missing, so the last line is complete and no
        // blank one follows it.
        fake->queue_text(text.endsWith('\n') ? text : text + '\n');
        session()._read();
    }
    QStringList sent() const { return fake->sent(); }
    QStringList sent_ops() const {
        QStringList ops;
        for (const QString& line : fake->sent()) {
            auto d = engine::json::parse_object(line.toUtf8());
            // A line that does not parse keeps its place as "?", so the list stays in step with
            // sent().
            ops.append(d ? d->get_text("op") : QStringLiteral("?"));
        }
        return ops;
    }
};
