#pragma once
// One persistent zlib stream (RFC 1950) fed any number of blocks.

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
    bool broken() const { return broken_; }
    // True once the stream's end was reached.
    bool finished() const { return finished_; }

private:
    struct Stream;
    std::unique_ptr<Stream> z_;
    qsizetype out_step_;
    qsizetype max_output_;
    bool broken_ = false;
    bool finished_ = false;
};

}  // namespace engine
