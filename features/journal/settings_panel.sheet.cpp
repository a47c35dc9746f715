// The panel as a phone sheet of the login page: the tab bar and the key bindings tab's Reset all
// move into the head row, and back under it once the panel is no longer that sheet.

#include "journal/settings_panel.h"

#include "kit/kit.h"
#include "kit/tip_button.h"
#include "kit/tip_label.h"
#include "kit/tip_tabs.h"
#include "map/bindings_tab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

void SettingsPanel::set_login_sheet(QWidget* host)
{
    login_host_ = host;
    fit_login_sheet();
}

void SettingsPanel::fit_login_sheet()
{
    if (!keys_ || !tabs_) return;
    TipButton* reset = keys_->_reset_all_button;
    const bool on = new_look_ && Kit::phone() && login_host_ && parentWidget() == login_host_;
    if (on != login_sheet_on_ && reset) {
        login_sheet_on_ = on;
        QWidget* foot = keys_->findChild<QWidget*>(QStringLiteral("KeysFoot"));
        if (QLayout* from = reset->parentWidget() ? reset->parentWidget()->layout() : nullptr) from->removeWidget(reset);
        if (on) {
            root_->removeWidget(tabs_);
            // Right after the title, which gives the tabs its spare width.
            head_->setStretchFactor(title_, 0);
            head_->insertWidget(head_->indexOf(title_) + 1, tabs_, 1, Qt::AlignLeft | Qt::AlignVCenter);
            head_->insertWidget(head_->indexOf(close_), reset);
            if (foot) foot->hide();
        } else {
            head_->removeWidget(tabs_);
            head_->setStretchFactor(title_, 1);
            QWidget* head = close_->parentWidget();
            root_->insertWidget(root_->indexOf(head) + 1, tabs_);
            if (foot && foot->layout()) {
                foot->layout()->addWidget(reset);
                foot->show();
            }
            reset->show();
            keys_->_fit_phone();
            keys_->_fit_desk();
        }
        keys_->_chain_focus(reset);
    }
    if (!login_sheet_on_) return;
    const bool keys = tab() == u"keys";
    if (reset && reset->isVisibleTo(this) != keys) reset->setVisible(keys);
    QFont f = tabs_->font();
    if (f.pixelSize() < Kit::PHONE_BODY_PX) {
        f.setPixelSize(Kit::PHONE_BODY_PX);
        tabs_->setFont(f);
    }
}
