// Writing the files a host makes (screenshots, traces, saved pictures) so that nothing
// the user had is lost: a regular file, or a path that names nothing yet, is written to
// a temporary file of a fresh, unguessable name in the same folder and takes the old
// file's place only once it is complete, so a failure (a full disk, a killed run)
// leaves any older file as it was. Where the file system allows, the new file has no
// name until it is complete, so even a killed run leaves nothing; elsewhere a signal
// that ends the run removes it (process.h). A link is followed to the file it names. A path that
// names no regular file (a device, a FIFO, /dev/stdout) is written to directly.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/files/process.h"

namespace hosts {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// One file being written. Reasons are one line, without the path.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { abandon(); }

  // Starts writing `path`. Returns an empty string, or why it cannot be written: a
  // folder, a missing folder, a file this user may not write.
  std::string open(const std::string& path);
  [[nodiscard]] std::FILE* stream() const { return stream_.get(); }

  // Finishes: everything written reaches the disk, then the file takes its place.
  // Returns an empty string, or the reason (and any older file is as it was).
  std::string commit();

  // Drops what was written; any older file stays as it was.
  void abandon();

  // Whether a new file may be made without a name (O_TMPFILE) where the system allows
  // it; when not, it has its hidden temporary name from the start. For tests.
  static void allow_unnamed_files(bool allowed);

  // For tests that watch the writer: `step` hears each step on the disk as it is taken
  // ("create" a hidden name, "write", "fsync", "link" a name to an unnamed file,
  // "rename") with the path it concerns; `suffix` gives the random part of each hidden
  // name. Empty members leave the writer as it is.
  struct Seam {
    std::function<void(std::string_view step, const std::string& path)> step;
    std::function<std::string()> suffix;
  };
  static void set_seam(Seam seam);

 private:
  std::string write_to(int fd);
  int name_unnamed(int fd);

  File stream_;
  bool replacing_ = false;  // written beside the target, then renamed over it
  std::string temporary_;   // the hidden name, once it has one
  std::string stem_;        // the hidden names' start
  std::string target_;
  RemovedOnSignal removed_on_signal_;
};

// Writes the file `path` whole: `fill` writes its contents to the stream and returns an
// empty string or a reason. Returns an empty string or "PATH: reason".
std::string write_file(const std::string& path, const std::function<std::string(std::FILE*)>& fill);

// What a path names once its links are followed, to tell whether two paths name the
// same file before either is written. A path to one of the process's open files
// (/dev/stdin, /proc/self/fd/N) names the file open there.
struct FileIdentity {
  std::string path;                             // absolute, links followed where they exist
  std::optional<std::pair<dev_t, ino_t>> node;  // the file, when it exists
  bool regular = true;                          // a regular file or nothing yet
  [[nodiscard]] bool same_file(const FileIdentity& other) const;
};
FileIdentity identify(const std::string& path);
// The file open on descriptor `fd`, described as `path`.
FileIdentity identify_descriptor(int fd, const std::string& path);

}  // namespace hosts
