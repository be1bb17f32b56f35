#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Headless.h"
#include "platform/Memory.h"

namespace plat {
namespace {

// Frames are written for the scripts and the tests, which compare them pixel by pixel, not for
// keeping, so they are written by a compressor made for the game's pictures rather than a
// general one: rows without filters, each pixel either given as three literals or starting a
// match of the pixels on its left, of those one, two or four rows above (the game dithers in
// squares of four), or of those after where it and its right neighbour were last seen together
// (the game's textures repeat), and one block of Huffman codes made for the picture's own bytes.
// A row that is the same as in the frame before, as are the rows its matches copy from, keeps
// the matches it had then without a search: the frames of a run are mostly the same screen.
// The general compressor at its fastest level took about four times the instructions for
// files two fifths larger. The file is a plain PNG (8-bit RGB, one IDAT chunk).

constexpr int kMaxBits = 15;           // of a literal/length or distance code
constexpr int kMaxCodeLengthBits = 7;  // of the code that codes the code lengths
constexpr int kEndOfBlock = 256;
constexpr std::uint32_t kLongestMatch = 258;
constexpr std::int64_t kMaxDistance = 32768;
constexpr int kMaxDistanceRows = 32768 / 4;  // a pixel and its filter byte at the least

// The tokens of a picture: a pixel's three literals, a run of pixels that repeat their left
// neighbour, the pixels above or pixels seen before, or the filter byte (0) that starts each row.
constexpr int kKindShift = 62;
// A match holds its length in bytes (bits 32..45) and its distance as the stream codes it: the
// symbol (bits 16..20) and the extra bits (0..12), so that neither counting nor writing it looks
// the symbol up again.
enum : std::uint64_t { kLiteral = 0, kMatch = 1, kRowStart = 3 };
constexpr std::uint32_t kMaxMatchBytes = (1 << 14) - 1;
constexpr int kMaxRunPixels = (kMaxMatchBytes - 1) / 3;
constexpr std::size_t kHashBits = 15;
constexpr std::size_t kHashSize = std::size_t{1} << kHashBits;

std::size_t pairHash(std::uint32_t first, std::uint32_t second) {
    const std::uint64_t key = static_cast<std::uint64_t>(first & 0xFFFFFF) << 24 | (second & 0xFFFFFF);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
}

struct LengthCode {
    std::uint16_t symbol = 0;
    std::uint8_t extraBits = 0;
    std::uint16_t extra = 0;
};

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                         33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int distanceExtraBits(int symbol) { return symbol < 4 ? 0 : symbol / 2 - 1; }

// The codes of the match lengths 3..258.
constexpr std::array<LengthCode, 259> kLengthCodes = [] {
    std::array<LengthCode, 259> codes{};
    for (int length = 3; length <= 258; ++length) {
        int i = 28;
        while (kLengthBase[static_cast<std::size_t>(i)] > length) --i;
        codes[static_cast<std::size_t>(length)] = {
            static_cast<std::uint16_t>(257 + i), kLengthExtra[static_cast<std::size_t>(i)],
            static_cast<std::uint16_t>(length - kLengthBase[static_cast<std::size_t>(i)])};
    }
    return codes;
}();
const LengthCode& lengthCode(int length) { return kLengthCodes[static_cast<std::size_t>(length)]; }

// The symbols of the distances: to 256 each, longer ones by 128s (no symbol's range splits there).
constexpr std::array<std::uint8_t, 512> kDistanceSymbols = [] {
    std::array<std::uint8_t, 512> symbols{};
    const auto symbolOf = [](std::uint32_t distance) {
        int i = 29;
        while (kDistanceBase[static_cast<std::size_t>(i)] > distance) --i;
        return static_cast<std::uint8_t>(i);
    };
    for (std::uint32_t d = 1; d <= 256; ++d) symbols[d - 1] = symbolOf(d);
    for (std::uint32_t i = 2; i < 256; ++i) symbols[256 + i] = symbolOf((i << 7) + 1);
    return symbols;
}();
[[gnu::always_inline]] inline LengthCode distanceCode(std::uint32_t distance) {
    const int symbol = kDistanceSymbols[distance <= 256 ? distance - 1 : 256 + ((distance - 1) >> 7)];
    return {static_cast<std::uint16_t>(symbol), static_cast<std::uint8_t>(distanceExtraBits(symbol)),
            static_cast<std::uint16_t>(distance - kDistanceBase[static_cast<std::size_t>(symbol)])};
}

// Code lengths of a Huffman code for the frequencies, none longer than limit. At least two
// symbols get a code (the first unused ones stand in), so that the code is always complete.
void huffmanLengths(const std::uint32_t* freq, int count, int limit, std::uint8_t* lengths) {
    std::array<std::pair<std::uint32_t, int>, 288> leaves{};
    int n = 0;
    for (int s = 0; s < count; ++s) {
        lengths[s] = 0;
        if (freq[s] != 0) leaves[static_cast<std::size_t>(n++)] = {freq[s], s};
    }
    for (int s = 0; n < 2 && s < count; ++s) {
        if (freq[s] == 0) leaves[static_cast<std::size_t>(n++)] = {0, s};
    }
    std::sort(leaves.begin(), leaves.begin() + n);
    // The tree by two queues: the leaves by weight, and the inner nodes as they are made (in
    // order of weight too). A node's parent comes after it.
    std::array<std::uint64_t, 2 * 288> weight{};
    std::array<int, 2 * 288> parent{};
    for (int i = 0; i < n; ++i) weight[static_cast<std::size_t>(i)] = leaves[static_cast<std::size_t>(i)].first;
    int leaf = 0, node = n;
    const auto smallest = [&](int made) {
        if (leaf < n &&
            (node >= made || weight[static_cast<std::size_t>(leaf)] <= weight[static_cast<std::size_t>(node)])) {
            return leaf++;
        }
        return node++;
    };
    for (int made = n; made < 2 * n - 1; ++made) {
        const int a = smallest(made);
        const int b = smallest(made);
        weight[static_cast<std::size_t>(made)] =
            weight[static_cast<std::size_t>(a)] + weight[static_cast<std::size_t>(b)];
        parent[static_cast<std::size_t>(a)] = parent[static_cast<std::size_t>(b)] = made;
    }
    // Depths, the root's 0; deeper leaves folded to the limit, then codes moved down from
    // shallower lengths until the lengths fill the code space exactly again.
    std::array<int, 2 * 288> depth{};
    std::array<int, kMaxBits + 1> perLength{};
    for (int i = 2 * n - 3; i >= 0; --i) {
        depth[static_cast<std::size_t>(i)] = depth[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])] + 1;
    }
    for (int i = 0; i < n; ++i)
        ++perLength[static_cast<std::size_t>(std::min(depth[static_cast<std::size_t>(i)], limit))];
    std::uint32_t space = 0;
    for (int len = 1; len <= limit; ++len)
        space += static_cast<std::uint32_t>(perLength[static_cast<std::size_t>(len)]) << (limit - len);
    for (; space > (1u << limit); --space) {
        --perLength[static_cast<std::size_t>(limit)];
        for (int len = limit - 1; len > 0; --len) {
            if (perLength[static_cast<std::size_t>(len)] != 0) {
                --perLength[static_cast<std::size_t>(len)];
                perLength[static_cast<std::size_t>(len) + 1] += 2;
                break;
            }
        }
    }
    // The most frequent symbols take the shortest codes.
    int next = n - 1;
    for (int len = 1; len <= limit; ++len) {
        for (int k = perLength[static_cast<std::size_t>(len)]; k > 0; --k) {
            lengths[leaves[static_cast<std::size_t>(next--)].second] = static_cast<std::uint8_t>(len);
        }
    }
}

