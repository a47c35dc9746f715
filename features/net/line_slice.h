#pragma once
// The lines of one read: views into the bytes the transport assembled, without line feeds,
// in order. The slice holds a share of those bytes, so its views stay valid while it lives,
// also when the transport is dialled again meanwhile; the next read replaces it.

#include <QByteArray>
#include <QByteArrayView>

#include <utility>
#include <vector>

class Transport;

class LineSlice {
public:
    qsizetype size() const { return qsizetype(spans_.size()); }
    bool isEmpty() const { return spans_.empty(); }
    QByteArrayView at(qsizetype i) const {
        const auto& [from, length] = spans_[size_t(i)];
        return QByteArrayView(bytes_.constData() + from, length);
    }
    // Whether at least padding bytes of the slice follow line i (a parser that reads past the
    // end of its input can then read it in place).
    bool followed_by(qsizetype i, qsizetype padding) const {
        const auto& [from, length] = spans_[size_t(i)];
        return from + length + padding <= bytes_.size();
    }
    // Bytes of the lines, line feeds and skipped empty lines included.
    qsizetype bytes() const { return used_; }

    class const_iterator {
    public:
        const_iterator(const LineSlice* s, qsizetype i) : s_(s), i_(i) {}
        QByteArrayView operator*() const { return s_->at(i_); }
        const_iterator& operator++() { ++i_; return *this; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        const LineSlice* s_;
        qsizetype i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    friend class Transport;
    void clear() {
        bytes_ = QByteArray();
        spans_.clear();
        used_ = 0;
    }

    QByteArray bytes_;
    std::vector<std::pair<qsizetype, qsizetype>> spans_;  // offset and length of each line
    qsizetype used_ = 0;
};
