#pragma once
// Whether two paths name one file. Two names of one file (a symbolic link, "./", "..", a
// folder reached another way) are one file: existing files are compared by device and inode,
// a file not yet on disk by its folder's real path and its name.
#include <QString>

namespace vqz::ide {

bool SameFile(const QString& a, const QString& b);

}  // namespace vqz::ide
