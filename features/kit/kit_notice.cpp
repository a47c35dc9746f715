/*
 * Turns a row with the fields on, until and scale into the strip's text, tooltip and visibility.
 * show_crafting_test makes a key from the row and touches the widget only when that key changes,
 * then follows the frame tick if the row has an end time. The tick compares that end with the
 * server clock and takes the strip down once it is reached. The static helpers read only their row
 * and the clock, so they work without a notice.
 */
#include "kit/kit_notice.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "kit/tip_label.h"
#include "kit/kit.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Anything but a dictionary becomes an empty one, so its "on" reads false and the notice goes off.
engine::Dict dict_of(const engine::Var& v) { return v.is_dict() ? v.dict() : engine::Dict(); }

}  // namespace

KitNotice::KitNotice(QWidget* parent) : KitPanel(parent)
{
    setObjectName("Notice");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto box = Kit::surface(Pal::WARN.alpha(0.1), Pal::WARN.alpha(0.45), Kit::CONTROL_RADIUS);
    box->set_content_margins(QMarginsF(12, 6, 12, 6));
    set_box(box);
    auto* row = new QHBoxLayout(this);
    _label = Kit::label(QString(), Pal::BODY_PX);
    _label->setObjectName("Text");
    _label->setTextFormat(Qt::PlainText);
    _label->setWordWrap(true);
    _label->setMinimumWidth(120);
    // The tooltip sits on the notice, so the label must let the mouse through to it.
    _label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QPalette pal = _label->palette();
    pal.setColor(QPalette::WindowText, Pal::WARN);
    _label->setPalette(pal);
    row->addWidget(_label);
    hide();
}

KitNotice* KitNotice::make(QWidget* parent)
{
    // Without a parent the notice is returned unplaced, and the caller has to place or delete it.
    auto* n = new KitNotice();
    if (parent) Kit::_add(parent, n);
    n->hide();
    return n;
}

double KitNotice::until_of(const engine::Var& row)
{
    // A missing or non-numeric end reads as 0, which the other methods take as no end time.
    const engine::Var& u = row.get("until");
    return u.is_number() ? u.to_float(0.0) : 0.0;
}

bool KitNotice::is_on(const engine::Var& row)
{
    if (!row.get_bool("on", false)) return false;
    const double until = until_of(row);
    // Both times are cut to whole seconds, so the test is over as soon as the clock enters its
    // last second: an end of 100.7 is already off at 100.0. The tick uses the same comparison and
    // has to stay in step with it.
    return until <= 0.0 || std::floor(until) > std::floor(Kit::server_time());
}

QString KitNotice::percent(const engine::Var& row)
{
    const engine::Var& s = row.get("scale");
    double share = (s.is_number() ? s.to_float(0.01) : 0.01) * 100.0;
    // Written as a negated test so that NaN, like zero and negative shares, falls back to 1
    // percent.
    if (!(share > 0.0)) share = 1.0;
    const double whole = std::round(share);
    // Multiplying by 100 leaves rounding noise: 0.07 gives slightly more than 7 and must read
    // "7%", while 0.125 stays "12.5%". The tolerance grows with the share, because the noise does
    // too.
    if (std::abs(share - whole) <= 1e-9 * std::max(1.0, std::abs(share))) {
        // A share past 64 bits is written out as a real, never cast.
        if (whole < 9.0e18) return QStringLiteral("%1%").arg(qint64(whole));
        return QStringLiteral("%1%").arg(whole, 0, 'f', 0);
    }
    return QStringLiteral("%1%").arg(share, 0, 'f', 1);
}

QString KitNotice::ends(const engine::Var& row)
{
    const double until = until_of(row);
    if (until <= 0.0) return QStringLiteral("the host ends it");
    // The last second of the year 9999 bounds the end before it becomes an integer.
    const double last = 253402300799.0;
    const QDateTime end = QDateTime::fromSecsSinceEpoch(qint64(std::min(until, last)), QTimeZone::utc());
    const QDateTime now = QDateTime::fromSecsSinceEpoch(qint64(std::floor(Kit::server_time())), QTimeZone::utc());
    const QString clock = QString::asprintf("%02d:%02d UTC", end.time().hour(), end.time().minute());
    // An end on the current UTC day needs only its clock, as in "14:05 UTC"; another day gives "3
    // Mar 14:05 UTC".
    if (end.date() == now.date()) return clock;
    return QStringLiteral("%1 %2 %3").arg(end.date().day()).arg(QLatin1String(MONTHS[end.date().month() - 1]), clock);
}

QString KitNotice::crafting_text(const engine::Var& row)
{
    return QStringLiteral("! Crafting test: costs and times are %1 of normal until %2. Items made now are normal items.")
        .arg(percent(row), ends(row));
}

QString KitNotice::crafting_tip(const engine::Var& row)
{
    // "It ends %s." reads for a clock time; a test without an end time says so in its own words.
    const QString end = until_of(row) > 0.0 ? QStringLiteral("It ends %1.").arg(ends(row))
                                            : QStringLiteral("It runs until the host ends it.");
    return Kit::tip("Crafting test",
                    QStringLiteral("the host's test: industry costs and timers are %1 of normal, each at least 1. %2")
                        .arg(percent(row), end));
}

void KitNotice::show_crafting_test(const engine::Var& given)
{
    const engine::Var state(dict_of(given));
    const bool on = is_on(state);
    // The key holds just the values the text depends on, so a repeated row returns early and
    // leaves the gathered tick time alone. An off row gives the empty key, which is also the key
    // of a new notice.
    const QString key =
        on ? engine::json::write_text(engine::Var(engine::Array{true, state.get("until"), state.get("scale")}))
           : QString();
    if (key == _key) return;
    _key = key;
    _until = on ? until_of(state) : 0.0;
    if (on) {
        _label->setText(crafting_text(state));
        setToolTip(crafting_tip(state));
    }
    // The old text stays in the label when the notice goes off, which is why shown_text checks for
    // hiding first.
    setVisible(on);
    _gathered = 0.0;
    watch(on && _until > 0.0);
}

// isHidden tells whether the notice itself was hidden, so the text is still reported while only a
// parent is out of view.
QString KitNotice::shown_text() const { return isHidden() ? QString() : _label->text(); }

void KitNotice::watch(bool on)
{
    engine::follow_ticks(_ticking, on, this, [this](double delta) { tick(delta); });
}

void KitNotice::tick(double delta)
{
    if (isHidden() || _until <= 0.0) return;
    _gathered += delta;
    // The clock is compared about once a second instead of on each frame.
    if (_gathered < 1.0) return;
    _gathered = 0.0;
    if (std::floor(_until) <= std::floor(Kit::server_time())) {
        hide();
        // The empty key matches the hidden state again, so a later row that is on differs from it
        // and shows the strip.
        _key.clear();
        _until = 0.0;
        watch(false);
    }
}
