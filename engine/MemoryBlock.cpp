/*
 * Each block owns one calloc area, while a record and a live count shared by the whole file track
 * them all. Constructor and allocate both create the record on demand; free settles the counts,
 * and the destructor drops the record once the count is zero.
 */
#include "engine/MemoryBlock.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace qv {
namespace {

// The heap's own bookkeeping. The bytes come from the C allocator's calloc.
struct BlockHeap {
    std::uint64_t bytesInUse = 0;
};

// Constant-initialised so that the global blocks, constructed before main, may use them.
constinit BlockHeap* blockHeap = nullptr;
constinit std::int32_t liveBlocks = 0;
constinit bool failForTests = false;

bool ensureHeap() {
    if (blockHeap == nullptr && !failForTests) blockHeap = new (std::nothrow) BlockHeap;
    return blockHeap != nullptr;
}

}  // namespace

MemoryBlock::MemoryBlock() { ensureHeap(); }

MemoryBlock::~MemoryBlock() {
    free();
    // Unallocated blocks may outlive the record; their next allocate makes a new one.
    if (liveBlocks == 0 && blockHeap != nullptr) {
        delete blockHeap;
        blockHeap = nullptr;
    }
}

int MemoryBlock::allocate(std::uint32_t bytes) {
    if (data_ != nullptr) return 0;
    // ensureHeap succeeds on an existing heap even under the test flag, so the flag is tested
    // again.
    if (!ensureHeap() || failForTests) return 0;
    // Cleared so that a table whose file is missing never shows stale heap bytes.
    void* memory = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (memory == nullptr) return 0;
    data_ = static_cast<std::uint8_t*>(memory);
    // Stays 0 for a 0-byte request, so copies clamp to nothing.
    size_ = bytes;
    blockHeap->bytesInUse += bytes;
    ++liveBlocks;
    return 1;
}

void MemoryBlock::free() {
    if (data_ == nullptr) return;
    std::free(data_);
    if (blockHeap != nullptr) blockHeap->bytesInUse -= size_;
    --liveBlocks;
    data_ = nullptr;
    size_ = 0;
}

bool MemoryBlock::exchangeBytes(std::uint8_t*& bytes, std::uint32_t size) {
    if (data_ == nullptr || bytes == nullptr || size != size_) return false;
    // Equal sizes leave size_ and bytesInUse correct. Pointers taken earlier now refer to the
    // caller's bytes.
    std::swap(data_, bytes);
    return true;
}

std::uint8_t* MemoryBlock::pointer(std::uint32_t offset) const {
    if (data_ == nullptr) return nullptr;
    return data_ + (offset < size_ ? offset : size_);
}

std::uint32_t MemoryBlock::copy(int direction, std::uint32_t offset, void* buffer, std::uint32_t length) {
    if (data_ == nullptr) return 0;
    if (offset > size_) offset = size_;
    // Offset is clamped first, so this subtraction cannot wrap: in 100 bytes, offset 90 and length
    // 20 copy 10.
    if (length > size_ - offset) length = size_ - offset;
    if (length != 0) {
        if (direction == 0) {
            std::memmove(data_ + offset, buffer, length);
        } else if (direction == 1) {
            std::memmove(buffer, data_ + offset, length);
        }
    }
    return length;
}

std::uint32_t MemoryBlock::read(std::uint32_t offset, void* buffer,
                                std::uint32_t length) const {
    // Direction 1 only reads the block, so casting const away changes nothing.
    return const_cast<MemoryBlock*>(this)->copy(1, offset, buffer, length);
}

std::int32_t liveBlockCount() { return liveBlocks; }

bool blockHeapExists() { return blockHeap != nullptr; }

void setBlockHeapFailureForTests(bool fail) { failForTests = fail; }

}  // namespace qv
