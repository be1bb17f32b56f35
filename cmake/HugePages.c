/* Preloaded into the compilers and the linker while a tree builds (CMakeLists.txt): every large
 * anonymous mapping a program makes is offered transparent huge pages (madvise), where the
 * kernel gives them on request only. GCC's garbage-collected heap is made of such mappings; on
 * huge pages a compile takes a fifth to a third less processor time, fewer page faults and
 * fewer misses of the address cache. Nothing else about the mapping changes. */
#define _GNU_SOURCE
#include <stddef.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

/* The system call takes mmap's own arguments on these; elsewhere the library is empty. */
#if defined(__x86_64__) || defined(__aarch64__)
void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    void* mapped = (void*)syscall(SYS_mmap, address, length, protection, flags, fd, offset);
    if (mapped != MAP_FAILED && (flags & MAP_ANONYMOUS) && length >= ((size_t)1 << 20))
        madvise(mapped, length, MADV_HUGEPAGE);
    return mapped;
}

void* mmap64(void* address, size_t length, int protection, int flags, int fd, off_t offset)
    __attribute__((alias("mmap")));
#endif
