/*
 * Sets up a storage instance and keeps its two ways of reporting: one pending report, which each
 * Report overwrites, and a list of notes that grows until taken. Init resolves and creates the
 * data folder, scans it for the last session number, then tidies temporaries.
 */
#include "storage_xml/CXMLBase.h"

#include "platform/Paths.h"
#include "storage_xml/DataFolder.h"
#include "storage_xml/SessionTemporary.h"
#include "storage_xml/StorageError.h"
#include "storage_xml/XmlText.h"

#include <utility>

namespace vqz::storage {

int CXMLBase::Init() {
    try {
        DataFolder = ResolveDataFolder();
        // The first command that writes into a folder that could not be made fails too.
        if (const std::string error = CreateDataFolder(DataFolder); !error.empty()) Report(error);
        LastSessionNumber = ScanLastSessionNumber(DataFolder);
    } catch (...) {
        // Resolving the folder or listing it failed: 0, with the caught failure as the report.
        Report(CaughtFailure());
        return 0;
    }
    try {
        // Run after the scan, in its own try, so a failure here leaves the result at 1.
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

void CXMLBase::Report(std::string why) {
    // Only the last reason survives: a later Report replaces one not yet taken.
    PendingReport = std::move(why);
}

std::string CXMLBase::TakeReport() {
    // The exchange leaves the report empty, so a second take gives nothing.
    return std::exchange(PendingReport, std::string());
}

Notes CXMLBase::TakeNotes() {
    return std::exchange(PendingNotes, Notes());
}

std::string CXMLBase::Stored(const char* field, const char* text) {
    std::size_t dropped = 0;
    std::string stored = StoredText(text, &dropped);
    // A note is added only when bytes were dropped; field "param1" with 2 dropped gives a note
    // beginning "param1: 2 byte(s)".
    if (dropped != 0)
        PendingNotes.push_back(std::string(field) + ": " + std::to_string(dropped) +
                               " byte(s) that a session file cannot hold (control bytes other than TAB, 0x98) "
                               "were dropped from the text before it was stored");
    return stored;
}

}  // namespace vqz::storage