// A match of any length (3 bytes at least) as matches of 3..258 bytes.
template <typename Piece>
void forEachPiece(std::uint32_t bytes, Piece piece) {
    while (bytes > 0) {
        const std::uint32_t now = bytes <= kLongestMatch      ? bytes
                                  : bytes - kLongestMatch < 3 ? bytes - 3
                                                              : kLongestMatch;
        piece(now);
        bytes -= now;
    }
}

// The canonical codes of the lengths, bit-reversed as the stream sends them (first bit lowest).
void canonicalCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes) {
    std::array<int, kMaxBits + 2> perLength{};
    for (int s = 0; s < count; ++s) ++perLength[lengths[s]];
    perLength[0] = 0;
    std::array<std::uint32_t, kMaxBits + 2> next{};
    std::uint32_t code = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        code = (code + static_cast<std::uint32_t>(perLength[static_cast<std::size_t>(len) - 1])) << 1;
        next[static_cast<std::size_t>(len)] = code;
    }
    for (int s = 0; s < count; ++s) {
        const int len = lengths[s];
        codes[s] = 0;
        if (len == 0) continue;
        const std::uint32_t c = next[static_cast<std::size_t>(len)]++;
        std::uint32_t reversed = 0;
        for (int b = 0; b < len; ++b) reversed |= ((c >> b) & 1u) << (len - 1 - b);
        codes[s] = static_cast<std::uint16_t>(reversed);
    }
}

// Bits into memory sized beforehand with 8 bytes to spare, first bit lowest: each put stores
// the whole word and moves on by the bytes it filled, without a branch.
class BitWriter {
public:
    explicit BitWriter(std::uint8_t* out) : out_(out) {}
    // count <= 56, no bits set above count
    void put(std::uint64_t bits, int count) {
        acc_ |= bits << filled_;
        filled_ += count;
        std::memcpy(out_, &acc_, sizeof acc_);
        const int bytes = filled_ >> 3;
        out_ += bytes;
        acc_ >>= 8 * bytes;  // at most 56
        filled_ &= 7;
    }
    // Up to the next whole byte; returns the end.
    std::uint8_t* finish() {
        if (filled_ > 0) *out_++ = static_cast<std::uint8_t>(acc_);
        acc_ = 0;
        filled_ = 0;
        return out_;
    }

private:
    std::uint8_t* out_;
    std::uint64_t acc_ = 0;
    int filled_ = 0;
};

void putBigEndian(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

std::uint32_t rgbOf(std::uint32_t pixel) { return pixel & 0xFFFFFF; }
bool sameColour(std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0xFFFFFF) == 0; }

