#pragma once
// What the root node does with each signal of the panels built from their own classes: a
// plain send, a cued send (arming a confirmation cue), opening a screen, or a call to one of
// its own handlers. One table row per (panel, signal); a panel that is not built yet is reached
// through the same table once it emits.

#include "engine/var.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class PanelWiring {
public:
    enum class Kind { Plain, Cued, Open, Call };

    // Where the actions go: the root node, or a recording stand-in in tests.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual bool send(const engine::Dict& op) = 0;
        virtual bool send_cued(const engine::Dict& op, const QString& cue, const QString& by) = 0;
        virtual void open(const QString& screen, const engine::Dict& params) = 0;
        // Whether the handler is known (and ran).
        virtual bool call(const QString& handler, const engine::Dict& args) = 0;
        // Whether the new sound mix is on (one merchant cue depends on it).
        virtual bool new_mix() const { return true; }
    };

    struct Row {
        QString panel;
        QString signal;
        Kind kind = Kind::Plain;
        // The op a row builds itself, with the wire fields taken from the signal's arguments;
        // empty when the signal hands over a ready request in its `op` argument.
        QString op;
        QStringList fields;
        // The cue of a cued send; cue_of, when set, decides it from the request.
        QString cue;
        std::function<QString(const engine::Dict& op, bool new_mix)> cue_of;
        QString by = QStringLiteral("goods");
        // The screen a row opens, with its parameters (values "$arg" are taken from the arguments).
        QString screen;
        engine::Dict params;
        // A handler called before (Call rows) or after the send.
        QString handler;
        QStringList before;
        QStringList after;
        // Only rows whose predicate holds for the request apply (order_asked split by op).
        std::function<bool(const engine::Dict& op)> when;
    };

    static const QList<Row>& rows();
    // The row that applies to (panel, signal) for these arguments; null when none.
    static const Row* find(const QString& panel, const QString& signal, const engine::Dict& args);
    // Runs the action; false when no row applies. done, when given, tells whether every send of
    // the row went out and every handler it names was known to the sink.
    static bool route(const QString& panel, const QString& signal, const engine::Dict& args, Sink& sink,
                      bool* done = nullptr);
    // The wire field name's argument: item from item_id, ship from ship_id, wreck from wreck_id.
    static QString arg_of(const QString& field);
    // The request a row sends for these arguments.
    static engine::Dict request(const Row& row, const engine::Dict& args);
};
