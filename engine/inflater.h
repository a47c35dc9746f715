#pragma once
// One persistent zlib stream (RFC 1950) fed any number of blocks: large input inflated by
// ISA-L, small input by zlib.

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace engine {

class Inflater {
public:
    // out_step: output produced per inflate step; max_output: most bytes one feed may yield
    // (a batch that inflates past it counts as broken).
    explicit Inflater(qsizetype out_step = 1 << 20, qsizetype max_output = 64 << 20);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates the block and appends everything it yields to out. False when the data is not
    // a valid zlib stream (or yields too much): the stream is then broken, out is left as it
    // was, and every later feed fails too.
    bool feed(QByteArrayView in, QByteArray& out);

    // Inflates from the front of in, writing at most limit bytes straight onto the end of out.
    // Answers how many bytes of in it took (all of them once the stream has ended), or -1 when
    // the data is not a valid zlib stream (out is then left as it was, the stream is broken;
    // a fault met after good output lets that output out first and breaks the next call).
    // Output that did not fit under the limit comes with the next call, even with no new input
    // (see has_output).
    qsizetype inflate_into(QByteArrayView in, QByteArray& out, qsizetype limit);
    // True when the last inflate_into stopped at its limit, so more output may be held inside
    // (or when it let good output out before a fault, which the next call reports).
    bool has_output() const { return has_output_; }

    bool broken() const { return broken_; }
    // True once the stream's end was reached.
    bool finished() const { return finished_; }

private:
    struct Stream;
    std::unique_ptr<Stream> z_;
    qsizetype out_step_;
    qsizetype max_output_;
    bool broken_ = false;
    bool break_next_ = false;  // a fault found after good output: the next call breaks
    bool finished_ = false;
    bool has_output_ = false;
};

}  // namespace engine
