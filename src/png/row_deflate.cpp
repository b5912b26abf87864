#include "png/row_deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <utility>

namespace qv {

namespace {

constexpr size_t kWindow = 32768;
constexpr unsigned kMinMatch = 4;  // from the rows and the main table: one word tests it
// Three-byte matches (one pixel of an RGB gradient) come from a table of their own, and only
// this near, where the distance costs fewer bits than the three literals would.
constexpr size_t kNearWindow = 4096;
constexpr unsigned kMaxMatch = 258;
constexpr int kHashBits = 15;
constexpr uint32_t kNone = UINT32_MAX;
constexpr uint32_t kMatchFlag = 0x80000000u;  // a parsed item: a literal byte, or this with
                                              // length << 16 | distance
constexpr int kLitLenSymbols = 286;
constexpr int kDistSymbols = 30;
constexpr int kEndOfBlock = 256;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code lengths of the code-length alphabet are sent.
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr auto kLengthCode = [] {  // match length (3-258) to its code, 0-28
    std::array<uint8_t, kMaxMatch + 1> codes{};
    for (int code = 0; code < 29; ++code) {
        const int end = code == 28 ? kMaxMatch + 1 : kLengthBase[code + 1];
        for (int length = kLengthBase[code]; length < end; ++length)
            codes[static_cast<size_t>(length)] = static_cast<uint8_t>(code);
    }
    return codes;
}();

unsigned distanceCode(uint32_t distance) {
    if (distance <= 2) return distance - 1;
    const uint32_t v = distance - 1;
    const unsigned high = static_cast<unsigned>(std::bit_width(v)) - 1;
    return 2 * high + ((v >> (high - 1)) & 1);
}

uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// How many bytes from a equal those from b, up to limit (b lies before a).
unsigned matchLength(const uint8_t* a, const uint8_t* b, size_t limit) {
    size_t n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; n + 8 <= limit; n += 8) {
            const uint64_t differ = load64(a + n) ^ load64(b + n);
            if (differ) return static_cast<unsigned>(n + (std::countr_zero(differ) >> 3));
        }
    }
    while (n < limit && a[n] == b[n]) ++n;
    return static_cast<unsigned>(n);
}

