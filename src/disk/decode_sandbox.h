#pragma once
// What the child that decodes an archive gives up before libdsk reads a byte of it, since
// libdsk may run code a hostile archive brings:
//   - new privileges (no_new_privs): nothing it runs can gain any;
//   - every system call but the few the decode makes (a seccomp filter): the others fail with
//     EPERM, so libdsk sees an ordinary failure and the drive stays empty. Memory is never
//     made executable, a signal goes to the child itself only, and a file is opened for
//     reading only unless the child has a scratch directory;
//   - where the kernel has Landlock, every file but those it holds already (its private copy
//     of the archive, reached through /proc/self/fd) and those in its scratch directory.
// Under valgrind, which translates the child's code as it runs, memory may be made executable,
// valgrind's own calls pass and files are not confined.
// What the child holds when it is confined is the caller's to settle (its copy, its image
// file, its end mark).

#include <string>

namespace tabry {

// Confines the calling process for good. `scratch`: the directory in which libdsk may make,
// read and remove the files it unpacks into (empty: none). False when the process could not be
// confined: it must then not decode. The file confinement is left out, and this still
// succeeds, where the kernel lacks Landlock. A process with threads calls LoadSeccomp() before
// it forks the child that calls this.
[[nodiscard]] bool ConfineDecoder(const std::string& scratch);

// Whether the kernel confines the files of a process (Landlock).
[[nodiscard]] bool FileConfinementAvailable();

}  // namespace tabry
