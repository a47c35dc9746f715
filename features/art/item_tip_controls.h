#pragma once
// The item tip's controls: a button that keeps quiet under a workspace peek, the stash cell and
// the item tag that show item cards, and a label whose long tooltips show as text cards.

#include "engine/var.h"
#include "art/item_tip.h"
#include "kit/palette.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"

#include <QColor>

// No tooltip of any kind while a workspace peek shows for it.
class ItemTip::PeekButton : public TipButton {
public:
    explicit PeekButton(QWidget* parent = nullptr) : TipButton(parent) {}
    bool peeked() const;
    // The tooltip text as asked at the pointer: empty while peeked.
    QString tip_text() const;

protected:
    void show_tooltip(QHelpEvent* event) override;
};

// What an item control's card shows.
struct ItemTipFields {
    engine::Var item;     // dictionary
    engine::Var against;  // a dictionary or null
    QString note;
    QColor note_tone = Pal::INK_300;
};

class ItemTip::Cell : public ItemTip::PeekButton {
public:
    explicit Cell(QWidget* parent = nullptr) : PeekButton(parent) {}
    ItemTipFields fields;
    // The custom tooltip: nothing while peeked, else the item's card.
    QWidget* custom_tooltip() const;

protected:
    void show_tooltip(QHelpEvent* event) override;
};

class ItemTip::Tag : public TipLabel {
public:
    explicit Tag(const QString& text = QString(), QWidget* parent = nullptr) : TipLabel(text, parent) {}
    ItemTipFields fields;
    // The custom tooltip: always the item's card.
    QWidget* custom_tooltip() const;

protected:
    bool event(QEvent* event) override;
};

class ItemTip::TextTag : public TipLabel {
public:
    explicit TextTag(const QString& text = QString(), QWidget* parent = nullptr) : TipLabel(text, parent) {}
    // The custom tooltip: a text card for a long or multi-line tooltip text, else nothing.
    QWidget* custom_tooltip() const { return ItemTip::custom_tip(toolTip()); }
};
