#include "storage_xml/CXMLBase.h"

#include "platform/Paths.h"
#include "storage_xml/DataFolder.h"
#include "storage_xml/SessionTemporary.h"

namespace vqz::storage {

int CXMLBase::Init() {
    try {
        DataFolder = ResolveDataFolder();
        CreateLastLevel(DataFolder);
        LastSessionNumber = ScanLastSessionNumber(DataFolder);
    } catch (...) {
        return 0;
    }
    try {
        RemoveStaleTemporaries(DataFolder);
    } catch (...) {
        // A folder that cannot be tidied is still usable.
    }
    return 1;
}

std::string CXMLBase::SessionFileName(std::int32_t session) const {
    return JoinPath(DataFolder, "Session_" + std::to_string(session) + ".xml");
}

std::string CXMLBase::OptionFileName() const {
    return JoinPath(DataFolder, "VQZCoreOpt.ini");
}

}  // namespace vqz::storage
