#pragma once
// The Standings tab: the pilot's own list and the charter's, each row with Clear, and a form
// that sets a standing. Cards on a narrow sheet, two panels side by side on a wide one. Sends
// standing_set at once; every rebuild resets the form.

#include "charter/charter_hosted_tab.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QVBoxLayout;

class CharterStandingsTab : public CharterHostedTab {
    Q_OBJECT
public:
    explicit CharterStandingsTab(QWidget* parent = nullptr);

    // The request that clears a row of the list `scope`.
    static engine::Dict clear_op(const QString& scope, const engine::Dict& row);

    void build(const Build& b) override;

private:
    void _build_cards(const Build& b, const engine::Dict& view);
    void _build_wide(const Build& b, const engine::Dict& view);
    QWidget* _clear_button(const QString& scope, const engine::Dict& row, bool locked);
    void _make_form(bool charter_ok, bool wide);
    void _set();

    QPointer<QComboBox> kind_, value_, scope_;
    QPointer<QLineEdit> name_;
};
