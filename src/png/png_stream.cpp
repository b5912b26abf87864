#include "png/png_stream.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "dos/process.h"
#include "png/row_deflate.h"

namespace qv {

namespace {

std::atomic<int> pngThreads{0};  // 0: every core

constexpr size_t kBandBytes = 256 * 1024;  // large enough that a band loses little ratio

void putBigEndian(uint8_t* out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

struct Band {
    std::vector<uint8_t> deflated;
    uint32_t adler = 1;
    size_t length = 0;
};

// The threads that compress bands: started when first needed and kept for the life of the
// process, with the buffers each keeps, as a batch export writes thousands of pictures. They
// are never stopped (the process's end ends them). A process forked from this one has none
// of them: it compresses on its own thread.
class BandThreads {
  public:
    static BandThreads* forThisProcess() {
        static BandThreads* threads = new BandThreads;
        static const pid_t owner = ::getpid();
        return owner == ::getpid() ? threads : nullptr;
    }

    std::future<Band> submit(std::packaged_task<Band()> task, size_t threadCount) {
        std::future<Band> result = task.get_future();
        {
            std::lock_guard<std::mutex> hold(lock_);
            queue_.push_back(std::move(task));
            for (; started_ < threadCount; ++started_) std::thread([this] { serve(); }).detach();
        }
        wake_.notify_one();
        return result;
    }

  private:
    [[noreturn]] void serve() {
        for (;;) {
            std::packaged_task<Band()> task;
            {
                std::unique_lock<std::mutex> hold(lock_);
                wake_.wait(hold, [this] { return !queue_.empty(); });
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            task();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<Band()>> queue_;  // bands no thread has taken yet
    size_t started_ = 0;
};

}  // namespace

// Bands in the order they were submitted.
struct PngStream::Pending {
    std::deque<std::future<Band>> bands;
};

PngStream::PngStream() : pending_(std::make_unique<Pending>()) {}
PngStream::~PngStream() = default;

void setPngThreads(int threads) {
    pngThreads = threads < 1 ? 1 : threads;
}

bool PngStream::writeChunk(const char type[4], const uint8_t* data, size_t size) {
    uint8_t head[8];
    putBigEndian(head, static_cast<uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size) crc = crc32(crc, data, static_cast<uInt>(size));
    uint8_t tail[4];
    putBigEndian(tail, static_cast<uint32_t>(crc));
    if (std::fwrite(head, 1, 8, file_) != 8 ||
        (size && std::fwrite(data, 1, size, file_) != size) || std::fwrite(tail, 1, 4, file_) != 4)
        failed_ = true;
    return !failed_;
}

bool PngStream::begin(std::FILE* file, uint32_t width, uint32_t height, int bitDepth,
                      const uint32_t* palette, int paletteSize) {
    file_ = file;
    const bool indexed = paletteSize > 0;
    rowBytes_ = indexed ? (size_t{width} * bitDepth + 7) / 8 : size_t{width} * 3;
    rowsLeft_ = height;
    // At least one row: a very wide picture (a text canvas 65,535 cells wide) has rows of
    // megabytes, and twice as many bands as threads are held at once.
    bandRows_ = std::max<size_t>(1, kBandBytes / (rowBytes_ + 1));
    const int wanted = pngThreads.load();
    threads_ = static_cast<size_t>(wanted > 0 ? wanted : availableCores());
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::fwrite(kSignature, 1, 8, file_) != 8) return !(failed_ = true);
    uint8_t header[13];
    putBigEndian(header, width);
    putBigEndian(header + 4, height);
    header[8] = static_cast<uint8_t>(bitDepth);
    header[9] = indexed ? 3 : 2;               // palette or RGB
    header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, no interlace
    if (!writeChunk("IHDR", header, sizeof header)) return false;
    if (indexed) {
        std::vector<uint8_t> colors;
        for (int i = 0; i < paletteSize; ++i)
            for (int shift : {16, 8, 0})
                colors.push_back(static_cast<uint8_t>(palette[i] >> shift));
        if (!writeChunk("PLTE", colors.data(), colors.size())) return false;
    }
    return true;
}

bool PngStream::addRow(const uint8_t* bytes) {
    if (failed_ || rowsLeft_ == 0) return false;
    band_.push_back(0);  // filter type None: text and palette pictures gain nothing from others
    band_.insert(band_.end(), bytes, bytes + rowBytes_);
    --rowsLeft_;
    if (rowsLeft_ == 0) return submitBand(true);
    if (band_.size() >= bandRows_ * (rowBytes_ + 1)) return submitBand(false);
    return true;
}

bool PngStream::submitBand(bool last) {
    // Twice as many bands in hand as threads, so that a thread finds the next band queued.
    if (pending_->bands.size() >= 2 * threads_ && !writeOldestBand()) return false;
    // A picture of one band has nothing to overlap with: it is compressed here.
    const bool alone = last && pending_->bands.empty();
    auto rows = std::make_shared<std::vector<uint8_t>>(std::move(band_));
    band_.clear();
    const size_t rowStride = rowBytes_ + 1;  // with the filter byte
    auto work = [rows, last, rowStride] {
        Band band;
        band.deflated = deflateRows(rows->data(), rows->size(), rowStride, last);
        band.adler =
            static_cast<uint32_t>(adler32(1, rows->data(), static_cast<uInt>(rows->size())));
        band.length = rows->size();
        return band;
    };
    BandThreads* threads = threads_ > 1 && !alone ? BandThreads::forThisProcess() : nullptr;
    if (threads)
        pending_->bands.push_back(threads->submit(std::packaged_task<Band()>(work), threads_));
    else
        pending_->bands.push_back(std::async(std::launch::deferred, work));
    return true;
}

bool PngStream::writeOldestBand() {
    Band band = pending_->bands.front().get();
    pending_->bands.pop_front();
    if (band.deflated.empty()) return !(failed_ = true);
    if (!headerWritten_) {
        // The zlib stream's header: deflate with a 32 KB window, a fast level.
        static const uint8_t kZlibHeader[2] = {0x78, 0x5E};
        if (!writeChunk("IDAT", kZlibHeader, 2)) return false;
        headerWritten_ = true;
    }
    adler_ = static_cast<uint32_t>(
        adler32_combine(adler_, band.adler, static_cast<z_off_t>(band.length)));
    return writeChunk("IDAT", band.deflated.data(), band.deflated.size());
}

bool PngStream::finish() {
    if (failed_ || rowsLeft_ != 0) return false;
    while (!pending_->bands.empty())
        if (!writeOldestBand()) return false;
    uint8_t trailer[4];
    putBigEndian(trailer, adler_);
    return writeChunk("IDAT", trailer, 4) && writeChunk("IEND", nullptr, 0);
}

}  // namespace qv
