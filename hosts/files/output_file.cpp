#include "hosts/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace hosts {
namespace {

#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
// A file made with O_TMPFILE has no name until it is linked into its folder by its
// descriptor's place in /proc, so a run that is killed leaves nothing behind.
bool unnamed_allowed = true;
bool unnamed_possible() {
  static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
  return unnamed_allowed && proc;
}
#else
bool unnamed_allowed = false;
bool unnamed_possible() { return false; }
#endif

OutputFile::Seam seam;

void note(std::string_view step, const std::string& path) {
  if (seam.step) seam.step(step, path);
}

// The steps that order matters for, each heard by the seam as it is taken.
int synced(int fd, const std::string& path) {
  note("fsync", path);
  return ::fsync(fd);
}

int renamed(const std::string& from, const std::string& to) {
  note("rename", to);
  return ::rename(from.c_str(), to.c_str());
}

std::string reason_of(int error) { return std::strerror(error); }

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a path leads once the links at its end are followed.
struct Target {
  std::string path;     // the file to write (it may not exist yet)
  int descriptor = -1;  // or one of this process's open files (/dev/stdout, /dev/fd/N)
  std::string reason;   // or why neither can be had
};

// Follows links one at a time, as the system would, so that the temporary file goes
// into the folder of the file itself and a link stays a link. Links into /proc are the
// kernel's own (/dev/stdout is /proc/self/fd/1): those name this process's open files,
// which are written as they are, at their place.
Target follow_links(const std::string& path) {
  std::string at = path;
  for (int hops = 0;; ++hops) {
    constexpr std::string_view kOwnFiles[] = {"/proc/self/fd/", "/dev/fd/"};
    for (const std::string_view prefix : kOwnFiles) {
      if (!at.starts_with(prefix)) continue;
      const std::string number = at.substr(prefix.size());
      if (!number.empty() && number.size() < 9 && number.find_first_not_of("0123456789") == std::string::npos)
        return Target{"", std::stoi(number), ""};
    }
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno == ENOENT) return Target{at, -1, ""};
      return Target{"", -1, reason_of(errno)};
    }
    if (!S_ISLNK(st.st_mode)) return Target{at, -1, ""};
    if (hops == 40) return Target{"", -1, reason_of(ELOOP)};
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
    if (n < 0) return Target{"", -1, reason_of(errno)};
    link.resize(static_cast<std::size_t>(n));
    at = link.starts_with('/') || at.find('/') == std::string::npos ? link : folder_of(at) + "/" + link;
  }
}

// The permissions a new file gets: those the system would give it (0666 less the umask).
mode_t new_file_mode() {
  static const mode_t mode = [] {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

std::string random_suffix() {
  std::uint64_t bits = 0;
  if (::getentropy(&bits, sizeof bits) != 0) {
    static std::uint64_t counter = 0;
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(::getpid()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ULL);
  }
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  for (int i = 0; i < 12; ++i, bits /= 36) s += kDigits[bits % 36];
  return s;
}

}  // namespace

// Writes straight to an open descriptor (a device, a FIFO, one of the process's own),
// which the stream then owns; -1 means opening it failed with errno.
std::string OutputFile::write_to(int fd) {
  if (fd < 0) return reason_of(errno);
  stream_.reset(::fdopen(fd, "wb"));
  if (!stream_) {
    const int error = errno;
    ::close(fd);
    return reason_of(error);
  }
  return {};
}

std::string OutputFile::open(const std::string& path) {
  abandon();
  if (path.empty()) return "no file name";
  const Target target = follow_links(path);
  if (!target.reason.empty()) return target.reason;
  if (target.descriptor >= 0) {
    return write_to(::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 3));
  }
  const std::string name = name_of(target.path);
  if (name.empty() || name == "." || name == "..") return "it is a folder";

  mode_t mode = new_file_mode();
  std::optional<std::pair<uid_t, gid_t>> owner;
  struct stat st {};
  const bool replaces = ::stat(target.path.c_str(), &st) == 0;
  if (replaces) {
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (!S_ISREG(st.st_mode)) {
      // A device or a FIFO is a place to write to, not a file to replace.
      return write_to(::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    }
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
      if (errno == EACCES || errno == EPERM) return "this user may not write the file, so it was left as it was";
      return reason_of(errno);
    }
    mode = st.st_mode & 07777;
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) owner.emplace(st.st_uid, st.st_gid);
  } else if (errno != ENOENT) {
    return reason_of(errno);
  }

  const std::string folder = folder_of(target.path);
  struct stat folder_st {};
  if (::stat(folder.c_str(), &folder_st) != 0) {
    if (errno == ENOENT) {
      // Through a link, the file the link names is what cannot be made.
      if (target.path != path) return "it is a link to " + target.path + ", whose folder " + folder + " does not exist";
      return "the folder " + folder + " does not exist";
    }
    return reason_of(errno);
  }
  if (!S_ISDIR(folder_st.st_mode)) return folder + " is not a folder";

  // A hidden name beside the file, never one that exists (O_EXCL) and never through a
  // link (O_EXCL and O_NOFOLLOW), cut so that it stays within the longest file name.
  // Where the file system can, the file has no name at all until it is complete.
  stem_ = folder + "/." + name.substr(0, 200) + ".";
  int fd = -1;
  std::string temporary;
