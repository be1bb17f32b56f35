#include "tools/kit/PackWriter.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "tools/kit/OutputFile.h"

namespace kit {
namespace pack {
namespace {

constexpr std::uint32_t kHeaderSize = 272;
constexpr std::uint32_t kLiteralTableOffset = 16;
constexpr std::uint32_t kRecordSize = 12;
constexpr std::uint32_t kMinMatch = 3;
// Longer copies are split; a split costs a few bits per 256 KiB.
constexpr std::uint32_t kMaxMatch = 1u << 18;
// Candidates looked at per position: the speed of the kit against a few per cent of size.
constexpr int kChainDepth = 32;
// A copy this long is good enough: neither further candidates nor a lazy step are tried.
constexpr std::uint32_t kNiceLength = 128;

// Hash buckets grow with the entry so that chains hold mostly real three-byte matches.
int hashBitsFor(std::size_t n) {
    return std::clamp(static_cast<int>(std::bit_width(n)), 10, 22);
}

struct Match {
    std::uint32_t distance = 0;
    std::uint32_t length = 0;
    std::int64_t savings = 0;  // bits saved against sending the same bytes as literals
};

// How far the bytes at there and here agree past the first kMinMatch, up to limit: eight
// bytes are compared at a time, and the first that differs is found in their difference.
std::uint32_t matchLength(const std::uint8_t* there, const std::uint8_t* here, std::uint32_t limit) {
    std::uint32_t length = kMinMatch;
    if constexpr (std::endian::native == std::endian::little) {
        while (limit - length >= 8) {
            std::uint64_t a = 0, b = 0;
            std::memcpy(&a, there + length, 8);
            std::memcpy(&b, here + length, 8);
            if (a != b) return length + static_cast<std::uint32_t>(std::countr_zero(a ^ b)) / 8;
            length += 8;
        }
    }
    while (length < limit && there[length] == here[length]) ++length;
    return length;
}

// The matcher's tables, kept between the entries a thread packs (every entry is packed twice,
// and memory newly taken from the system costs a page fault a page on first touch). They only
// grow: a chain link is written when its position is inserted, before any chain reaches it,
// and the prefix sums are written whole, so neither needs clearing.
struct MatcherTables {
    std::vector<std::int32_t> head;
    std::vector<std::int32_t> prev;
    std::vector<std::uint64_t> literalPrefix;
};

thread_local MatcherTables tMatcherTables;

// Finds copies through hash chains of three-byte prefixes; positions are inserted in
// increasing order as the parse moves on.
class Matcher {
public:
    Matcher(std::span<const std::uint8_t> data, const std::array<int, 256>& literalBits)
        : data_(data),
          hashBits_(hashBitsFor(data.size())),
          head_(tMatcherTables.head),
          prev_(tMatcherTables.prev),
          literalPrefix_(tMatcherTables.literalPrefix) {
        head_.assign(std::size_t{1} << hashBits_, -1);
        if (prev_.size() < data.size()) prev_.resize(data.size());
        if (literalPrefix_.size() < data.size() + 1) literalPrefix_.resize(data.size() + 1);
        literalPrefix_[0] = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            literalPrefix_[i + 1] = literalPrefix_[i] + literalBits[data[i]];
        }
    }
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    Match find(std::uint32_t pos) {
        insertUpTo(pos);
        Match best;
        const std::uint32_t n = static_cast<std::uint32_t>(data_.size());
        if (pos + kMinMatch > n) return best;
        const std::uint32_t maxLength = std::min(n - pos, kMaxMatch);
        const std::uint8_t* here = data_.data() + pos;
        std::int32_t candidate = head_[hash(pos)];
        for (int depth = 0; candidate >= 0 && depth < kChainDepth;
             ++depth, candidate = prev_[static_cast<std::size_t>(candidate)]) {
            const std::uint8_t* there = data_.data() + candidate;
            // A farther copy saves more only when it is longer: each byte it lacks would have
            // saved at least two bits (the shortest literal), and its shorter length code saves
            // at most two bits a byte, while its distance code is no shorter. A candidate that
            // differs at the best's length is passed over without measuring it (it is shorter
            // than the best, which ended the search already if it was long enough to).
            if (best.length > 0 && best.length < maxLength && there[best.length] != here[best.length]) continue;
            if (there[0] != here[0] || there[1] != here[1] || there[2] != here[2]) continue;
            const std::uint32_t length = matchLength(there, here, maxLength);
            std::uint32_t distance = pos - static_cast<std::uint32_t>(candidate);
            std::int64_t savings =
                static_cast<std::int64_t>(literalPrefix_[pos + length] - literalPrefix_[pos]) -
                codeBits(std::uint64_t{distance} + 256) - codeBits(length - kMinMatch);
            if (savings > best.savings) best = {distance, length, savings};
            // Nearer candidates come first, so nothing later can beat a full-length copy.
            if (length == maxLength || length >= kNiceLength) break;
        }
        return best;
    }

private:
    std::uint32_t hash(std::uint32_t pos) const {
        std::uint32_t key = static_cast<std::uint32_t>(data_[pos]) << 16 |
                            static_cast<std::uint32_t>(data_[pos + 1]) << 8 | data_[pos + 2];
        return (key * 2654435761u) >> (32 - hashBits_);
    }

