/* For tests under wine only, never shipped: wine aborts a pending
 * WaitCommEvent on a serial device whose modem lines it cannot read, and a
 * pseudo-terminal has none (TIOCMGET fails). This answers TIOCMGET on a
 * pseudo-terminal with "no line set", as a cable without handshake lines
 * would, so that the simulated module on a pseudo-terminal can stand in for
 * a COM port. Loaded by scripts/wine.sh with LD_PRELOAD. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

static int IsPseudoTerminal(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
  const unsigned major = major(st.st_rdev);
  return major >= 136 && major <= 143; /* Unix98 pseudo-terminal slaves */
}

int ioctl(int fd, unsigned long request, ...) {
  static int (*real)(int, unsigned long, ...);
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  if (!real) real = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
  const int saved = errno;
  const int result = real(fd, request, arg);
  if (result < 0 && request == TIOCMGET && arg != 0 && IsPseudoTerminal(fd)) {
    *(int*)arg = 0;
    errno = saved;
    return 0;
  }
  return result;
}
