// Serial ports over termios: termios2 for the baud rate (any value), the
// classic calls for the rest.
#include "Platform/serial_device.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "Platform/win_error.h"

// <asm/termbits.h> and <termios.h> cannot share a file; the few classic
// calls needed are the ioctls below.

namespace platform {

namespace {

int as_fd(serial_handle handle) { return static_cast<int>(handle); }

uint32_t last_error() { return win_error::from_errno(errno); }

tcflag_t size_flag(uint32_t bits) {
  switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

}  // namespace

std::string serial_default_device(int channel) {
  char path[32];
  if (channel >= 1 && channel <= 32) std::snprintf(path, sizeof path, "/dev/ttyS%d", channel - 1);
  else if (channel >= 33 && channel <= 64) std::snprintf(path, sizeof path, "/dev/ttyUSB%d", channel - 33);
  else if (channel >= 65 && channel <= 96) std::snprintf(path, sizeof path, "/dev/ttyACM%d", channel - 65);
  else return "";
  return path;
}

uint32_t serial_open(const char* device, serial_handle* handle) {
  *handle = invalid_serial;
  if (device == nullptr || *device == 0) return win_error::file_not_found;
  int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return last_error();
  // A tty must be a tty: a plain file is no port.
  termios2 probe{};
  if (ioctl(fd, TCGETS2, &probe) != 0) {
    ::close(fd);
    return win_error::file_not_found;
  }
  // TIOCEXCL keeps other programs out, but not the superuser; the lock
  // keeps out every other opener that asks for it, root included.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return win_error::sharing_violation;
  }
  if (ioctl(fd, TIOCEXCL) != 0) {
    uint32_t code = last_error();
    ::close(fd);
    return code;
  }
  *handle = fd;
  return 0;
}

void serial_close(serial_handle handle) {
  if (handle == invalid_serial) return;
  ioctl(as_fd(handle), TIOCNXCL);
  ::close(as_fd(handle));
}

uint32_t serial_probe(const char* device) {
  if (device == nullptr || *device == 0) return win_error::file_not_found;
  int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // A port counts when it opens or is busy (held open elsewhere).
  if (fd < 0) return errno == EBUSY ? 0u : uint32_t{win_error::file_not_found};
  termios2 probe{};
  // A serial driver entry without hardware behind it fails its settings.
  uint32_t result = ioctl(fd, TCGETS2, &probe) == 0 ? 0u : uint32_t{win_error::file_not_found};
  ::close(fd);
  return result;
}

serial_flags_s serial_encode(const serial_settings_s& settings) {
  serial_flags_s f{};
  // Raw bytes: no line editing, translation, echo or signals; BOTHER takes
  // the speeds as numbers, in both directions.
  f.input = IGNBRK;
  f.control = CREAD | CLOCAL | size_flag(settings.bits) | BOTHER | (BOTHER << IBSHIFT);
  f.speed = settings.baud_rate;
  // One and a half stop bits exist with 5 data bits, where CSTOPB means it.
  if (settings.stop_bits == 1 || settings.stop_bits == 2) f.control |= CSTOPB;
  switch (settings.parity) {
    case 1: f.control |= PARENB | PARODD; break;
    case 2: f.control |= PARENB; break;
    case 3: f.control |= PARENB | PARODD | CMSPAR; break;
    case 4: f.control |= PARENB | CMSPAR; break;
    default: break;
  }
  if (settings.parity != 0) f.input |= INPCK;
  if (settings.handshaking == 1) f.input |= IXON | IXOFF;
  if (settings.handshaking == 2) f.control |= CRTSCTS;
  return f;
}

serial_settings_s serial_decode(const serial_flags_s& f) {
  serial_settings_s settings{};
  settings.baud_rate = f.speed;
  switch (f.control & CSIZE) {
    case CS5: settings.bits = 5; break;
    case CS6: settings.bits = 6; break;
    case CS7: settings.bits = 7; break;
    default: settings.bits = 8; break;
  }
  settings.stop_bits = (f.control & CSTOPB) ? (settings.bits == 5 ? 1 : 2) : 0;
  if ((f.control & PARENB) && (f.input & INPCK)) {
    bool odd = f.control & PARODD;
    settings.parity = (f.control & CMSPAR) ? (odd ? 3 : 4) : (odd ? 1 : 2);
  }
  settings.handshaking = (f.control & CRTSCTS) ? 2 : (f.input & (IXON | IXOFF)) ? 1 : 0;
  return settings;
}

uint32_t serial_apply(serial_handle handle, const serial_settings_s& settings) {
  termios2 t{};
  if (ioctl(as_fd(handle), TCGETS2, &t) != 0) return last_error();
  serial_flags_s f = serial_encode(settings);
  t.c_iflag = f.input;
  t.c_oflag = 0;
  t.c_lflag = 0;
  t.c_cflag = f.control;
  t.c_ispeed = t.c_ospeed = f.speed;
  t.c_cc[VSTART] = 0x11;
  t.c_cc[VSTOP] = 0x13;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (ioctl(as_fd(handle), TCSETS2, &t) != 0) return last_error();
  // RTS follows the handshaking: on for 0, 1 and 2, off otherwise; DTR on.
  int lines = TIOCM_DTR;
  ioctl(as_fd(handle), TIOCMBIS, &lines);
  lines = TIOCM_RTS;
  ioctl(as_fd(handle), settings.handshaking <= 2 ? TIOCMBIS : TIOCMBIC, &lines);
  return 0;
}

uint32_t serial_read_settings(serial_handle handle, serial_settings_s* settings) {
  *settings = {};
  termios2 t{};
  if (ioctl(as_fd(handle), TCGETS2, &t) != 0) return last_error();
  *settings = serial_decode({t.c_cflag, t.c_iflag, t.c_ospeed});
  return 0;
}

int serial_input_count(serial_handle handle) {
  int count = 0;
  if (handle == invalid_serial || ioctl(as_fd(handle), FIONREAD, &count) != 0) return -1;
  return count;
}

int serial_output_count(serial_handle handle) {
  int count = 0;
  if (handle == invalid_serial || ioctl(as_fd(handle), TIOCOUTQ, &count) != 0) return -1;
  return count;
}

int64_t serial_read(serial_handle handle, void* data, size_t size, uint32_t* error) {
  *error = 0;
  ssize_t got;
  do {
    got = ::read(as_fd(handle), data, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    if (errno == EAGAIN) return 0;
    *error = last_error();
  }
  return got;
}

int64_t serial_write(serial_handle handle, const void* data, size_t size, uint32_t* error) {
  *error = 0;
  ssize_t put;
  do {
    put = ::write(as_fd(handle), data, size);
  } while (put < 0 && errno == EINTR);
  if (put < 0) {
    if (errno == EAGAIN) return 0;
    *error = last_error();
  }
  return put;
}

uint32_t serial_read_device_settings(const char* device, serial_settings_s* settings) {
  *settings = {};
  int fd = ::open(device ? device : "", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return last_error();
  uint32_t result = serial_read_settings(fd, settings);
  ::close(fd);
  return result;
}

void serial_purge_input(serial_handle handle) {
  if (handle != invalid_serial) ioctl(as_fd(handle), TCFLSH, TCIFLUSH);
}

void serial_purge_output(serial_handle handle) {
  if (handle != invalid_serial) ioctl(as_fd(handle), TCFLSH, TCOFLUSH);
}

}  // namespace platform