// How many pixels from the first on are the same colour in both rows, up to limit, when the
// first known of them are.
[[gnu::always_inline]] inline int sameRun(const std::uint32_t* a, const std::uint32_t* b, int known, int limit) {
    int run = known;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0xFFFFFF);
    for (; run + 4 <= limit; run += 4) {
        const __m128i differ = _mm_and_si128(_mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + run)),
                                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + run))),
                                             colour);
        const int same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(differ, _mm_setzero_si128())));
        if (same != 0xF) return run + __builtin_ctz(~same & 0xF);
    }
#endif
    while (run < limit && sameColour(a[run], b[run])) ++run;
    return run;
}

// The rows as the stream holds them, each its filter byte 0 and its pixels' R, G, B.
void rawRow(const std::uint32_t* source, int width, std::uint8_t* row) {
    row[0] = 0;
    for (int x = 0; x < width; ++x) {
        row[1 + 3 * x] = static_cast<std::uint8_t>(source[x] >> 16);
        row[2 + 3 * x] = static_cast<std::uint8_t>(source[x] >> 8);
        row[3 + 3 * x] = static_cast<std::uint8_t>(source[x]);
    }
}

// The stream's checksum (Adler-32) taken on over a row (its filter byte 0, then each pixel's
// R, G, B), read from the pixels themselves.
class RowChecksum {
public:
    [[gnu::noinline]] void add(const std::uint32_t* line, int width) {
        b_ = (b_ + a_) % kModulus;  // the filter byte
        int x = 0;
        while (x < width) {
            const int chunk = std::min(width - x, kChunkPixels);
            addChunk(line + x, chunk);
            x += chunk;
        }
    }
    std::uint32_t value() const { return static_cast<std::uint32_t>(b_ << 16 | a_); }

private:
    static constexpr std::uint64_t kModulus = 65521;
    // Short enough that the sums of a chunk's pixels take no more than 64 bits.
    static constexpr int kChunkPixels = 2048;
    // Short enough that no 16-bit lane's sums of sums pass 32767 (255 * 15 * 16 / 2).
    static constexpr int kRunBlocks = 15;

    // Over n bytes, each byte c at offset o adds c to a and (n - o) * c to b, and b gains n * a.
    void addChunk(const std::uint32_t* p, int count) {
        int x = 0;
#if defined(__SSE2__)
        // Four pixels a block, their bytes in memory B, G, R, (unused): 12 stream bytes at
        // offsets 2, 1, 0 of each pixel's three. Of up to kRunBlocks blocks each 16-bit lane sums
        // its bytes (sums) and, after each block, those sums (sumsOfSums); the weights come in
        // once at the end of the run: over the run's 12 K bytes, the byte of lane j in block k
        // adds 12 (K - k) - place(j) times itself to b, and sumsOfSums holds the sum of the
        // bytes' (K - k) times themselves.
        const __m128i zero = _mm_setzero_si128();
        const __m128i ones = _mm_setr_epi16(1, 1, 1, 0, 1, 1, 1, 0);
        const __m128i placeLow = _mm_setr_epi16(2, 1, 0, 0, 5, 4, 3, 0);
        const __m128i placeHigh = _mm_setr_epi16(8, 7, 6, 0, 11, 10, 9, 0);
        const auto total = [](__m128i v) {
            alignas(16) std::int32_t lanes[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(lanes[0]) + lanes[1] + lanes[2] + lanes[3]);
        };
        while (count - x >= 4) {
            const int blocks = std::min((count - x) / 4, kRunBlocks);
            __m128i sumsLow = zero, sumsHigh = zero, sumsOfSumsLow = zero, sumsOfSumsHigh = zero;
            const auto block = [&](int k) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 4 * k));
                sumsOfSumsLow = _mm_add_epi16(sumsOfSumsLow, sumsLow);
                sumsOfSumsHigh = _mm_add_epi16(sumsOfSumsHigh, sumsHigh);
                sumsLow = _mm_add_epi16(sumsLow, _mm_unpacklo_epi8(v, zero));
                sumsHigh = _mm_add_epi16(sumsHigh, _mm_unpackhi_epi8(v, zero));
            };
            if (blocks == kRunBlocks) {
#pragma GCC unroll 15
                for (int k = 0; k < kRunBlocks; ++k) block(k);
            } else {
                for (int k = 0; k < blocks; ++k) block(k);
            }
            // Each block's own bytes once more.
            sumsOfSumsLow = _mm_add_epi16(sumsOfSumsLow, sumsLow);
            sumsOfSumsHigh = _mm_add_epi16(sumsOfSumsHigh, sumsHigh);
            const std::uint64_t sum =
                total(_mm_add_epi32(_mm_madd_epi16(sumsLow, ones), _mm_madd_epi16(sumsHigh, ones)));
            const std::uint64_t placed =
                total(_mm_add_epi32(_mm_madd_epi16(sumsLow, placeLow), _mm_madd_epi16(sumsHigh, placeHigh)));
            const std::uint64_t runs =
                total(_mm_add_epi32(_mm_madd_epi16(sumsOfSumsLow, ones), _mm_madd_epi16(sumsOfSumsHigh, ones)));
            b_ += 12 * (static_cast<std::uint64_t>(blocks) * a_ + runs) - placed;
            a_ += sum;
            x += 4 * blocks;
        }
