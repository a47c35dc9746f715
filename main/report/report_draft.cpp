/*
 * Keeps one text on disk: note() only holds it in memory and marks it pending, and flush(), which
 * the destructor also calls, writes it out or deletes the file.
 */
#include "main/report/report_draft.h"

#include "engine/paths.h"

#include <QFile>
#include <QSaveFile>

QString ReportDraft::default_path() { return engine::user_path(QStringLiteral("report_draft.txt")); }

QString ReportDraft::load() const
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly) || f.size() > READ_MAX) return QString();
    return QString::fromUtf8(f.read(READ_MAX));
}

void ReportDraft::note(const QString& text)
{
    text_ = text;
    pending_ = true;
}

void ReportDraft::flush()
{
    if (!pending_) return;
    pending_ = false;
    if (text_.trimmed().isEmpty()) {
        QFile::remove(path_);
        return;
    }
    // QSaveFile replaces the old draft only at commit(), so a failed write leaves it whole.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(text_.toUtf8());
    f.commit();
}

void ReportDraft::drop()
{
    pending_ = false;
    text_.clear();
    QFile::remove(path_);
}