    void insertUpTo(std::uint32_t pos) {
        const std::uint32_t n = static_cast<std::uint32_t>(data_.size());
        for (; inserted_ < pos && inserted_ + kMinMatch <= n; ++inserted_) {
            std::uint32_t h = hash(inserted_);
            prev_[inserted_] = head_[h];
            head_[h] = static_cast<std::int32_t>(inserted_);
        }
    }

    std::span<const std::uint8_t> data_;
    int hashBits_;
    std::vector<std::int32_t>& head_;
    std::vector<std::int32_t>& prev_;
    std::vector<std::uint64_t>& literalPrefix_;
    std::uint32_t inserted_ = 0;
};

void putBigEndian32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v >> 24);
    out[at + 1] = static_cast<std::uint8_t>(v >> 16);
    out[at + 2] = static_cast<std::uint8_t>(v >> 8);
    out[at + 3] = static_cast<std::uint8_t>(v);
}

struct PackedSet {
    std::vector<std::vector<std::uint8_t>> stored;  // empty vector for "store plain"
    std::uint64_t total = 0;
};

PackedSet packAll(const std::vector<std::vector<std::uint8_t>>& entries,
                  const std::array<std::uint8_t, 256>& table,
                  std::array<std::uint64_t, 256>* literalsUsed) {
    PackedSet set;
    for (const auto& entry : entries) {
        std::array<std::uint64_t, 256> used{};
        std::vector<std::uint8_t> packed = packEntry(entry, table, &used);
        // Plain storage is marked by stored size == unpacked size, so a packed stream is
        // kept only when it is strictly smaller.
        if (!packed.empty() && packed.size() < entry.size()) {
            set.total += packed.size();
            if (literalsUsed != nullptr) {
                for (int b = 0; b < 256; ++b) (*literalsUsed)[b] += used[b];
            }
            set.stored.push_back(std::move(packed));
        } else {
            set.total += entry.size();
            set.stored.emplace_back();
        }
    }
    return set;
}

}  // namespace

int codeBits(std::uint64_t v) { return 2 * (std::bit_width(v + 2) - 1); }

void BitWriter::putBits(std::uint64_t value, int count) {
    // As many of the bits, from the top, as the current byte has room for at a time.
    while (count > 0) {
        const int take = std::min(8 - used_, count);
        const auto chunk = static_cast<unsigned>((value >> (count - take)) & ((1u << take) - 1));
        current_ = static_cast<std::uint8_t>(current_ << take | chunk);
        used_ += take;
        count -= take;
        if (used_ == 8) {
            bytes_.push_back(current_);
            current_ = 0;
            used_ = 0;
        }
    }
}

void BitWriter::putCode(std::uint64_t v) {
    // v = 2^(k+1) - 2 + b with b in k + 1 bits.
    int k = static_cast<int>(std::bit_width(v + 2)) - 2;
    putBits((std::uint64_t{1} << k) - 1, k);
    putBits(0, 1);
    putBits(v - ((std::uint64_t{2} << k) - 2), k + 1);
}

std::vector<std::uint8_t> BitWriter::finish() {
    if (used_ > 0) {
        bytes_.push_back(static_cast<std::uint8_t>(current_ << (8 - used_)));
        current_ = 0;
        used_ = 0;
    }
    return std::move(bytes_);
}

std::array<std::uint8_t, 256> literalTableFor(const std::array<std::uint64_t, 256>& frequency) {
    std::array<int, 256> order;
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return frequency[a] > frequency[b]; });
    std::array<std::uint8_t, 256> table;
    for (int c = 0; c < 256; ++c) table[c] = static_cast<std::uint8_t>(order[c]);
    return table;
}

