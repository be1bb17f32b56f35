// Fixed-size byte areas that hold every sizeable table and scratch area of the game.
//
// A block is taken once from one private heap shared by all blocks and given back once; it
// is never resized. Every pointer and copy is clamped to the block, so a bad offset reads or
// writes nothing outside it. The heap comes into being with the first block and goes away
// when a block is destroyed while no block holds an allocation.
#pragma once

#include <cstdint>

namespace qv {

class MemoryBlock {
public:
    MemoryBlock();   // unallocated; creates the shared heap when there is none
    ~MemoryBlock();  // frees, then drops the heap when no block holds an allocation

    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    // 1 on success. Fails (0, nothing changed) when the block already holds an allocation
    // or the memory cannot be had. The bytes start out zero. A 0-byte allocation succeeds
    // with a non-null pointer.
    int allocate(std::uint32_t bytes);
    // Gives the bytes back; nothing when unallocated. The heap stays.
    void free();
    bool isAllocated() const { return data_ != nullptr; }

    // data + min(offset, size); null when unallocated.
    std::uint8_t* pointer(std::uint32_t offset = 0) const;
    // direction 0: buffer -> block, 1: block -> buffer, anything else copies nothing.
    // Returns the length after clamping to the block (0 when unallocated).
    std::uint32_t copy(int direction, std::uint32_t offset, void* buffer,
                       std::uint32_t length);
    std::uint32_t read(std::uint32_t offset, void* buffer, std::uint32_t length) const;

    // Puts bytes (from std::malloc or std::calloc, exactly as many as the block holds) in place
    // of the block's own and hands those back through the same pointer, so that a whole table
    // staged elsewhere takes the block's place at once (a load). False, nothing exchanged, when
    // the block is unallocated or of another size.
    bool exchangeBytes(std::uint8_t*& bytes, std::uint32_t size);

    std::uint8_t* data() const { return data_; }
    std::uint32_t size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::uint32_t size_ = 0;
};

// The names the rest of the game calls.
inline int allocateMemoryBlock(MemoryBlock& block, std::uint32_t bytes) {
    return block.allocate(bytes);
}
inline void freeMemoryBlock(MemoryBlock& block) { block.free(); }
inline bool isMemoryBlockAllocated(const MemoryBlock& block) { return block.isAllocated(); }
inline std::uint8_t* memoryBlockPointer(const MemoryBlock& block, std::uint32_t offset) {
    return block.pointer(offset);
}
inline std::uint32_t memoryBlockCopy(MemoryBlock& block, int direction, std::uint32_t offset,
                                     void* buffer, std::uint32_t length) {
    return block.copy(direction, offset, buffer, length);
}
inline std::uint32_t readMemoryBlock(const MemoryBlock& block, std::uint32_t offset,
                                     void* buffer, std::uint32_t length) {
    return block.read(offset, buffer, length);
}

// Blocks that hold an allocation right now, global and member blocks alike.
std::int32_t liveBlockCount();
// Whether the shared heap exists at the moment.
bool blockHeapExists();

// Makes heap creation and every allocation fail while set, so that tests can reach the
// failure paths a real machine almost never shows.
void setBlockHeapFailureForTests(bool fail);

}  // namespace qv
