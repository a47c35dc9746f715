#pragma once
// The root node's report box: builds the box with the HUD (registered on its slots), opens and
// closes it from the Report buttons, keeps its draft, places it as a card or a sheet and above
// the soft keyboard, sends the report through the root node's send, attaches one image and
// uploads it once the server names the report, and thanks the player when the number comes.
// It fills the root node's report seam (ReportHooks).

#include "kit/kit.h"
#include "main/core/root_hooks.h"
#include "main/report/report_draft.h"
#include "main/report/report_queue.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class Hud;
class ReportBox;
class ReportShot;
class RootCore;

class RootReport : public QObject, public ReportHooks {
    Q_OBJECT
public:
    RootReport(RootCore& root, Hud& hud, std::unique_ptr<ReportDraft> draft = nullptr);
    ~RootReport() override;

    // ---- the root node's report seam ----
    void tick(double delta) override;
    void server_line(const QString& line) override;
    void reply(const engine::Dict& msg) override;
    void shot_reply(const engine::Dict& msg) override;

    void _toggle_report();
    void _send_report();
    void _send_confused(const QString& text, const QString& source);
    void _sync_report_box();
    void _keep_report_above();
    void _tick_report_shot(double delta);
    // Places the box for the HUD rectangles (the pin's rule).
    QRectF _place(const Kit::Rects& r);
    // A picked file: prepared off the main thread, then attached.
    void _picked(const QByteArray& data, const QString& name);
    void _attach(const QString& name, const QByteArray& jpg, const QImage& picture);
    void _remove_image();
    // The `panel` of the screen showing last in the registry's order.
    QString _open_panel() const;

    ReportBox* box() const;
    ReportShot* shot() const;
    ReportQueue& queue() { return queue_; }
    ReportDraft& draft() { return *draft_; }
    const QByteArray& attached() const { return jpg_; }
    bool sent() const { return sent_; }
    // The last onboarding hint shown in this run and its age in seconds; none when unset.
    std::function<std::pair<QString, qint64>()> last_hint;
    // Milliseconds since start (tests set it).
    std::function<qint64()> now_ms;
    // Preparations finished (tests wait for them).
    int prepared = 0;

private:
    void _build(QWidget* layer);
    void _apply_style(bool sheet);

    RootCore& root_;
    Hud& hud_;
    std::unique_ptr<ReportDraft> draft_;
    QPointer<ReportBox> box_;
    QPointer<ReportShot> shot_;
    ReportQueue queue_;
    QByteArray jpg_;
    bool sent_ = false;
    qint64 sent_ms_ = 0;
    double rest_y_ = 0.0;
    double lift_ = 0.0;
    int generation_ = 0;
    QString front_at_show_;
};

// Makes the HUD of a root node and its report box (main(), the screens tests).
void bind_root_report(RootCore& root, Hud& hud);
