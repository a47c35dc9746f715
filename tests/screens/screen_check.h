#pragma once
// The checks every screen's picture passes: the widgets the screen must show are visible and
// inside the view, the picture has colour (no one colour over 90 % of it, at least 32 colours,
// unless the view is marked a plain page), no label's text is elided or cut, and a review
// card's rows are evenly spaced.
// A screen adds itself to the screens test by building its view and calling check_screen().

#include <QImage>
#include <functional>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

// The dynamic property that marks a label the screen means to elide (a long name in a fixed
// column); check_screen() skips such labels and everything inside them.
inline constexpr const char* MAY_ELIDE = "may_elide";

// The dynamic property that marks a view whose picture is plain by design (one fill with a
// little on it); check_screen() does not count its colours.
inline constexpr const char* PLAIN_PAGE = "plain_page";

// The view as it shows now, children included, over the given backdrop.
QImage screen_picture(QWidget* view, const QColor& backdrop);

// One sentence per fault found; empty when the screen passes. named lists object names under
// view: each must name at least one widget that shows, and that one lies inside the view.
// picture is the view's picture (screen_picture(), or a grab of its window).
QStringList check_screen(QWidget* view, const QStringList& named, const QImage& picture);

// The parts of check_screen(), for screens that want only some.
QStringList check_named(QWidget* view, const QStringList& named);
// The picture has colour: its most common colour covers at most 90 % of it and it holds at
// least 32 colours.
QStringList check_not_flat(const QImage& picture);
// Labels, and the texts controls paint themselves (PaintedText): each fits its room, whole and
// uncut.
QStringList check_labels(QWidget* view);
// Each shown sheet head's title (a title the phone head fits) shows its whole text.
QStringList check_head_titles(QWidget* view);
// Each shown review card's rows: every row as tall as its text at its width, each under the
// one above at the rows' spacing.
QStringList check_review_rows(QWidget* view);
// One sentence per pair of the named parts (each the first that shows) that overlap on the
// view, unless one stands inside the other.
QStringList check_apart(QWidget* view, const QStringList& named);
// Why one label's text does not fit (elided, wider or taller than its room, or cut by a
// parent); empty when it fits or does not show.
QString label_fault(QWidget* view, QLabel* label);
// check_apart, and for each named row, each two of its shown children that overlap.
QStringList check_apart(QWidget* view, const QStringList& named, const QStringList& rows);

// Each shown widget named top stands over the visible parts it meets (object names under view):
// at no point where they meet does the part take the pointer. One sentence per covering part.
QStringList check_on_top(QWidget* view, const QString& top, const QStringList& parts);

// An opaque card hides what lies beneath it: drawn alone over a backdrop it never uses, none of
// the backdrop shows inside it (inset px in from its edges, past its cut corners).
QStringList check_solid(QWidget* card, int inset);
// The same for a card that must be opaque, not only solid: drawn alone over black and over
// white, it looks the same inside (inset px in from its edges); a see-through fill fails.
QStringList check_opaque(QWidget* card, int inset);

// Visible parts that overlap. parts are object names under view (every visible widget of each
// name counts, a part inside another is no overlap); allowed lists the pairs laid one over
// the other on purpose, either way round. One sentence per overlapping pair.
QStringList check_overlaps(QWidget* view, const QStringList& parts, const QList<QPair<QString, QString>>& allowed);
// The same, where laid_over(a, b) also tells two widgets laid one over the other on purpose.
QStringList check_overlaps(QWidget* view, const QStringList& parts, const QList<QPair<QString, QString>>& allowed,
                           const std::function<bool(const QWidget*, const QWidget*)>& laid_over);
