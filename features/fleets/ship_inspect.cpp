#include "fleets/ship_inspect.h"

#include "engine/frame_loop.h"
#include "engine/json.h"
#include "fleets/card_words.h"
#include "fleets/constabulary.h"
#include "fleets/fleet_book.h"
#include "fleets/fleet_text.h"
#include "kit/kit.h"
#include "kit/kit_meter.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using engine::Array;
using engine::Dict;
using engine::Var;

namespace {

const QStringList POOL_KEYS{"hull", "shield", "battery", "hull_rate", "shield_rate", "battery_rate", "pool_t",
                            "refill_at", "cycle_at", "cycle_total"};

TipLabel* tone_label(const QString& text, const QColor& tone, int px)
{
    TipLabel* l = Kit::label(text, px);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(Kit::ink(tone).name()));
    return l;
}

QString num(double v) { return QString::number(std::llround(v)); }

}  // namespace

// ---------------------------------------------------------------- the flat stage

InspectStage::InspectStage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("InspectStage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumSize(Kit::phone() ? QSize(120, 96) : QSize(120, 150));
}

void InspectStage::set_picture(const QImage& picture, bool police)
{
    picture_ = picture;
    police_ = police;
    update();
}

QRectF InspectStage::picture_rect(const QSizeF& area, const QSizeF& image)
{
    if (image.width() <= 0 || image.height() <= 0) return QRectF();
    const double k = std::min(0.94 * area.width() / image.width(), 0.86 * area.height() / image.height());
    const QSizeF shown = image * k;
    return QRectF(QPointF((area.width() - shown.width()) / 2, (0.88 * area.height() - shown.height()) / 2), shown);
}

void InspectStage::paintEvent(QPaintEvent*)
{
    const double w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(0.5 * w, 0.74 * h);
    const double reach = std::min(0.46 * w, 0.9 * h);
    auto ring = [&](double rx, double ry, QColor tone) {
        QPainterPath path;
        for (int i = 0; i <= 72; ++i) {
            const double a = 2 * M_PI * i / 72;
            const QPointF pt = c + QPointF(rx * std::cos(a), ry * std::sin(a));
            if (i == 0) path.moveTo(pt);
            else path.lineTo(pt);
        }
        p.setPen(QPen(tone, 1.0));
        p.drawPath(path);
    };
    ring(reach, reach * 0.26, Kit::hairline());
    QColor inner = Kit::ink(Pal::INK_300);
    inner.setAlphaF(0.35);
    ring(0.7 * reach, 0.7 * reach * 0.26, inner);
    const QRectF at = picture_rect(size(), picture_.size());
    if (!at.isEmpty()) p.drawImage(at, picture_);
    if (police_ && !at.isEmpty()) Constabulary::draw_livery(p, at);
}

// ---------------------------------------------------------------- the sheet

