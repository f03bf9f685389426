// Loaded with LD_PRELOAD into a test's child process: fsync and fdatasync of a file whose path
// holds the text in LUMO_FAILING_SYNC fail with EIO, as on a disk that cannot write back what it
// took; every other file syncs as usual.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace
{

bool refused(int fd)
{
    const char* part = std::getenv("LUMO_FAILING_SYNC");
    if (!part || !*part)
        return false;
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = ::readlink(link, target, sizeof target - 1);
    if (size < 0)
        return false;
    target[size] = '\0';
    return std::strstr(target, part) != nullptr;
}

template <typename Call> int passOn(const char* name, int fd)
{
    if (refused(fd)) {
        errno = EIO;
        return -1;
    }
    const auto real = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
    return real ? real(fd) : 0;
}

} // namespace

extern "C" int fsync(int fd)
{
    return passOn<int (*)(int)>("fsync", fd);
}

extern "C" int fdatasync(int fd)
{
    return passOn<int (*)(int)>("fdatasync", fd);
}
