/*
 * Decides whether two paths name one file by running stat on both. When both exist it compares
 * device and inode; otherwise it compares the paths after RealPath has resolved their folders'
 * links.
 */
#include "ide/core/FileIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace vqz::ide {
namespace {

// The path with its folder's links resolved, where the folder exists.
QString RealPath(const QString& path) {
    const QFileInfo info(QDir::cleanPath(path));
    // canonicalFilePath is empty when the folder does not exist, and then the plain absolute path
    // is used instead.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

}  // namespace

bool SameFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    const bool hasA = ::stat(QFile::encodeName(a).constData(), &sa) == 0;
    const bool hasB = ::stat(QFile::encodeName(b).constData(), &sb) == 0;
    if (hasA && hasB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return RealPath(a) == RealPath(b);
}

}  // namespace vqz::ide
