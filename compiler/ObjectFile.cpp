/*
 * Derives an object file's path from its script's path, and writes a built image there. The image
 * is assembled first, so only an image the format can hold reaches the atomic save.
 */
#include "compiler/ObjectFile.h"

#include <optional>
#include <stdexcept>

#include "compiler/ObjectImage.h"
#include "platform/AtomicFile.h"

namespace vqz {

std::string ObjectFilePath(const std::string& scriptPath)
{
    const auto slash = scriptPath.find_last_of('/');
    const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = scriptPath.find_last_of('.');
    // A dot inside a folder name, or at the start of the file name, is no extension: "a.b/c" gives
    // "a.b/c.obj" and ".rc" gives ".rc.obj".
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return (hasExtension ? scriptPath.substr(0, dot) : scriptPath) + ".obj";
}

bool WriteObjectFile(const std::string& path, std::span<const std::uint8_t> code, std::int32_t entryAddress,
                     const std::vector<std::unique_ptr<CSymbol>>& cells, std::string* error, int* errorCode)
{
    std::optional<ObjectImageParts> image;
    try {
        image.emplace(code, entryAddress, cells);
    } catch (const std::invalid_argument& e) {
        if (error)
            *error = e.what();
        return false;
    }
    // Made again by the next build: replaced whole, without waiting for the disk.
    return SaveDerivedPartsAtomic(path, image->Parts(), error, errorCode);
}

}  // namespace vqz
