/* For tests under wine only, never shipped: wine aborts a pending
 * WaitCommEvent on a serial device whose modem lines it cannot read, and a
 * pseudo-terminal has none (TIOCMGET fails). This answers TIOCMGET on a
 * pseudo-terminal as a cable without handshake lines would: none of the
 * lines it reads is set, and DTR and RTS, which the port drives itself, are
 * as the port last set them (wine reports the port's DTR and RTS control
 * from them). So the simulated module on a pseudo-terminal can stand in for
 * a COM port. Loaded by scripts/wine.sh with LD_PRELOAD. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdarg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

/* The terminal's device number, or 0 for anything but a pseudo-terminal. */
static dev_t PseudoTerminal(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
  const unsigned major = major(st.st_rdev);
  return major >= 136 && major <= 143 ? st.st_rdev : 0; /* Unix98 pseudo-terminal slaves */
}

/* The DTR and RTS that the port set, by terminal. */
static struct {
  dev_t device;
  int lines;
} gDriven[64];
static pthread_mutex_t gDrivenLock = PTHREAD_MUTEX_INITIALIZER;

static int DrivenLines(dev_t device, int change, int set) {
  pthread_mutex_lock(&gDrivenLock);
  int lines = 0;
  for (unsigned i = 0; i < sizeof gDriven / sizeof gDriven[0]; ++i) {
    if (gDriven[i].device != device && gDriven[i].device != 0) continue;
    gDriven[i].device = device;
    if (change) gDriven[i].lines = set & (TIOCM_DTR | TIOCM_RTS);
    lines = gDriven[i].lines;
    break;
  }
  pthread_mutex_unlock(&gDrivenLock);
  return lines;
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
  if (result == 0 || arg == 0) return result;
  const int modemCall = request == TIOCMGET || request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC;
  const dev_t device = modemCall ? PseudoTerminal(fd) : 0;
  if (device == 0) return result;
  const int now = DrivenLines(device, 0, 0);
  const int bits = *(int*)arg;
  if (request == TIOCMGET)
    *(int*)arg = now;
  else
    DrivenLines(device, 1, request == TIOCMSET ? bits : request == TIOCMBIS ? now | bits : now & ~bits);
  errno = saved;
  return 0;
}
