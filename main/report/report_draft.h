#pragma once
// The report box's draft file (report_draft.txt in the user data folder): the text area's whole
// content exactly as typed, present only while it holds something other than white space. A
// change is written at most once a frame; a file that cannot be written is skipped silently.

#include <QString>

class ReportDraft {
public:
    // Drafts longer than this are not read back.
    static constexpr qint64 READ_MAX = 1024 * 1024;

    explicit ReportDraft(QString path = default_path()) : path_(std::move(path)) {}
    ~ReportDraft() { flush(); }
    static QString default_path();
    const QString& path() const { return path_; }

    // The kept draft; empty when there is none.
    QString load() const;
    // Notes the text; flush() writes it.
    void note(const QString& text);
    bool pending() const { return pending_; }
    // Writes a noted change (or removes the file for a blank text).
    void flush();
    // Removes the file at once.
    void drop();

private:
    QString path_;
    QString text_;
    bool pending_ = false;
};
