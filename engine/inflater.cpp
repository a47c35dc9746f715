#include "engine/inflater.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace engine {

// The zlib header is read here and the deflate data inflated raw: zlib would otherwise keep
// a checksum of every output byte that is checked only at the stream's end, which a stream
// that lasts the whole connection never reaches.
struct Inflater::Stream {
    z_stream z;
    bool ready = false;
    unsigned char header[2] = {0, 0};
    int header_got = 0;

    Stream()
    {
        std::memset(&z, 0, sizeof z);
        ready = inflateInit2(&z, -MAX_WBITS) == Z_OK;  // raw deflate, 32 KiB window
    }
    ~Stream()
    {
        if (ready)
            inflateEnd(&z);
    }
    // Takes header bytes from the front of in; false when the header is not one of a zlib
    // stream that this inflater can read (deflate, a window of at most 32 KiB, no dictionary).
    bool read_header(QByteArrayView& in)
    {
        while (header_got < 2 && !in.isEmpty()) {
            header[header_got++] = static_cast<unsigned char>(in.front());
            in = in.sliced(1);
        }
        if (header_got < 2)
            return true;
        const unsigned cmf = header[0], flg = header[1];
        return (cmf & 0x0f) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0 && !(flg & 0x20);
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

qsizetype Inflater::inflate_into(QByteArrayView in, QByteArray& out, qsizetype limit)
{
    has_output_ = false;
    if (broken_)
        return -1;
    if (finished_)
        return in.size();  // bytes after the stream's end are ignored

    const qsizetype whole = in.size();
    if (z_->header_got < 2) {
        if (!z_->read_header(in)) {
            broken_ = true;
            return -1;
        }
        if (z_->header_got < 2)
            return whole;
    }
    z_stream& z = z_->z;
    const qsizetype base = out.size();
    const auto* next = reinterpret_cast<const Bytef*>(in.data());
    qsizetype left = in.size();
    qsizetype made_all = 0;

    while (made_all < limit) {
        const uInt in_now = uInt(std::min<qsizetype>(left, UINT_MAX));
        const qsizetype room = std::min(out_step_, limit - made_all);
        const qsizetype start = out.size();
        if (out.capacity() < start + room)
            out.reserve(std::max(start + room, out.capacity() + out.capacity() / 2));
        out.resize(start + room);

        z.next_in = const_cast<Bytef*>(next);
        z.avail_in = in_now;
        z.next_out = reinterpret_cast<Bytef*>(out.data() + start);
        z.avail_out = uInt(room);
        const int ret = inflate(&z, Z_NO_FLUSH);

        const qsizetype taken = qsizetype(in_now - z.avail_in);
        const qsizetype made = room - qsizetype(z.avail_out);
        out.resize(start + made);
        next += taken;
        left -= taken;
        made_all += made;

        if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
            broken_ = true;  // corrupt data, a dictionary we do not have, or out of memory
            out.resize(base);
            return -1;
        }
        if (ret == Z_STREAM_END) {
            finished_ = true;  // what follows (the checksum) is not read
            return whole;
        }
        if (taken == 0 && made == 0)
            break;  // needs more input (Z_BUF_ERROR without progress is not an error)
        if (left == 0 && z.avail_out > 0)
            break;  // every byte taken and zlib had room to spare: nothing more is pending
    }
    has_output_ = made_all >= limit;
    return whole - left;
}

bool Inflater::feed(QByteArrayView in, QByteArray& out)
{
    const qsizetype base = out.size();
    qsizetype at = 0;
    do {
        // One more byte than the bound allows, so going past it shows.
        const qsizetype room = max_output_ + 1 - (out.size() - base);
        const qsizetype taken = inflate_into(in.sliced(at), out, room);
        if (taken < 0)
            return false;
        at += taken;
        if (out.size() - base > max_output_) {
            broken_ = true;
            out.resize(base);
            return false;
        }
        if (taken == 0 && !has_output_)
            break;
    } while (at < in.size() || has_output_);
    return true;
}

}  // namespace engine
