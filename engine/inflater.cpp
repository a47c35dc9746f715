#include "engine/inflater.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace engine {

struct Inflater::Stream {
    z_stream z;
    bool ready = false;

    Stream()
    {
        std::memset(&z, 0, sizeof z);
        ready = inflateInit2(&z, MAX_WBITS) == Z_OK;  // zlib header, 32 KiB window
    }
    ~Stream()
    {
        if (ready)
            inflateEnd(&z);
    }
};

Inflater::Inflater(qsizetype out_step, qsizetype max_output)
    : z_(std::make_unique<Stream>()),
      out_step_(std::clamp<qsizetype>(out_step, 1, UINT_MAX)),
      max_output_(std::clamp<qsizetype>(max_output, 0, (std::numeric_limits<qsizetype>::max)() / 2))
{
    broken_ = !z_->ready;
}

Inflater::~Inflater() = default;

bool Inflater::feed(QByteArrayView in, QByteArray& out)
{
    if (broken_)
        return false;
    if (finished_)
        return true;  // bytes after the stream's end are ignored

    z_stream& z = z_->z;
    QByteArray produced;
    const auto* next = reinterpret_cast<const Bytef*>(in.data());
    qsizetype left = in.size();

    for (;;) {
        const uInt in_now = uInt(std::min<qsizetype>(left, UINT_MAX));
        // One more byte than the bound allows, so going past it shows.
        const qsizetype room = std::min(out_step_, max_output_ + 1 - produced.size());
        const qsizetype start = produced.size();
        produced.resize(start + room);

        z.next_in = const_cast<Bytef*>(next);
        z.avail_in = in_now;
        z.next_out = reinterpret_cast<Bytef*>(produced.data() + start);
        z.avail_out = uInt(room);
        const int ret = inflate(&z, Z_NO_FLUSH);

        const qsizetype taken = qsizetype(in_now - z.avail_in);
        const qsizetype made = room - qsizetype(z.avail_out);
        produced.resize(start + made);
        next += taken;
        left -= taken;

        if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
            broken_ = true;  // corrupt data, a dictionary we do not have, or out of memory
            return false;
        }
        if (produced.size() > max_output_) {
            broken_ = true;
            return false;
        }
        if (ret == Z_STREAM_END) {
            finished_ = true;
            break;
        }
        if (taken == 0 && made == 0)
            break;  // needs more input (Z_BUF_ERROR without progress is not an error)
        if (left == 0 && z.avail_out > 0)
            break;  // every byte taken and zlib had room to spare: nothing more is pending
    }
    out.append(produced);
    return true;
}

}  // namespace engine