#ifdef O_TMPFILE
  if (unnamed_possible()) fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = stem_ + (seam.suffix ? seam.suffix() : random_suffix()) + ".tmp";
    // Held before it exists, so that no moment passes with a name a signal would leave.
    if (!removed_on_signal_.hold(temporary)) return "too many files being written at once";
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) note("create", temporary);
    if (fd >= 0) break;
    const int error = errno;
    removed_on_signal_.forget();
    temporary.clear();
    errno = error;
    if (error != EEXIST) break;
  }
  if (fd < 0 && (errno == EACCES || errno == EPERM)) {
    // A file is replaced by a new one made beside it, so a file this user may write is
    // still left as it was in a folder they may not write.
    if (replaces) return "this user may not write in the folder " + folder + ", so the file was left as it was";
    return "this user may not write in the folder " + folder;
  }
  if (fd < 0) return "cannot make a file in the folder " + folder + ": " + reason_of(errno);
  // The new file keeps the owner and permissions of the one it replaces, where it may.
  if (owner && ::fchown(fd, owner->first, owner->second) != 0) {
    // Kept as this user's file; the permissions below still apply.
  }
  if (::fchmod(fd, mode) != 0) {
    // The temporary file keeps its private permissions, which lose nothing.
  }
  stream_.reset(::fdopen(fd, "wb"));
  if (!stream_) {
    const int error = errno;
    ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
    removed_on_signal_.forget();
    return reason_of(error);
  }
  temporary_ = temporary;
  target_ = target.path;
  replacing_ = true;
  return {};
}

// Gives a file that has no name yet a hidden one beside its target.
int OutputFile::name_unnamed(int fd) {
  const std::string own = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = stem_ + (seam.suffix ? seam.suffix() : random_suffix()) + ".tmp";
    if (!removed_on_signal_.hold(temporary)) return EMFILE;
    if (::linkat(AT_FDCWD, own.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      note("link", temporary);
      temporary_ = std::move(temporary);
      return 0;
    }
    const int error = errno;
    removed_on_signal_.forget();
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

std::string OutputFile::commit() {
  if (!stream_) return "the file is not open";
  std::FILE* f = stream_.get();
  int error = 0;
  if (std::fflush(f) != 0) error = errno;
  if (error == 0 && std::ferror(f)) error = EIO;
  if (error == 0) note("write", target_);
  if (error == 0 && replacing_ && synced(::fileno(f), target_) != 0) error = errno;
  if (error == 0 && replacing_ && temporary_.empty()) error = name_unnamed(::fileno(f));
  if (std::fclose(stream_.release()) != 0 && error == 0) error = errno;
  if (!replacing_) return error == 0 ? std::string() : reason_of(error);
  if (error == 0 && renamed(temporary_, target_) != 0) error = errno;
  if (error != 0) {
    abandon();
    return reason_of(error);
  }
  temporary_.clear();
  removed_on_signal_.forget();
  replacing_ = false;
  // The new name reaches the disk with the folder.
  if (const int dir = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

void OutputFile::abandon() {
  stream_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  removed_on_signal_.forget();
  temporary_.clear();
  replacing_ = false;
}

void OutputFile::allow_unnamed_files(bool allowed) { unnamed_allowed = allowed; }

void OutputFile::set_seam(Seam hooks) { seam = std::move(hooks); }

std::string write_file(const std::string& path, const std::function<std::string(std::FILE*)>& fill) {
  OutputFile file;
  std::string reason = file.open(path);
  if (reason.empty()) reason = fill(file.stream());
  if (reason.empty()) reason = file.commit();
  return reason.empty() ? reason : path + ": " + reason;
}

bool FileIdentity::same_file(const FileIdentity& other) const {
  if (!regular || !other.regular) return false;
  if (node && other.node) return *node == *other.node;
  return path == other.path;
}

FileIdentity identify_descriptor(int fd, const std::string& path) {
  FileIdentity id;
  id.path = path;
  struct stat st {};
  id.regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (id.regular) id.node.emplace(st.st_dev, st.st_ino);
  return id;
}

FileIdentity identify(const std::string& path) {
  FileIdentity id;
  const Target target = follow_links(path);
  if (target.descriptor >= 0) return identify_descriptor(target.descriptor, path);
  if (!target.reason.empty()) {
    id.regular = false;
    id.path = path;
    return id;
  }
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(target.path, ec), ec);
  id.path = ec ? target.path : full.string();
  struct stat st {};
  if (::stat(target.path.c_str(), &st) == 0) {
    id.node.emplace(st.st_dev, st.st_ino);
    id.regular = S_ISREG(st.st_mode);
  }
  return id;
}

}  // namespace hosts
