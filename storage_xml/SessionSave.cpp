/*
 * Writes session files so that they survive a kill or a power loss, and reads them under their
 * lock. A new file uses one temporary, rewritten for each number tried: a SessionNumberClaim picks
 * a number free within the process and on disk, and the temporary is placed only where no file of
 * that name exists, else the next number is tried. A replacement copies the old file's permission
 * bits, is renamed over it, hands the old descriptor to CloseLater and flushes the folder. Reads
 * take their size from the identity noted when the file was locked.
 */
#include "storage_xml/SessionSave.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "storage_xml/DeferredClose.h"
#include "storage_xml/OpenFile.h"
#include "storage_xml/SessionFile.h"
#include "storage_xml/SessionTemporary.h"
#include "storage_xml/StorageError.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vqz::storage {
namespace {

FileIdentity IdentityOfOpen(int fd, const std::string& path) {
    const std::optional<FileIdentity> identity = IdentityOf(fd);
    if (!identity) throw StorageError("cannot examine " + path + ": " + std::strerror(errno));
    return *identity;
}

}  // namespace

void FlushFolder(const std::string& folder) {
    if (const int error = SyncFolder(folder))
        throw StorageError("cannot flush the folder " + folder + " to disk: " + std::strerror(error));
}

NewSessionFile SaveNewSessionFile(std::int32_t first, const std::function<std::string(std::int32_t)>& fileOf,
                                  const std::function<const std::string&(std::int32_t)>& bytesFor) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int32_t next = first;
    std::optional<LockedTemporary> temporary;
    for (;;) {
        // Taken within this process and on disk as it stood: skipped without a write.
        const SessionNumberClaim claim(next, fileOf);
        const std::int32_t n = claim.Number();
        const std::string& bytes = bytesFor(n);
        // Made once, from the first claimed name. Write empties it before each attempt, so a lost
        // race leaves no earlier bytes behind.
        if (!temporary) temporary.emplace(claim.FileName());
        temporary->Write(bytes, claim.FileName());
        if (temporary->PlaceAsNew(claim.FileName())) {
            FlushFolder(ParentFolder(claim.FileName()));
            return {n, claim.FileName(), IdentityOfOpen(temporary->Fd(), claim.FileName())};
        }
        // Another process took that name first.
        next = n == kMax ? 1 : n + 1;
    }
}

FileIdentity ReplaceSessionFile(LockedFile current, std::string_view bytes) {
    const std::string path = current.Path();
    LockedTemporary temporary(path);
    struct stat st {};
    // Only the permission bits are kept: a mode of 0100644 gives 0644. When fstat fails, the
    // temporary keeps the mode it was made with.
    if (::fstat(current.Fd(), &st) == 0) ::fchmod(temporary.Fd(), st.st_mode & 07777);
    temporary.Write(bytes, path);
    temporary.PlaceOver(path);
    // The replaced file's last close frees its blocks, which may take as long as a flush: it
    // happens behind the reply. Its lock goes now, so that waiters find the new file.
    CloseLater(current.Release());
    FlushFolder(ParentFolder(path));
    return IdentityOfOpen(temporary.Fd(), path);
}

void RefuseOversized(const LockedFile& file) {
    if (static_cast<std::size_t>(file.Identity().size) > kMaxSessionFileSize)
        throw NotASessionFile(file.Path() + " is larger than " + std::to_string(kMaxSessionFileSize) + " bytes");
}

void ReadLockedFile(const LockedFile& file, std::string& into) {
    RefuseOversized(file);
    // This is the size noted when the lock was taken, and the lock keeps writers out. A shorter
    // read trims `into` to what was read.
    const auto size = static_cast<std::size_t>(file.Identity().size);
    into.resize(size);
    const ssize_t done = ReadAllAt(file.Fd(), into.data(), size, 0);
    if (done < 0) throw StorageError("cannot read " + file.Path() + ": " + std::strerror(errno));
    into.resize(static_cast<std::size_t>(done));
}

void ReadInPieces(const LockedFile& file, const std::function<bool(std::string_view)>& take) {
    constexpr std::size_t kPieceSize = 64 * 1024;
    std::vector<char> piece(kPieceSize);
    for (off_t at = 0;;) {
        const ssize_t read = ReadAllAt(file.Fd(), piece.data(), piece.size(), at);
        if (read < 0) throw StorageError("cannot read " + file.Path() + ": " + std::strerror(errno));
        if (read == 0 || !take(std::string_view(piece.data(), static_cast<std::size_t>(read)))) return;
        at += read;
    }
}

}  // namespace vqz::storage