#endif
        for (; x < count; ++x) {
            const std::uint64_t r = (p[x] >> 16) & 0xFF, g = (p[x] >> 8) & 0xFF, b = p[x] & 0xFF;
            b_ += 3 * a_ + 3 * r + 2 * g + b;
            a_ += r + g + b;
        }
        a_ %= kModulus;
        b_ %= kModulus;
    }

    std::uint64_t a_ = 1, b_ = 0;
};

// Room for count values, not cleared, on huge pages where the system gives them (Memory.h): a
// frame's buffers are megabytes, and each 4 KB page of fresh memory costs a fault at its first
// write, more than compressing its pixels.
template <typename T>
class LargeBuffer {
public:
    LargeBuffer() = default;
    explicit LargeBuffer(std::size_t count) : data_(static_cast<T*>(allocateUncleared(count * sizeof(T)))) {
        if (data_ == nullptr) throw std::bad_alloc();
        bytes_ = count * sizeof(T);
    }
    LargeBuffer(LargeBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}
    LargeBuffer& operator=(LargeBuffer&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~LargeBuffer() { freeZeroed(data_, bytes_); }
    T* get() const { return data_; }
    T& operator[](std::size_t i) const { return data_[i]; }

private:
    T* data_ = nullptr;
    std::size_t bytes_ = 0;
};

// The tokens of a picture, row after row, kept from frame to frame so that a frame takes no
// fresh memory.
class Tokens {
public:
    void start(std::size_t most) {
        if (capacity_ < most) {
            data_ = LargeBuffer<std::uint64_t>(most);
            capacity_ = most;
        }
        count_ = 0;
    }
    void rowStart() { data_[count_++] = kRowStart << kKindShift; }
    void literal(std::uint32_t pixel) { data_[count_++] = rgbOf(pixel); }
    void match(std::uint32_t bytes, std::uint32_t distance) {
        const LengthCode code = distanceCode(distance);
        data_[count_++] = kMatch << kKindShift | static_cast<std::uint64_t>(bytes) << 32 |
                          static_cast<std::uint32_t>(code.symbol) << 16 | code.extra;
    }
    // The tokens of another picture's row, as they were.
    void copy(const std::uint64_t* first, const std::uint64_t* last) {
        std::copy(first, last, data_.get() + count_);
        count_ += static_cast<std::size_t>(last - first);
    }
    std::size_t size() const { return count_; }
    const std::uint64_t* begin() const { return data_.get(); }
    const std::uint64_t* end() const { return data_.get() + count_; }

private:
    LargeBuffer<std::uint64_t> data_;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

// The tokens as the stream sends them: a literal pixel, the filter byte of a row, or a match, the
// matches of one distance that follow each other taken as one (a row that starts with the row
// above goes on with the match of the row before), each of any length.
template <typename Literal, typename RowStart, typename Match>
void forEachSent(const Tokens& tokens, Literal literal, RowStart rowStart, Match match) {
    std::uint32_t pendingBytes = 0;
    std::uint32_t pendingDistance = 0;
    for (const std::uint64_t token : tokens) {
        const std::uint64_t kind = token >> kKindShift;
        if (kind == kMatch) {
            const auto bytes = static_cast<std::uint32_t>(token >> 32) & kMaxMatchBytes;
            const auto distance = static_cast<std::uint32_t>(token);
            if (pendingBytes != 0 && distance == pendingDistance) {
                pendingBytes += bytes;
                continue;
            }
            if (pendingBytes != 0) match(pendingBytes, pendingDistance);
            pendingBytes = bytes;
            pendingDistance = distance;
            continue;
        }
        if (pendingBytes != 0) match(pendingBytes, pendingDistance);
        pendingBytes = 0;
        if (kind == kLiteral) {
            literal(static_cast<std::uint32_t>(token));
        } else {
            rowStart();
        }
    }
    if (pendingBytes != 0) match(pendingBytes, pendingDistance);
}

// Where a pair of pixels was last seen, by a hash of the pair: the row (counted on from the rows
// of the pictures before, so that the table need not be cleared for each) and x.
class PairsSeen {
public:
    // The first row of a picture of height rows.
    std::uint32_t startPicture(int height) {
        if (seen_.get() == nullptr || rowsBefore_ > UINT32_MAX - static_cast<std::uint32_t>(height)) {
            if (seen_.get() == nullptr) seen_ = LargeBuffer<std::uint64_t>(kRoom);
            std::fill_n(seen_.get(), kHashSize, std::uint64_t{0});
            rowsBefore_ = 1;
        }
        const std::uint32_t first = rowsBefore_;
        rowsBefore_ += static_cast<std::uint32_t>(height);
        return first;
    }
    std::uint64_t& slot(std::uint32_t first, std::uint32_t second) { return seen_[pairHash(first, second)]; }

private:
    // Room for half a huge page at the least, so that the table is placed on one (Memory.h)
    // rather than on 64 pages of 4 KB, each a fault.
    static constexpr std::size_t kRoom = std::max(kHashSize, (std::size_t{1} << 19) / sizeof(std::uint64_t));
    LargeBuffer<std::uint64_t> seen_;
    std::uint32_t rowsBefore_ = 0;
};

// What a picture leaves for the next one of its size: its pixels and, for each row, its tokens,
// the first row its matches copy from and its checksum. The frames a script takes are mostly
// alike (the same screen a month later), so a row that is the same as in the picture before,
// with the rows its matches copy from, takes the tokens it had then instead of a search.
struct PictureRows {
    int width = 0;
    int height = 0;
    LargeBuffer<std::uint32_t> pixels;
    std::size_t capacity = 0;
    Tokens tokens;
    std::vector<std::size_t> firstToken;  // of each row, and the end of the last
    std::vector<int> reach;
    std::vector<std::uint32_t> checksum;
};

// The stream's checksum (Adler-32) of one row: its filter byte 0, then each pixel's R, G, B.
std::uint32_t rowChecksum(const std::uint32_t* line, int width) {
    RowChecksum sum;
    sum.add(line, width);
    return sum.value();
}

// The tokens of the picture into now, row by row, each row's tokens taken from before where they
// still hold; before then holds nothing of use.
void tokenize(const std::uint32_t* pixels, int width, int height, PictureRows& before, PictureRows& now,
              PairsSeen& pairs) {
    const auto stride = static_cast<std::uint32_t>(3 * static_cast<std::size_t>(width) + 1);
    const std::size_t area = static_cast<std::size_t>(height) * static_cast<std::size_t>(width);
    Tokens& tokens = now.tokens;
    tokens.start(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) + 1));
    const bool alike = before.width == width && before.height == height;
    now.width = width;
    now.height = height;
    // The pixels of the picture, for the next, where the last picture's were (its rows that are
    // the same need no copy).
    if (alike || (now.capacity < area && before.capacity >= area)) {
        std::swap(now.pixels, before.pixels);
        std::swap(now.capacity, before.capacity);
    }
    if (now.capacity < area) {
        now.pixels = LargeBuffer<std::uint32_t>(area);
        now.capacity = area;
    }
    now.firstToken.resize(static_cast<std::size_t>(height) + 1);
    now.reach.resize(static_cast<std::size_t>(height));
    now.checksum.resize(static_cast<std::size_t>(height));
    const std::uint32_t firstRow = pairs.startPicture(height);
    const bool upMatches = stride <= kMaxDistance;
    // The first row of the rows up to this one that are the same as before.
    int sameSince = 0;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y);
        const std::uint32_t* line = pixels + row * static_cast<std::size_t>(width);
        std::uint32_t* kept = now.pixels.get() + row * static_cast<std::size_t>(width);
        now.firstToken[row] = tokens.size();
        const bool same = alike && std::memcmp(kept, line, static_cast<std::size_t>(width) * sizeof *line) == 0;
        if (!same) {
            std::memcpy(kept, line, static_cast<std::size_t>(width) * sizeof *line);
            sameSince = y + 1;
        } else if (before.reach[row] >= sameSince) {
            tokens.copy(before.tokens.begin() + before.firstToken[row],
                        before.tokens.begin() + before.firstToken[row + 1]);
            now.reach[row] = before.reach[row];
            now.checksum[row] = before.checksum[row];
            continue;
        }
        now.checksum[row] = rowChecksum(line, width);
        const std::uint32_t* above = line - width;
        const bool up = y > 0 && upMatches;
        // How many rows above a match may reach.
        const int upRows = upMatches ? std::min(y, static_cast<int>(kMaxDistance / stride)) : 0;
        const std::uint64_t rowMark = static_cast<std::uint64_t>(firstRow + static_cast<std::uint32_t>(y)) << 32;
        int reach = y;
        int x = 0;
        // The row's filter byte and the pixels that repeat the row above from its start are
        // one match one row back (which the stream takes on from a row before that ended so).
        int fromStart = 0;
        if (up && sameColour(line[0], above[0])) {
            const int most = std::min(width, kMaxRunPixels);
            fromStart = sameRun(line, above, 1, most);
            // Where the row's first pixel goes on as far by itself, its run repeats it: a match
            // of the left pixel costs no distance bits.
            if (fromStart > 1 && 1 + sameRun(line + 1, line, 0, std::min(width - 1, most)) >= fromStart) fromStart = 1;
        }
        if (fromStart > 0) {
            tokens.match(static_cast<std::uint32_t>(1 + 3 * fromStart), stride);
            reach = y - 1;
            x = fromStart;
        } else {
            tokens.rowStart();
        }
        while (x < width) {
            const std::uint32_t pixel = line[x];
            const int most = std::min(width - x, kMaxRunPixels);
            const std::uint32_t* here = line + x;
            // The longest run of those that repeat: the left pixel, the pixels one, two and four
            // rows above (the game's pictures are dithered in squares of four), and where this
            // pixel and the next were last seen together; of runs as long, the one named first,
            // whose distance costs fewer bits. A candidate is looked at further only when it
            // has the pixel that ends the best run so far, as most have not.
            int best = 0;
            std::uint32_t bestDistance = 0;
            int bestRows = 0;
            const auto consider = [&](const std::uint32_t* from, std::uint32_t distance, int rows, int limit) {
                if (best >= limit || !sameColour(here[best], from[best])) return;
                const int run = sameRun(here, from, 0, limit);
                // A single pixel does not repay a distance longer than the left one's.
                if (run > best && (run > 1 || distance == 3)) {
                    best = run;
                    bestDistance = distance;
                    bestRows = rows;
                }
            };
            if (x > 0) consider(here - 1, 3, 0, most);
            if (upRows >= 1) consider(here - width, stride, 1, most);
            if (upRows >= 2) consider(here - 2 * static_cast<std::ptrdiff_t>(width), 2 * stride, 2, most);
            if (upRows >= 4) consider(here - 4 * static_cast<std::ptrdiff_t>(width), 4 * stride, 4, most);
            if (best < most && x + 1 < width) {
                std::uint64_t& slot = pairs.slot(pixel, here[1]);
                const std::uint64_t previous = slot;
                slot = rowMark | static_cast<std::uint32_t>(x);
                const std::uint32_t rowsBack =
                    firstRow + static_cast<std::uint32_t>(y) - static_cast<std::uint32_t>(previous >> 32);
                // Unsigned: a row of an earlier picture, or none, is farther back than any.
                if (rowsBack <= static_cast<std::uint32_t>(y) && rowsBack <= kMaxDistanceRows) {
                    const auto beforeX = static_cast<int>(previous & 0xFFFFFFFF);
                    const std::int64_t distance =
                        static_cast<std::int64_t>(rowsBack) * stride + 3 * static_cast<std::int64_t>(x - beforeX);
                    if (distance <= kMaxDistance && distance > 0) {
                        consider(
                            line - static_cast<std::ptrdiff_t>(rowsBack) * static_cast<std::ptrdiff_t>(width) + beforeX,
                            static_cast<std::uint32_t>(distance), static_cast<int>(rowsBack),
                            std::min(most, width - beforeX));
                    }
                }
            }
            if (best > 0) {
                tokens.match(static_cast<std::uint32_t>(3 * best), bestDistance);
                reach = std::min(reach, y - bestRows);
                x += best;
            } else {
                tokens.literal(pixel);
                ++x;
            }
        }
        now.reach[row] = reach;
    }
    now.firstToken[static_cast<std::size_t>(height)] = tokens.size();
}

