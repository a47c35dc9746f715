#pragma once
// The stand-in of a hosted charter tab whose class is not in the registry: a card with the
// tab's name and what the tab is for. It sends nothing and ticks nothing.

#include "charter/charter_hosted_tab.h"

class CharterNullTab : public CharterHostedTab {
    Q_OBJECT
public:
    explicit CharterNullTab(const QString& key, QWidget* parent = nullptr);
    QString key() const { return key_; }
    void build(const Build& b) override;

private:
    QString key_;
    bool built_ = false;
};