ShipInspect::ShipInspect(QWidget* parent) : KitPanel(parent)
{
    setObjectName(QStringLiteral("ShipInspect"));
    set_box(Kit::frame_box(true));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(18, 14, 18, 14);
    col->setSpacing(8);
    auto* head = new QHBoxLayout();
    TipLabel* title = Kit::title(QStringLiteral("INSPECT"));
    head->addWidget(title, 1);
    TipButton* close = Kit::button(QString(), Kit::tip(QStringLiteral("Close"), QStringLiteral("closes this panel"),
                                                       QStringLiteral("Esc")),
                                   QStringLiteral("quiet"), nullptr, QStringLiteral("x"));
    close->setObjectName(QStringLiteral("Close"));
    close->setFixedSize(34, 34);
    connect(close, &QAbstractButton::clicked, this, [this] { close_sheet(); });
    head->addWidget(close);
    col->addLayout(head);
    auto* scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("InspectScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content_ = new QWidget();
    content_->setObjectName(QStringLiteral("InspectBody"));
    content_lay_ = new QVBoxLayout(content_);
    content_lay_->setContentsMargins(0, 0, 8, 0);
    content_lay_->setSpacing(10);
    content_lay_->setAlignment(Qt::AlignTop);
    scroll->setWidget(content_);
    col->addWidget(scroll, 1);
    actions_ = new QWidget();
    actions_->setObjectName(QStringLiteral("InspectActions"));
    auto* al = new QHBoxLayout(actions_);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(8);
    col->addWidget(actions_);
    auto* link = new QMetaObject::Connection();
    engine::follow_ticks(*link, true, this, [this](double dt) {
        if (isVisible()) advance(dt);
    });
    connect(this, &QObject::destroyed, [link] {
        QObject::disconnect(*link);
        delete link;
    });
    hide();
}

Dict ShipInspect::find_row(const Dict& snap, const QString& id, bool own)
{
    const Var& list = snap.value(own ? QStringLiteral("ships") : QStringLiteral("npcs"));
    if (!list.is_array()) return Dict();
    for (const Var& v : list.array())
        if (v.is_dict() && FleetText::id_of(v.get(QStringLiteral("id"))) == id) return v.dict();
    return Dict();
}

bool ShipInspect::open(const QString& id, bool own, const Dict& snap)
{
    if (!Pal::new_look() || id.isEmpty()) return false;
    const Dict row = find_row(snap, id, own);
    if (row.empty()) return false;
    id_ = id;
    own_ = own;
    row_ = row;
    gone_ = false;
    stamp_.clear();
    show();
    raise();
    refresh(snap);
    return true;
}

void ShipInspect::close_sheet()
{
    hide();
    Q_EMIT closed();
}

QString ShipInspect::_stamp() const
{
    Dict lean;
    for (auto it = row_.begin(); it != row_.end(); ++it)
        if (!POOL_KEYS.contains(it->first)) lean.insert(it->first, it->second);
    const InspectWords::Scene sc = scene ? scene() : InspectWords::Scene();
    return engine::json::write_text(Var(Array{Var(lean), Var(gone_), Var(width() >= SPLIT_MIN), Var(Kit::phone()),
                                              Var(snap_.value(QStringLiteral("layer")).to_text()),
                                              Var(sc.view_wing)}));
}

void ShipInspect::refresh(const Dict& snap)
{
    snap_ = snap;
    if (isHidden() || id_.isEmpty()) return;
    const Dict row = find_row(snap, id_, own_);
    if (row.empty()) gone_ = true;
    else {
        gone_ = false;
        row_ = row;
    }
    const QString stamp = _stamp();
    if (stamp == stamp_) {
        _pool_tick();
        _word_tick();
        return;
    }
    stamp_ = stamp;
    _build();
}

void ShipInspect::advance(double dt)
{
    live_wait_ -= dt;
    if (live_wait_ > 1e-9) return;
    live_wait_ = LIVE_STEP;
    ++live_ticks_;
    _pool_tick();
    _word_tick();
}

void ShipInspect::_section(const QString& title, QVBoxLayout** lay)
{
    auto* box = new KitPanel();
    box->setObjectName(QStringLiteral("Section_%1").arg(title));
    *lay = Kit::card_column(nullptr, box, Kit::card_box(), QPointF(12, 8), 4);
    TipLabel* t = Kit::head(title.toUpper());
    (*lay)->addWidget(t);
    content_lay_->addWidget(box);
}

void ShipInspect::_line(QVBoxLayout* lay, const QString& label, const QString& value, const QString& name)
{
    auto* row = new QHBoxLayout();
    row->addWidget(tone_label(label, Pal::INK_300, Pal::LABEL_PX), 1);
    TipLabel* v = tone_label(value, Pal::INK_100, Pal::BODY_PX);
    if (!name.isEmpty()) v->setObjectName(name);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(v);
    lay->addLayout(row);
}

void ShipInspect::_build()
{
    ++builds_;
    pools_.clear();
    while (QLayoutItem* item = content_lay_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const InspectWords::Scene sc = scene ? scene() : InspectWords::Scene();
    const InspectWords words = InspectWords::of(row_, own_, &sc);
    const bool scanned = row_.contains(QStringLiteral("hull_max"));
    if (gone_) {
        TipLabel* g = tone_label(own_ ? GONE_OWN : GONE_CONTACT, Pal::WARN, Pal::BODY_PX);
        g->setObjectName(QStringLiteral("GoneNotice"));
        g->setWordWrap(true);
        content_lay_->addWidget(g);
    }
    // Names and chips.
    QString first = words.name, second;
    if (own_ && !row_.get_text(QStringLiteral("custom_name")).isEmpty()) {
        first = row_.get_text(QStringLiteral("custom_name"));
        second = row_.get_text(QStringLiteral("name"), QStringLiteral("Ship"));
    }
    TipLabel* n = Kit::title(first);
    n->setObjectName(QStringLiteral("InspectName"));
    n->setToolTip(first);
    content_lay_->addWidget(n);
    if (!second.isEmpty()) content_lay_->addWidget(tone_label(second, Pal::INK_200, Pal::BODY_PX));
    auto* chips = new QWidget();
    chips->setObjectName(QStringLiteral("InspectChips"));
    auto* cl = new QHBoxLayout(chips);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(6);
    const bool pilot = !own_ && row_.get_bool(QStringLiteral("pilot"));
    if (pilot && scanned) cl->addWidget(Kit::chip(QStringLiteral("Pilot"), Pal::INK_200));
    QString class_word;
    if (row_.contains(QStringLiteral("class_id")) && (own_ || pilot || row_.get_int(QStringLiteral("detail")) >= 1))
        class_word = FleetBook::class_word(std::clamp<qint64>(row_.get_int(QStringLiteral("class_id")), 0, 5));
    if (!class_word.isEmpty()) cl->addWidget(Kit::chip(class_word, Pal::INK_200));
    const QString hull_name = row_.get_text(QStringLiteral("name"));
    if (own_ && !class_word.isEmpty() && hull_name.endsWith(QLatin1Char(' ') + class_word)) {
        const QString line = hull_name.left(hull_name.size() - class_word.size() - 1).trimmed();
        if (!line.isEmpty()) cl->addWidget(Kit::chip(line, Pal::INK_200));
    }
    if (!words.relation.isEmpty()) cl->addWidget(Kit::chip(words.relation, words.tone.isValid() ? words.tone : Pal::INK_300));
    cl->addStretch(1);
    content_lay_->addWidget(chips);
    // The picture.
    InspectStage* stage = make_stage && !Kit::phone() ? make_stage(content_) : new InspectStage(content_);
    stage->set_picture(words.picture, words.police);
    stage_ = stage;
    content_lay_->addWidget(stage);
    // Pools.
    QVBoxLayout* lay = nullptr;
    _section(QStringLiteral("Pools"), &lay);
    if (!own_ && !scanned) {
        TipLabel* ns = tone_label(NOT_SCANNED, Pal::INK_300, Pal::BODY_PX);
        ns->setObjectName(QStringLiteral("NotScanned"));
        lay->addWidget(ns);
    } else {
        struct P {
            const char* kind;
            const char* cap;
        };
        for (const P& p : {P{"shield", "shield_max"}, P{"hull", "hull_max"}, P{"battery", "battery_max"}}) {
            const double max = row_.get_float(QString::fromLatin1(p.cap));
            if (max <= 0) continue;
            auto* r = new QHBoxLayout();
            r->addWidget(tone_label(CardWords::capital(QString::fromLatin1(p.kind)), Pal::INK_300, Pal::LABEL_PX));
            KitMeter* m = Kit::meter(0, max, QString::fromLatin1(p.kind));
            r->addWidget(m, 1);
            TipLabel* v = tone_label(QString(), Pal::INK_100, Pal::BODY_PX);
            v->setObjectName(QStringLiteral("Pool_%1").arg(QString::fromLatin1(p.kind)));
            r->addWidget(v);
            lay->addLayout(r);
            pools_.append({QString::fromLatin1(p.kind), v, m});
        }
    }
    // Figures: an own ship's stats and fit, or what the scanner reads.
    _section(own_ ? QStringLiteral("Combat") : QStringLiteral("Scanner"), &lay);
    if (own_) {
        const Dict stats = row_.get_dict(QStringLiteral("stats"));
        _line(lay, QStringLiteral("Damage"), CardWords::capital(stats.get_text(QStringLiteral("damage_type"), "—")));
        _line(lay, QStringLiteral("Sustained"), num(stats.get_float(QStringLiteral("sustain"))) + QStringLiteral(" /s"));
        _line(lay, QStringLiteral("Volley"), num(stats.get_float(QStringLiteral("volley"))));
        _line(lay, QStringLiteral("Hit chance"),
              QStringLiteral("%1%").arg(num(100 * stats.get_float(QStringLiteral("hit_chance"), 1.0))));
        _line(lay, QStringLiteral("Crit"), QStringLiteral("%1% × %2")
                                               .arg(num(100 * stats.get_float(QStringLiteral("crit_chance"), 0.0)))
                                               .arg(stats.get_float(QStringLiteral("crit_damage"), 1.5)));
        const Dict resist = stats.get_dict(QStringLiteral("resist"));
        QVBoxLayout* rl = nullptr;
        _section(QStringLiteral("Resists"), &rl);
        for (const char* k : {"plasma", "impact", "phase"})
            _line(rl, CardWords::capital(QString::fromLatin1(k)),
                  QStringLiteral("%1%").arg(num(100 * resist.get_float(QString::fromLatin1(k)))));
        QVBoxLayout* ml = nullptr;
        _section(QStringLiteral("Modules"), &ml);
        const Array fitted = row_.get_array(QStringLiteral("fitted"));
        if (fitted.isEmpty()) ml->addWidget(tone_label(QStringLiteral("Nothing fitted."), Pal::INK_300, Pal::BODY_PX));
        for (const Var& f : fitted)
            if (f.is_dict())
                _line(ml, f.get_text(QStringLiteral("slot")), f.get_text(QStringLiteral("name"), QStringLiteral("Module")));
    } else {
        const int detail = int(row_.get_int(QStringLiteral("detail")));
        if (!scanned || detail < 1) lay->addWidget(tone_label(NOT_SCANNED, Pal::INK_300, Pal::BODY_PX));
        else {
            _line(lay, QStringLiteral("Damage"), CardWords::capital(row_.get_text(QStringLiteral("damage"), "—")));
            if (detail >= 2) {
                const Dict mods = row_.get_dict(QStringLiteral("combat_modifiers"));
                _line(lay, QStringLiteral("Offense"), QStringLiteral("× %1").arg(mods.get_float(QStringLiteral("offense"), 1.0)));
                _line(lay, QStringLiteral("Defense"), QStringLiteral("× %1").arg(mods.get_float(QStringLiteral("defense"), 1.0)));
            }
        }
        TipLabel* s = tone_label(SCANNER_LINE, Pal::INK_300, Pal::LABEL_PX);
        s->setWordWrap(true);
        lay->addWidget(s);
    }
    // Where and state words.
    _section(QStringLiteral("Where"), &lay);
    _line(lay, QStringLiteral("Sector"), words.away.isEmpty() ? words.where : words.where + QStringLiteral(" · ") + words.away,
          QStringLiteral("Sector"));
    sector_ = content_->findChild<QLabel*>(QStringLiteral("Sector"));
    TipLabel* st = tone_label(QString(), Pal::INK_200, Pal::LABEL_PX);
    st->setObjectName(QStringLiteral("States"));
    lay->addWidget(st);
    states_ = st;
    // Actions.
    auto* al = static_cast<QHBoxLayout*>(actions_->layout());
    while (QLayoutItem* item = al->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    const QString id = id_;
    if (own_) {
        const bool active = row_.get_bool(QStringLiteral("active"), row_.get_bool(QStringLiteral("selected")));
        TipButton* take = Kit::button(QStringLiteral("Take control"),
                                      Kit::tip(QStringLiteral("Take control"), QStringLiteral("flies this ship.")));
        take->setObjectName(QStringLiteral("Take"));
        take->setEnabled(!active && !gone_);
        connect(take, &QAbstractButton::clicked, this, [this, id] { Q_EMIT take_asked(id); });
        al->addWidget(take);
    } else if (words.attack) {
        TipButton* attack = Kit::button(words.attack_word,
                                        Kit::tip(words.attack_word, words.attack_off ? words.safe
                                                                                     : QStringLiteral("the active ship locks it.")),
                                        QStringLiteral("primary"));
        attack->setObjectName(QStringLiteral("Attack"));
        attack->setEnabled(!words.attack_off && !gone_);
        connect(attack, &QAbstractButton::clicked, this, [this, id] { Q_EMIT attack_asked(id); });
        al->addWidget(attack);
    }
    TipButton* map = Kit::button(QStringLiteral("Show on map"),
                                 Kit::tip(QStringLiteral("Show on map"), QStringLiteral("closes this and looks at its sector.")));
    map->setObjectName(QStringLiteral("ShowOnMap"));
    connect(map, &QAbstractButton::clicked, this, [this] {
        const Array cell = row_.get_array(QStringLiteral("cell"));
        close_sheet();
        Q_EMIT map_asked(cell);
    });
    al->addWidget(map);
    al->addStretch(1);
    _pool_tick();
    _word_tick();
}

void ShipInspect::_pool_tick()
{
    if (gone_) return;
    for (const Pool& p : pools_) {
        if (!p.value || !p.meter) continue;
        const Var row(row_);
        const double now = p.kind == QLatin1String("shield") ? Kit::shield_now(row)
                           : p.kind == QLatin1String("hull") ? Kit::hull_now(row)
                                                             : Kit::battery_now(row);
        const double max = row_.get_float(p.kind + QStringLiteral("_max"));
        const QString text = QStringLiteral("%1 / %2").arg(num(now), num(max));
        if (text == p.value->text()) continue;
        p.value->setText(text);
        p.meter->set_value(now, max);
    }
}

void ShipInspect::_word_tick()
{
    if (gone_ || id_.isEmpty() || isHidden() || row_.empty()) return;
    const InspectWords::Scene sc = scene ? scene() : InspectWords::Scene();
    const InspectWords words = InspectWords::of(row_, own_, &sc);
    const QString sector = words.away.isEmpty() ? words.where : words.where + QStringLiteral(" · ") + words.away;
    if (sector_ && sector_->text() != sector) sector_->setText(sector);
    QStringList states;
    for (const auto& s : words.states) states << s.first;
    if (states_) states_->setText(states.join(QStringLiteral(" · ")));
}
