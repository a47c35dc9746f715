/*
 * Creates the sound and music nodes once and passes cues, spoken lines and window focus on to
 * them. The nodes are held through guarded pointers, so calls made before creation or after a node
 * is gone do nothing.
 */
#include "main/cues/root_sound.h"

#include "kit/kit.h"
#include "main/core/root_core.h"
#include "engine/frame_loop.h"
#include "sound/music.h"
#include "sound/sfx.h"

#include <QGuiApplication>

// The nodes are not deleted here; only the links to the application and the frame ticks are cut.
RootSound::~RootSound()
{
    if (focus_) QObject::disconnect(focus_);
    if (music_tick_) QObject::disconnect(music_tick_);
}

void RootSound::create_sfx(RootCore& root)
{
    if (sfx_) return;
    auto* node = new Sfx(Sfx::Options{}, &root);
    node->setObjectName(QStringLiteral("sfx"));
    sfx_ = node;
    node->enter();
    // The radio's captions show in the HUD's toast stack.
    QPointer<RootCore> r(&root);
    // The guarded pointer drops a caption that arrives after the root is gone.
    QObject::connect(node, &Sfx::said, node, [r](const QString& name, const QString& caption, double seconds) {
        if (r) r->hooks.hud->radio_said(name, caption, seconds);
    });
    // Not while the interface is quiet (no display, self-check and screenshot runs).
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QPointer<Sfx> s(node);
        focus_ = QObject::connect(app, &QGuiApplication::applicationStateChanged, node, [s](Qt::ApplicationState st) {
            if (s && !Kit::quiet_ui()) s->focus_changed(st == Qt::ApplicationActive);
        });
    }
}

void RootSound::create_music(RootCore& root)
{
    if (music_) return;
    auto* m = new Music(Music::Options{}, &root);
    music_ = m;
    QPointer<Music> alive(m);
    engine::follow_ticks(music_tick_, true, m, [alive](double delta) {
        if (alive) alive->tick(delta);
    });
}

bool RootSound::has_sfx() const { return sfx_ != nullptr; }

Sfx* RootSound::sfx() const { return qobject_cast<Sfx*>(sfx_.data()); }

void RootSound::play(const QString& name, double pitch, double trim_db, QPointF place)
{
    if (Sfx* s = sfx()) s->play(name, pitch, trim_db, SfxMix::Place{place.x(), place.y()});
}

void RootSound::say(const QString& name)
{
    if (Sfx* s = sfx()) s->say(name);
}

void RootSound::chat_heard(const engine::Dict& snap)
{
    // Picking runs even without a sound node, because it also moves the newest-message mark;
    // otherwise old lines could count as new later.
    const QString cue = chat_.pick(snap);
    if (has_sfx()) play(cue);
}
