// The IVR core's option file "VQZCoreOpt.ini" in the data folder.
#include "storage_xml/CXMLBase.h"
#include "storage_xml/StorageError.h"

#include "platform/IniFile.h"

namespace vqz::storage {
namespace {

const char* const kSection = "VQZ.Core Configuration";

std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

// One read of the file, so the four values always come from one version of it.
CoreOptions CXMLBase::ReadOptions() const {
    const auto values = IniFile(OptionFileName()).ReadSectionValues(kSection);
    auto value = [&](const char* key, const char* def) {
        for (const auto& [name, text] : values)
            if (EqualsNoCase(name, key)) return text;
        return std::string(def);
    };
    return {value("Modem", "NoModem"), value("COMPort", "COM1"), value("WaveDir", "C:\\"),
            value("TempDir", "C:\\")};
}

std::optional<std::string> CXMLBase::GetOptions() {
    try {
        const CoreOptions o = ReadOptions();
        return o.modem + "|" + o.comPort + "|" + o.waveDir + "|" + o.tempDir + "|";
    } catch (...) {
        Report(CaughtFailure());
        return std::nullopt;
    }
}

int CXMLBase::SetOptions(const char* modem, const char* comPort, const char* waveDir, const char* tempDir) {
    try {
        IniFile(OptionFileName())
            .WriteStrings(kSection, {{"Modem", Text(modem)},
                                     {"COMPort", Text(comPort)},
                                     {"WaveDir", Text(waveDir)},
                                     {"TempDir", Text(tempDir)}});
        return 1;
    } catch (...) {
        Report(CaughtFailure());
        return 0;
    }
}

}  // namespace vqz::storage
