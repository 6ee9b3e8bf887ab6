/* Loaded with LD_PRELOAD into 32-bit programs that run under qemu-user (Wine's loader and its
 * processes). qemu 7.2 takes mmap's MAP_FIXED_NOREPLACE as a mere hint and maps elsewhere when
 * the range is taken; the kernel fails with EEXIST instead. Wine reserves its address ranges
 * relying on that failure; given another address it keeps searching (tens of seconds per
 * process start) or gives up ("failed to map the shared user data"). This gives the flag its
 * kernel meaning back: a mapping that does not land at the address asked for is undone and
 * reported as EEXIST. Everything else passes through unchanged. Built for 64-bit it is empty:
 * the 64-bit programs of the same run load it without effect. */
#define _GNU_SOURCE
#if defined(__i386__)
#include <errno.h>
#include <stdint.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

static void *map_pages(void *addr, size_t length, int prot, int flags, int fd, uint64_t offset) {
    if (offset & 4095) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    long result = syscall(SYS_mmap2, addr, length, prot, flags, fd, (unsigned long)(offset >> 12));
    return result == -1 ? MAP_FAILED : (void *)result;
}

static void *map(void *addr, size_t length, int prot, int flags, int fd, uint64_t offset) {
    if (!(flags & MAP_FIXED_NOREPLACE) || (flags & MAP_FIXED))
        return map_pages(addr, length, prot, flags, fd, offset);
    void *got = map_pages(addr, length, prot, flags & ~MAP_FIXED_NOREPLACE, fd, offset);
    if (got == MAP_FAILED || got == addr)
        return got;
    munmap(got, length);
    errno = EEXIST;
    return MAP_FAILED;
}

void *mmap(void *addr, size_t length, int prot, int flags, int fd, off_t offset) {
    return map(addr, length, prot, flags, fd, (uint64_t)(uint32_t)offset);
}

void *mmap64(void *addr, size_t length, int prot, int flags, int fd, off64_t offset) {
    return map(addr, length, prot, flags, fd, (uint64_t)offset);
}
#endif
