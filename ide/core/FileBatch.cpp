/*
 * Writes a group of files so that they all change or none do. Commit first creates and fills a
 * temporary beside each target. Then, target by target, it moves any existing file to a free
 * parking name and renames the temporary into place. Any exception runs Undo, which works back
 * through the items, restores parked files and removes temporaries, and then rethrows. On success,
 * the parked files are deleted and each touched folder is synced once.
 */
#include "ide/core/FileBatch.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <set>
#include <unistd.h>

#include "ide/core/DocumentName.h"
#include "ide/core/FileErrors.h"
#include "platform/AtomicFile.h"
#include "qtsupport/SystemReason.h"

namespace vqz::ide {
namespace {

bool Taken(const QString& path) {
    const QFileInfo info(path);
    // isSymLink also catches a link whose target is missing, which exists() alone would report as
    // absent.
    return info.exists() || info.isSymLink();
}

// Renames without replacing anything and without copying: the names stay in their folder.
void Move(const QString& from, const QString& to) {
    // std::rename would silently replace an existing file, so an existing name is reported as
    // EEXIST first.
    if (Taken(to)) ThrowFileError("mesCantWriteFile", "Не удалось записать файл", to, SystemReason(EEXIST).toStdString());
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        ThrowFileError("mesCantWriteFile", "Не удалось записать файл", to, SystemReason(errno).toStdString());
}

}  // namespace

QString ParkingPlace(const QString& target) {
    const QString folder = QFileInfo(target).absolutePath() + QLatin1Char('/');
    // Tries ".~replaced0", then ".~replaced1", and so on, and returns the first name not taken.
    for (int n = 0;; ++n) {
        const QString place = folder + QStringLiteral(".~replaced%1").arg(n);
        if (!Taken(place)) return place;
    }
}

void FileBatch::Add(const QString& target, Writer write) {
    items_.push_back({target, std::move(write), {}, {}, false});
}

void FileBatch::Commit() {
    try {
        for (Item& item : items_) {
            std::string tmp;
            // The temporary is created beside the target and its descriptor closed, so the writer
            // fills it by path.
            const int fd = CreateTemporaryFile(item.target.toStdString(), tmp);
            if (fd < 0)
                ThrowFileError("mesCantWriteFile", "Не удалось записать файл", item.target,
                               SystemReason(errno).toStdString());
            ::close(fd);
            item.temporary = QString::fromStdString(tmp);
            item.write(item.temporary);
        }
        for (Item& item : items_) {
            // This phase starts only after every writer has succeeded, so a writer failure leaves
            // all targets untouched.
            if (Taken(item.target)) {
                const QString parked = ParkingPlace(item.target);
                Move(item.target, parked);
                item.parked = parked;
            }
            Move(item.temporary, item.target);
            item.temporary.clear();
            item.placed = true;
        }
    } catch (...) {
        Undo();
        throw;
    }
    std::set<QString> folders;
    for (const Item& item : items_) {
        // Parked files are deleted only after every target is in place, because until then Undo
        // may need them.
        if (!item.parked.isEmpty()) QFile::remove(item.parked);
        folders.insert(SplitDocumentPath(item.target).dir);
    }
    // The set syncs each folder once, however many targets it holds.
    for (const QString& folder : folders) SyncFolder(folder.toStdString());
    items_.clear();
}

void FileBatch::Undo() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        // A placed target is removed first so that the parked file can be renamed back onto its
        // free name.
        if (it->placed) QFile::remove(it->target);
        if (!it->parked.isEmpty()) std::rename(QFile::encodeName(it->parked).constData(), QFile::encodeName(it->target).constData());
        // A temporary is still named here only if it was never moved into place.
        if (!it->temporary.isEmpty()) QFile::remove(it->temporary);
    }
    items_.clear();
}

}  // namespace vqz::ide