// The zlib stream of the picture (without filters), appended to out.
void compressPicture(const std::uint32_t* pixels, int width, int height, std::vector<std::uint8_t>& out) {
    const std::size_t stride = 3 * static_cast<std::size_t>(width) + 1;
    static thread_local PictureRows pictures[2];
    static thread_local int last = 0;
    static thread_local PairsSeen pairs;
    PictureRows& before = pictures[last];
    last = 1 - last;
    PictureRows& now = pictures[last];
    tokenize(pixels, width, height, before, now, pairs);
    // What the next picture takes from this one; the other holds nothing of use any more.
    before.width = before.height = 0;
    const Tokens& tokens = now.tokens;
    std::uint32_t adler = 1;
    for (const std::uint32_t row : now.checksum)
        adler = static_cast<std::uint32_t>(adler32_combine(adler, row, static_cast<z_off_t>(stride)));
    std::array<std::uint32_t, 286> litFreq{};
    std::array<std::uint32_t, 30> distFreq{};
    forEachSent(
        tokens,
        [&](std::uint32_t pixel) {
            ++litFreq[(pixel >> 16) & 0xFF];
            ++litFreq[(pixel >> 8) & 0xFF];
            ++litFreq[pixel & 0xFF];
        },
        [&] { ++litFreq[0]; },
        [&](std::uint32_t bytes, std::uint32_t distance) {
            const std::size_t symbol = (distance >> 16) & 0x1F;
            forEachPiece(bytes, [&](std::uint32_t piece) {
                ++litFreq[lengthCode(static_cast<int>(piece)).symbol];
                ++distFreq[symbol];
            });
        });
    ++litFreq[kEndOfBlock];
    // The codes, and the code lengths as the block's header gives them: one sequence over both
    // codes, runs of zeros (17, 18) and of the length before (16) shortened.
    std::array<std::uint8_t, 286 + 30> lengths{};
    huffmanLengths(litFreq.data(), 286, kMaxBits, lengths.data());
    huffmanLengths(distFreq.data(), 30, kMaxBits, lengths.data() + 286);
    int litCount = 286, distCount = 30;
    while (litCount > 257 && lengths[static_cast<std::size_t>(litCount) - 1] == 0) --litCount;
    while (distCount > 1 && lengths[286 + static_cast<std::size_t>(distCount) - 1] == 0) --distCount;
    std::array<std::uint8_t, 286 + 30> sequence{};
    std::copy_n(lengths.begin(), litCount, sequence.begin());
    std::copy_n(lengths.begin() + 286, distCount, sequence.begin() + litCount);
    const int sequenceLength = litCount + distCount;
    std::array<std::uint16_t, 286 + 30> lengthSymbols{};  // symbol | extra << 8
    int symbolCount = 0;
    std::array<std::uint32_t, 19> clFreq{};
    const auto addLengthSymbol = [&](int symbol, int extra) {
        lengthSymbols[static_cast<std::size_t>(symbolCount++)] = static_cast<std::uint16_t>(symbol | extra << 8);
        ++clFreq[static_cast<std::size_t>(symbol)];
    };
    for (int i = 0; i < sequenceLength;) {
        const std::uint8_t value = sequence[static_cast<std::size_t>(i)];
        int run = 1;
        while (i + run < sequenceLength && sequence[static_cast<std::size_t>(i + run)] == value) ++run;
        i += run;
        if (value == 0) {
            for (; run >= 11; run -= std::min(run, 138)) addLengthSymbol(18, std::min(run, 138) - 11);
            if (run >= 3) {
                addLengthSymbol(17, run - 3);
                run = 0;
            }
        } else {
            addLengthSymbol(value, 0);
            --run;
            for (; run >= 3; run -= std::min(run, 6)) addLengthSymbol(16, std::min(run, 6) - 3);
        }
        for (; run > 0; --run) addLengthSymbol(value, 0);
    }
    std::array<std::uint8_t, 19> clLengths{};
    std::array<std::uint16_t, 19> clCodes{};
    huffmanLengths(clFreq.data(), 19, kMaxCodeLengthBits, clLengths.data());
    canonicalCodes(clLengths.data(), 19, clCodes.data());
    static constexpr std::array<std::uint8_t, 19> kClOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                              11, 4,  12, 3, 13, 2, 14, 1, 15};
    int clCount = 19;
    while (clCount > 4 && clLengths[kClOrder[static_cast<std::size_t>(clCount) - 1]] == 0) --clCount;
    std::array<std::uint16_t, 286> litCodes{};
    std::array<std::uint16_t, 30> distCodes{};
    canonicalCodes(lengths.data(), 286, litCodes.data());
    canonicalCodes(lengths.data() + 286, 30, distCodes.data());

    // The block's size, exactly, against the same bytes stored.
    std::uint64_t bits = 3 + 5 + 5 + 4 + 3 * static_cast<std::uint64_t>(clCount);
    static constexpr std::array<int, 19> kClExtra = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    for (int i = 0; i < symbolCount; ++i) {
        const int symbol = lengthSymbols[static_cast<std::size_t>(i)] & 0xFF;
        bits += clLengths[static_cast<std::size_t>(symbol)] +
                static_cast<std::uint64_t>(kClExtra[static_cast<std::size_t>(symbol)]);
    }
    for (int s = 0; s < 286; ++s) {
        const std::uint64_t extraBits = s >= 265 && s < 285 ? static_cast<std::uint64_t>((s - 261) / 4) : 0;
        bits += litFreq[static_cast<std::size_t>(s)] * (lengths[static_cast<std::size_t>(s)] + extraBits);
    }
    for (int s = 0; s < 30; ++s) {
        const std::uint64_t extraBits = s < 4 ? 0 : static_cast<std::uint64_t>(s / 2 - 1);
        bits += distFreq[static_cast<std::size_t>(s)] * (lengths[286 + static_cast<std::size_t>(s)] + extraBits);
    }
    const std::uint64_t rawBytes = stride * static_cast<std::uint64_t>(height);
    const std::uint64_t storedBytes = rawBytes + 5 * ((rawBytes + 65534) / 65535 + (rawBytes == 0 ? 1 : 0));

    const std::size_t start = out.size();
    // CMF 0x78 (deflate, 32 KB window), FLG 0x01 (fastest, no dictionary, check bits).
    out.push_back(0x78);
    out.push_back(0x01);
    if ((bits + 7) / 8 >= storedBytes) {
        // Noise compresses no better than stored: blocks of at most 65535 bytes of the rows.
        std::vector<std::uint8_t> raw(static_cast<std::size_t>(rawBytes));
        for (int y = 0; y < height; ++y) {
            rawRow(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width,
                   raw.data() + static_cast<std::size_t>(y) * stride);
        }
        std::size_t done = 0;
        do {
            const std::size_t size = std::min<std::size_t>(raw.size() - done, 65535);
            out.push_back(done + size == raw.size() ? 1 : 0);
            out.push_back(static_cast<std::uint8_t>(size));
            out.push_back(static_cast<std::uint8_t>(size >> 8));
            out.push_back(static_cast<std::uint8_t>(~size));
            out.push_back(static_cast<std::uint8_t>(~size >> 8));
            out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(done),
                       raw.begin() + static_cast<std::ptrdiff_t>(done + size));
            done += size;
        } while (done < raw.size());
    } else {
        // Room for the block and the writer's last whole word.
        out.resize(start + 2 + static_cast<std::size_t>((bits + 7) / 8) + 8);
        BitWriter writer(out.data() + start + 2);
        writer.put(1, 1);  // the last block
        writer.put(2, 2);  // of dynamic codes
        writer.put(static_cast<std::uint32_t>(litCount - 257), 5);
        writer.put(static_cast<std::uint32_t>(distCount - 1), 5);
        writer.put(static_cast<std::uint32_t>(clCount - 4), 4);
        for (int i = 0; i < clCount; ++i) writer.put(clLengths[kClOrder[static_cast<std::size_t>(i)]], 3);
        for (int i = 0; i < symbolCount; ++i) {
            const int symbol = lengthSymbols[static_cast<std::size_t>(i)] & 0xFF;
            const int extra = lengthSymbols[static_cast<std::size_t>(i)] >> 8;
            writer.put(clCodes[static_cast<std::size_t>(symbol)], clLengths[static_cast<std::size_t>(symbol)]);
            if (kClExtra[static_cast<std::size_t>(symbol)] != 0) {
                writer.put(static_cast<std::uint32_t>(extra), kClExtra[static_cast<std::size_t>(symbol)]);
            }
        }
        // Each token in one put: a pixel's three literals, or each piece of a match with its
        // distance.
        std::array<std::uint32_t, kLongestMatch + 1> lengthBits{};  // code | extra, and its size << 24
        for (std::uint32_t bytes = 3; bytes <= kLongestMatch; ++bytes) {
            const LengthCode& length = lengthCode(static_cast<int>(bytes));
            lengthBits[bytes] =
                (litCodes[length.symbol] | static_cast<std::uint32_t>(length.extra) << lengths[length.symbol]) |
                static_cast<std::uint32_t>(lengths[length.symbol] + length.extraBits) << 24;
        }
        // The distance symbols' codes and sizes with their extra bits.
        std::array<std::uint32_t, 30> distanceSize{};
        for (int symbol = 0; symbol < 30; ++symbol) {
            distanceSize[static_cast<std::size_t>(symbol)] =
                static_cast<std::uint32_t>(lengths[286 + static_cast<std::size_t>(symbol)] + distanceExtraBits(symbol));
        }
        forEachSent(
            tokens,
            [&](std::uint32_t pixel) {
                const auto r = (pixel >> 16) & 0xFF;
                const auto g = (pixel >> 8) & 0xFF;
                const auto b = pixel & 0xFF;
                const int rg = lengths[r] + lengths[g];
                writer.put(litCodes[r] | static_cast<std::uint64_t>(litCodes[g]) << lengths[r] |
                               static_cast<std::uint64_t>(litCodes[b]) << rg,
                           rg + lengths[b]);
            },
            [&] { writer.put(litCodes[0], lengths[0]); },
            [&](std::uint32_t bytes, std::uint32_t distance) {
                const std::size_t symbol = (distance >> 16) & 0x1F;
                const std::uint64_t distanceBits = distCodes[symbol] | static_cast<std::uint64_t>(distance & 0x1FFF)
                                                                           << lengths[286 + symbol];
                const auto distanceLength = static_cast<int>(distanceSize[symbol]);
                const auto piece = [&](std::uint32_t pieceBytes) {
                    const std::uint32_t length = lengthBits[pieceBytes];
                    const int lengthSize = static_cast<int>(length >> 24);
                    writer.put((length & 0xFFFFFF) | distanceBits << lengthSize, lengthSize + distanceLength);
                };
                if (bytes <= kLongestMatch) {
                    piece(bytes);
                } else {
                    forEachPiece(bytes, piece);
                }
            });
        writer.put(litCodes[kEndOfBlock], lengths[kEndOfBlock]);
        out.resize(static_cast<std::size_t>(writer.finish() - out.data()));
    }
    out.resize(out.size() + 4);
    putBigEndian(out.data() + out.size() - 4, adler);
}