// Greedy LZ77: at each byte the longest of the matches one row up, two rows up and at the
// last place with the same next five bytes; else a three-byte match at the last place near
// enough with the same next three bytes; else a literal.
// Writes one item a byte at most to items and returns their count.
size_t parse(const uint8_t* bytes, size_t size, size_t rowBytes, uint32_t* items, uint32_t* litFreq,
             uint32_t* distFreq) {
    std::vector<uint32_t> table(size_t{1} << kHashBits, kNone);
    std::vector<uint32_t> nearTable(size_t{1} << kHashBits, kNone);  // by the next three bytes
    uint32_t* item = items;
    size_t misses = 0;
    const size_t rowsBack[2] = {rowBytes, 2 * rowBytes};
    size_t p = 0;
    while (p + 8 <= size) {
        const size_t limit = std::min<size_t>(kMaxMatch, size - p);
        const uint8_t* here = bytes + p;
        unsigned best = 0;
        size_t distance = 0;
        for (size_t back : rowsBack) {
            if (back == 0 || back > p || back > kWindow || load32(here) != load32(here - back))
                continue;
            const unsigned length = matchLength(here, here - back, limit);
            if (length > best) best = length, distance = back;
        }
        const auto hash =
            static_cast<size_t>(((load64(here) << 24) * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
        const uint32_t candidate = table[hash];
        table[hash] = static_cast<uint32_t>(p);
        const uint32_t word = load32(here);
        if (best < limit && candidate != kNone && p - candidate <= kWindow &&
            p - candidate != distance && load32(bytes + candidate) == word) {
            const unsigned length = matchLength(here, bytes + candidate, limit);
            if (length > best) best = length, distance = p - candidate;
        }
        // The next three bytes on a little-endian host (elsewhere three others: the table
        // then finds less, never anything wrong, as the bytes are compared).
        const uint32_t three = word & 0xFFFFFF;
        const auto nearHash = static_cast<size_t>(
            ((uint64_t{three} << 40) * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
        const uint32_t near = nearTable[nearHash];
        nearTable[nearHash] = static_cast<uint32_t>(p);
        if (best < kMinMatch && near != kNone && p - near <= kNearWindow &&
            here[0] == bytes[near] && here[1] == bytes[near + 1] && here[2] == bytes[near + 2])
            best = 3, distance = p - near;
        if (best >= 3) {
            *item++ = kMatchFlag | best << 16 | static_cast<uint32_t>(distance);
            ++litFreq[257 + kLengthCode[best]];
            ++distFreq[distanceCode(static_cast<uint32_t>(distance))];
            p += best;
            misses = 0;
        } else {
            // Where nothing has matched for a while (photographs), the search skips ahead:
            // a byte more for every 32 found without a match.
            const size_t step = std::min<size_t>(1 + (misses++ >> 5), size - 8 - p + 1);
            for (size_t k = 0; k < step; ++k) {
                *item++ = here[k];
                ++litFreq[here[k]];
            }
            p += step;
        }
    }
    for (; p < size; ++p) {
        *item++ = bytes[p];
        ++litFreq[bytes[p]];
    }
    return static_cast<size_t>(item - items);
}

// Huffman code lengths for the frequencies, none longer than limit; 0 for unused symbols.
// At least two symbols are given codes, so that every code is complete.
void codeLengths(uint32_t* freq, int count, int limit, uint8_t* lengths) {
    std::fill(lengths, lengths + count, 0);
    int used = 0;
    for (int i = 0; i < count; ++i) used += freq[i] != 0;
    for (int i = 0; used < 2; ++i)
        if (freq[i] == 0) freq[i] = 1, ++used;
    std::vector<std::pair<uint32_t, int>> leaves;  // frequency, symbol; rarest first
    for (int i = 0; i < count; ++i)
        if (freq[i]) leaves.emplace_back(freq[i], i);
    std::sort(leaves.begin(), leaves.end());
    // Two queues: the leaves in order and the joined nodes, which come out in order too.
    const int m = static_cast<int>(leaves.size());
    std::vector<uint64_t> weight(static_cast<size_t>(2 * m - 1));
    std::vector<int> parent(static_cast<size_t>(2 * m - 1), 0);
    for (int i = 0; i < m; ++i)
        weight[static_cast<size_t>(i)] = leaves[static_cast<size_t>(i)].first;
    int leaf = 0, node = m;
    for (int next = m; next < 2 * m - 1; ++next) {
        auto take = [&] {
            if (leaf < m && (node >= next || weight[static_cast<size_t>(leaf)] <=
                                                 weight[static_cast<size_t>(node)]))
                return leaf++;
            return node++;
        };
        const int a = take(), b = take();
        weight[static_cast<size_t>(next)] =
            weight[static_cast<size_t>(a)] + weight[static_cast<size_t>(b)];
        parent[static_cast<size_t>(a)] = parent[static_cast<size_t>(b)] = next;
    }
    std::vector<int> depth(static_cast<size_t>(2 * m - 1), 0);
    std::vector<int> perLength(static_cast<size_t>(std::max(m, limit) + 1), 0);
    for (int i = 2 * m - 3; i >= 0; --i) {
        depth[static_cast<size_t>(i)] =
            depth[static_cast<size_t>(parent[static_cast<size_t>(i)])] + 1;
        if (i < m) ++perLength[static_cast<size_t>(std::min(depth[static_cast<size_t>(i)], limit))];
    }
    // Codes cut to the limit overfill the code space: lengthen shorter ones until it fits.
    uint64_t space = 0;
    for (int length = 1; length <= limit; ++length)
        space += static_cast<uint64_t>(perLength[static_cast<size_t>(length)]) << (limit - length);
    while (space > (uint64_t{1} << limit)) {
        --perLength[static_cast<size_t>(limit)];
        for (int length = limit - 1; length > 0; --length) {
            if (perLength[static_cast<size_t>(length)] == 0) continue;
            --perLength[static_cast<size_t>(length)];
            perLength[static_cast<size_t>(length) + 1] += 2;
            break;
        }
        --space;
    }
    // The rarest symbols get the longest codes.
    int next = 0;
    for (int length = limit; length > 0; --length)
        for (int k = 0; k < perLength[static_cast<size_t>(length)]; ++k)
            lengths[leaves[static_cast<size_t>(next++)].second] = static_cast<uint8_t>(length);
}

// Canonical codes for the lengths, bit-reversed as deflate sends them (first bit lowest).
void canonicalCodes(const uint8_t* lengths, int count, uint16_t* codes) {
    int perLength[16] = {};
    for (int i = 0; i < count; ++i) ++perLength[lengths[i]];
    perLength[0] = 0;
    int nextCode[16] = {};
    for (int length = 1, code = 0; length < 16; ++length) {
        code = (code + perLength[length - 1]) << 1;
        nextCode[length] = code;
    }
    for (int i = 0; i < count; ++i) {
        const int length = lengths[i];
        if (length == 0) continue;
        uint32_t code = static_cast<uint32_t>(nextCode[length]++), reversed = 0;
        for (int b = 0; b < length; ++b) reversed |= ((code >> b) & 1) << (length - 1 - b);
        codes[i] = static_cast<uint16_t>(reversed);
    }
}

// Bits out, first bit lowest, into a buffer sized for the worst case beforehand.
class BitWriter {
  public:
    explicit BitWriter(uint8_t* out) : out_(out) {}
    void put(uint32_t value, int count) {
        bits_ |= static_cast<uint64_t>(value) << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            for (int i = 0; i < 4; ++i) *out_++ = static_cast<uint8_t>(bits_ >> (8 * i));
            bits_ >>= 32;
            filled_ -= 32;
        }
    }
    // Pads with zero bits to the next byte.
    void align() {
        for (; filled_ > 0; filled_ -= 8, bits_ >>= 8) *out_++ = static_cast<uint8_t>(bits_);
        filled_ = 0;
        bits_ = 0;
    }
    uint8_t* end() const { return out_; }

  private:
    uint8_t* out_;
    uint64_t bits_ = 0;
    int filled_ = 0;
};

// The block header's code lengths: both alphabets' lengths run-length coded with symbols
// 16 (repeat the last 3-6 times), 17 (3-10 zeros) and 18 (11-138 zeros).
struct CodeLengthRun {
    uint8_t symbol;
    uint8_t extra;
};

std::vector<CodeLengthRun> runLengths(const uint8_t* lengths, int count) {
    std::vector<CodeLengthRun> runs;
    for (int i = 0; i < count;) {
        const uint8_t value = lengths[i];
        int run = 1;
        while (i + run < count && lengths[i + run] == value) ++run;
        i += run;
        if (value == 0) {
            for (; run >= 11; run -= std::min(run, 138))
                runs.push_back({18, static_cast<uint8_t>(std::min(run, 138) - 11)});
            if (run >= 3) runs.push_back({17, static_cast<uint8_t>(run - 3)}), run = 0;
            for (; run > 0; --run) runs.push_back({0, 0});
            continue;
        }
        runs.push_back({value, 0});
        for (--run; run >= 3; run -= std::min(run, 6))
            runs.push_back({16, static_cast<uint8_t>(std::min(run, 6) - 3)});
        for (; run > 0; --run) runs.push_back({value, 0});
    }
    return runs;
}

void writeBlock(const uint32_t* items, size_t count, uint32_t* litFreq, uint32_t* distFreq,
                bool last, BitWriter& out) {
    uint8_t litLengths[kLitLenSymbols], distLengths[kDistSymbols];
    codeLengths(litFreq, kLitLenSymbols, 15, litLengths);
    codeLengths(distFreq, kDistSymbols, 15, distLengths);
    uint16_t litCodes[kLitLenSymbols] = {}, distCodes[kDistSymbols] = {};
    canonicalCodes(litLengths, kLitLenSymbols, litCodes);
    canonicalCodes(distLengths, kDistSymbols, distCodes);

    int litCount = kLitLenSymbols, distCount = kDistSymbols;
    while (litCount > 257 && litLengths[litCount - 1] == 0) --litCount;
    while (distCount > 1 && distLengths[distCount - 1] == 0) --distCount;
    uint8_t both[kLitLenSymbols + kDistSymbols];
    std::memcpy(both, litLengths, static_cast<size_t>(litCount));
    std::memcpy(both + litCount, distLengths, static_cast<size_t>(distCount));
    const std::vector<CodeLengthRun> runs = runLengths(both, litCount + distCount);
    uint32_t runFreq[19] = {};
    for (const CodeLengthRun& run : runs) ++runFreq[run.symbol];
    uint8_t runLengthsOfCodes[19];
    codeLengths(runFreq, 19, 7, runLengthsOfCodes);
    uint16_t runCodes[19] = {};
    canonicalCodes(runLengthsOfCodes, 19, runCodes);
    int orderCount = 19;
    while (orderCount > 4 && runLengthsOfCodes[kCodeLengthOrder[orderCount - 1]] == 0) --orderCount;

    out.put(last ? 1 : 0, 1);
    out.put(2, 2);  // dynamic Huffman codes
    out.put(static_cast<uint32_t>(litCount - 257), 5);
    out.put(static_cast<uint32_t>(distCount - 1), 5);
    out.put(static_cast<uint32_t>(orderCount - 4), 4);
    for (int i = 0; i < orderCount; ++i) out.put(runLengthsOfCodes[kCodeLengthOrder[i]], 3);
    for (const CodeLengthRun& run : runs) {
        out.put(runCodes[run.symbol], runLengthsOfCodes[run.symbol]);
        if (run.symbol == 16) out.put(run.extra, 2);
        if (run.symbol == 17) out.put(run.extra, 3);
        if (run.symbol == 18) out.put(run.extra, 7);
    }
    for (const uint32_t item : std::span(items, count)) {
        if (!(item & kMatchFlag)) {
            out.put(litCodes[item], litLengths[item]);
            continue;
        }
        const unsigned length = (item >> 16) & 0x7FFF, distance = item & 0xFFFF;
        const unsigned lc = kLengthCode[length];
        out.put(litCodes[257 + lc], litLengths[257 + lc]);
        out.put(length - kLengthBase[lc], kLengthExtra[lc]);
        const unsigned dc = distanceCode(distance);
        out.put(distCodes[dc], distLengths[dc]);
        out.put(distance - kDistBase[dc], kDistExtra[dc]);
    }
    out.put(litCodes[kEndOfBlock], litLengths[kEndOfBlock]);
}

}  // namespace

std::vector<uint8_t> deflateRows(const uint8_t* bytes, size_t size, size_t rowBytes, bool last) {
    // Kept from band to band of a thread: clearing a fresh buffer cost more than the copy out.
    thread_local std::vector<uint32_t> items;
    thread_local std::vector<uint8_t> scratch;
    if (items.size() < size) items.resize(size);
    uint32_t litFreq[kLitLenSymbols] = {}, distFreq[kDistSymbols] = {};
    litFreq[kEndOfBlock] = 1;
    const size_t count = parse(bytes, size, rowBytes, items.data(), litFreq, distFreq);
    // At most 15 bits a literal, 48 a match (which stands for 4 bytes or more), the header
    // and the closing empty stored block.
    if (scratch.size() < size * 2 + 1024) scratch.resize(size * 2 + 1024);
    BitWriter bits(scratch.data());
    writeBlock(items.data(), count, litFreq, distFreq, last, bits);
    if (!last) {
        // An empty stored block ends the data on a byte boundary without ending the stream.
        bits.put(0, 3);
        bits.align();
        bits.put(0xFFFF0000u, 32);
    }
    bits.align();
    return std::vector<uint8_t>(scratch.data(), bits.end());
}

}  // namespace qv