std::vector<std::uint8_t> packEntry(std::span<const std::uint8_t> data,
                                    const std::array<std::uint8_t, 256>& literalTable,
                                    std::array<std::uint64_t, 256>* literalsUsed) {
    std::array<int, 256> codeOf{};
    std::array<int, 256> literalBits{};
    // A table with a byte twice sends it by its first (shortest) code.
    for (int c = 255; c >= 0; --c) codeOf[literalTable[c]] = c;
    std::array<bool, 256> present{};
    for (int c = 0; c < 256; ++c) present[literalTable[c]] = true;
    for (int b = 0; b < 256; ++b) {
        // A byte missing from the table can only travel inside copies; make literals of it
        // impossible by pricing them out, and refuse below if one is still needed.
        literalBits[b] = present[b] ? codeBits(static_cast<std::uint64_t>(codeOf[b])) : 1 << 20;
    }

    BitWriter bits;
    Matcher matcher(data, literalBits);
    const std::uint32_t n = static_cast<std::uint32_t>(data.size());
    auto emitLiteral = [&](std::uint32_t pos) {
        bits.putCode(static_cast<std::uint64_t>(codeOf[data[pos]]));
        if (literalsUsed != nullptr) ++(*literalsUsed)[data[pos]];
        return present[data[pos]];
    };

    // Greedy parse with one step of lazy look-ahead: a copy is deferred by a byte when the
    // copy starting at the next byte saves more.
    std::uint32_t pos = 0;
    Match current = matcher.find(0);
    while (pos < n) {
        if (current.savings <= 0) {
            if (!emitLiteral(pos)) return {};
            ++pos;
            current = matcher.find(pos);
            continue;
        }
        if (pos + 1 < n && current.length < kNiceLength) {
            Match next = matcher.find(pos + 1);
            if (next.savings > current.savings) {
                if (!emitLiteral(pos)) return {};
                ++pos;
                current = next;
                continue;
            }
        }
        bits.putCode(std::uint64_t{current.distance} + 256);
        bits.putCode(current.length - kMinMatch);
        pos += current.length;
        current = matcher.find(pos);
    }
    return bits.finish();
}

}  // namespace pack

void PackWriter::addEntry(std::span<const std::uint8_t> bytes) {
    entries_.emplace_back(bytes.begin(), bytes.end());
}

void PackWriter::addEntry(std::vector<std::uint8_t>&& bytes) { entries_.push_back(std::move(bytes)); }

bool PackWriter::build(std::vector<std::uint8_t>& archive) const {
    using namespace pack;
    archive.clear();
    for (const auto& entry : entries_) {
        // Chain links are 32-bit signed positions.
        if (entry.size() > INT32_MAX) return false;
    }

    // The literal table is shared by every entry. A first pass orders it by how often each
    // byte occurs; a second by how often each byte was actually sent as a literal. The
    // smaller result wins.
    std::array<std::uint64_t, 256> occurrences{};
    for (const auto& entry : entries_) {
        for (std::uint8_t b : entry) ++occurrences[b];
    }
    std::array<std::uint8_t, 256> table = literalTableFor(occurrences);
    std::array<std::uint64_t, 256> literals{};
    PackedSet packed = packAll(entries_, table, &literals);
    if (std::any_of(literals.begin(), literals.end(), [](std::uint64_t f) { return f != 0; })) {
        std::array<std::uint8_t, 256> refined = literalTableFor(literals);
        PackedSet second = packAll(entries_, refined, nullptr);
        if (second.total < packed.total) {
            table = refined;
            packed = std::move(second);
        }
    }

    const std::uint64_t count = entries_.size();
    const std::uint64_t directorySize = std::max<std::uint64_t>(count, 1) * kRecordSize;
    const std::uint64_t fileSize = kHeaderSize + directorySize + packed.total;
    if (fileSize > UINT32_MAX) return false;

    archive.assign(static_cast<std::size_t>(kHeaderSize + directorySize), 0);
    std::copy(table.begin(), table.end(), archive.begin() + kLiteralTableOffset);
    if (count == 0) {
        // The entry count comes from the first record's data offset: 272 means none.
        putBigEndian32(archive, kHeaderSize + 8, kHeaderSize);
        return true;
    }
    archive.reserve(static_cast<std::size_t>(fileSize));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto& plain = entries_[i];
        const auto& stored = packed.stored[i];
        const auto& bytes = stored.empty() ? plain : stored;
        std::size_t record = kHeaderSize + i * kRecordSize;
        putBigEndian32(archive, record, static_cast<std::uint32_t>(bytes.size()));
        putBigEndian32(archive, record + 4, static_cast<std::uint32_t>(plain.size()));
        putBigEndian32(archive, record + 8, static_cast<std::uint32_t>(archive.size()));
        archive.insert(archive.end(), bytes.begin(), bytes.end());
    }
    return true;
}

bool PackWriter::writeFile(const std::string& path) const {
    std::vector<std::uint8_t> archive;
    return build(archive) && writeOutputFile(path, archive);
}

}  // namespace kit