// Appends a chunk of the given type whose data is already at out[dataStart..]: its length before
// the type is filled in, its CRC appended.
void appendChunk(std::vector<std::uint8_t>& out, const char* type, std::size_t chunkStart) {
    const std::size_t length = out.size() - chunkStart - 8;
    putBigEndian(out.data() + chunkStart, static_cast<std::uint32_t>(length));
    std::memcpy(out.data() + chunkStart + 4, type, 4);
    const auto crc = crc32(crc32(0, nullptr, 0), out.data() + chunkStart + 4, static_cast<uInt>(length + 4));
    out.resize(out.size() + 4);
    putBigEndian(out.data() + out.size() - 4, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool encodePng(const std::uint32_t* pixels, int width, int height, std::vector<std::uint8_t>& out) {
    out.clear();
    if (width <= 0 || height <= 0 ||
        static_cast<std::uint64_t>(width) * 3 + 1 > 0x7FFFFFFF / static_cast<std::uint64_t>(height)) {
        return false;
    }
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), std::begin(kSignature), std::end(kSignature));
    out.resize(out.size() + 8 + 13);
    std::uint8_t* header = out.data() + 16;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;   // bits per channel
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // the five filters (none used)
    header[12] = 0;  // not interlaced
    appendChunk(out, "IHDR", 8);
    const std::size_t data = out.size();
    out.resize(data + 8);
    compressPicture(pixels, width, height, out);
    if (out.size() - data - 8 > 0x7FFFFFFF) return false;
    appendChunk(out, "IDAT", data);
    const std::size_t end = out.size();
    out.resize(end + 8);
    appendChunk(out, "IEND", end);
    return true;
}

bool writePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    return writePng(path, pixels.data(), width, height);
}

bool writePng(const std::string& path, const std::uint32_t* pixels, int width, int height) {
    static thread_local std::vector<std::uint8_t> file;
    if (pixels == nullptr || !encodePng(pixels, width, height, file)) return false;
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), stream) == file.size();
    const bool closed = std::fclose(stream) == 0;
    if (!(written && closed)) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace plat
