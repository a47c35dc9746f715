#include "engine/inflater.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Compressed input from which ISA-L's inflater takes over: several times zlib's speed on a
// large batch, but every call of it keeps its 32 KiB window aside, which a small line pays
// again and again.
constexpr qsizetype FAST_INPUT = qsizetype(32) << 10;
constexpr qsizetype WINDOW = qsizetype(32) << 10;

}  // namespace

// The zlib header is read here and the deflate data inflated raw: no checksum of the output is
// kept, as it would be checked only at the stream's end, which a stream that lasts the whole
// connection never reaches. Two inflaters share the stream: zlib for small input, ISA-L for
// large; they hand over only between two deflate blocks with nothing held, the window going
// with the stream.
struct Inflater::Stream {
    z_stream z;
    bool ready = false;
    inflate_state isal;
    bool fast = false;      // ISA-L inflates now
    bool between = true;    // the one inflating stands between two blocks, nothing held
    QByteArray window;      // the last output (up to the window) while ISA-L inflates
    unsigned char header[2] = {0, 0};
    int header_got = 0;

    Stream()
    {
        std::memset(&z, 0, sizeof z);
        ready = inflateInit2(&z, -MAX_WBITS) == Z_OK;  // raw deflate, 32 KiB window
        isal_inflate_init(&isal);
        isal.crc_flag = ISAL_DEFLATE;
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

    // Hands the stream to the other inflater, with the window of output so far.
    bool hand_over()
    {
        if (!fast) {
            unsigned char dict[WINDOW];
            uInt n = sizeof dict;
            if (inflateGetDictionary(&z, dict, &n) != Z_OK)
                return false;
            isal_inflate_reset(&isal);
            isal.crc_flag = ISAL_DEFLATE;
            if (n > 0 && isal_inflate_set_dict(&isal, dict, n) != COMP_OK)
                return false;
            window = QByteArray(reinterpret_cast<const char*>(dict), qsizetype(n));
        } else {
            if (inflateReset(&z) != Z_OK)
                return false;
            if (!window.isEmpty() &&
                inflateSetDictionary(&z, reinterpret_cast<const Bytef*>(window.constData()), uInt(window.size())) != Z_OK)
                return false;
            window.clear();
        }
        fast = !fast;
        return true;
    }

    // Keeps the last window of output while ISA-L inflates, for a hand-over back.
    void keep_window(const char* made, qsizetype n)
    {
        if (n >= WINDOW) {
            window = QByteArray(made + n - WINDOW, WINDOW);
            return;
        }
        window.append(made, n);
        if (window.size() > WINDOW)
            window.remove(0, window.size() - WINDOW);
    }

    // One step of the inflater in use. Answers 1 at the stream's end, 0 when fine, -1 on a fault.
    int step(const unsigned char* next, qsizetype avail, char* to, qsizetype room, qsizetype* taken, qsizetype* made)
    {
        const uInt in_now = uInt(std::min<qsizetype>(avail, UINT_MAX));
        if (fast) {
            isal.next_in = const_cast<uint8_t*>(next);
            isal.avail_in = in_now;
            isal.next_out = reinterpret_cast<uint8_t*>(to);
            isal.avail_out = uint32_t(room);
            const int ret = isal_inflate(&isal);
            *taken = qsizetype(in_now - isal.avail_in);
            *made = room - qsizetype(isal.avail_out);
            if (ret < 0 || ret == ISAL_NEED_DICT)
                return -1;
            return isal.block_state == ISAL_BLOCK_FINISH ? 1 : 0;
        }
        z.next_in = const_cast<Bytef*>(next);
        z.avail_in = in_now;
        z.next_out = reinterpret_cast<Bytef*>(to);
        z.avail_out = uInt(room);
        const int ret = inflate(&z, Z_NO_FLUSH);
        *taken = qsizetype(in_now - z.avail_in);
        *made = room - qsizetype(z.avail_out);
        if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR)
            return -1;  // corrupt data, a dictionary we do not have, or out of memory
        return ret == Z_STREAM_END ? 1 : 0;
    }

    // Whether the inflater in use stands between two blocks, byte-aligned, holding nothing.
    bool at_block_edge() const
    {
        if (fast)
            return isal.block_state == ISAL_BLOCK_NEW_HDR && isal.read_in_length == 0 &&
                   isal.tmp_out_valid == isal.tmp_out_processed;
        return (z.data_type & (128 | 64 | 63)) == 128;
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
    broken_ = broken_ || break_next_;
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
    if (z_->between && (in.size() >= FAST_INPUT) != z_->fast && !z_->hand_over()) {
        broken_ = true;
        return -1;
    }
    const qsizetype base = out.size();
    const auto* next = reinterpret_cast<const unsigned char*>(in.data());
    qsizetype left = in.size();
    qsizetype made_all = 0;
    bool spare = false;  // the last step had room to spare

    while (made_all < limit) {
        const qsizetype room = std::min(out_step_, limit - made_all);
        const qsizetype start = out.size();
        if (out.capacity() < start + room)
            out.reserve(std::max(start + room, out.capacity() + out.capacity() / 2));
        out.resize(start + room);

        qsizetype taken = 0, made = 0;
        const int ret = z_->step(next, left, out.data() + start, room, &taken, &made);
        out.resize(start + made);
        next += taken;
        left -= taken;
        made_all += made;
        spare = made < room;

        if (ret < 0) {
            // ISA-L reads ahead of what it writes: what this call made before the fault is
            // good and comes out; the next call reports the break.
            if (z_->fast && made_all > 0) {
                break_next_ = true;
                has_output_ = true;  // so that the caller calls again, and meets the break
                return whole - left;
            }
            broken_ = true;
            out.resize(base);
            return -1;
        }
        if (ret > 0) {
            finished_ = true;  // what follows (the checksum) is not read
            return whole;
        }
        if (taken == 0 && made == 0)
            break;  // needs more input (zlib's Z_BUF_ERROR without progress is no error)
        if (left == 0 && spare)
            break;  // every byte taken and room to spare: nothing more is pending
    }
    has_output_ = made_all >= limit;
    if (z_->fast)
        z_->keep_window(out.constData() + base, made_all);
    z_->between = left == 0 && spare && z_->at_block_edge();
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
        if (taken < 0 || break_next_) {
            broken_ = true;
            out.resize(base);
            return false;
        }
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
