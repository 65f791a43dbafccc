// The IVR core's option file "VQZCoreOpt.ini" in the data folder.
#include "storage_xml/CXMLBase.h"
#include "storage_xml/StorageError.h"

#include "platform/CoreOptionsText.h"
#include "platform/IniFile.h"
#include "storage_xml/PluginApi.h"

namespace vqz::storage {
namespace {

const char* const kSection = "VQZ.Core Configuration";

static_assert(plugin::kOptionsBufferSize == kCoreOptionsBufferSize, "GET_OPTIONS's buffer is the one its text is bound by");

std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

// The text form: each value followed by a bar.
std::string OptionsText(const CoreOptions& o) { return o.modem + "|" + o.comPort + "|" + o.waveDir + "|" + o.tempDir + "|"; }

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
        return OptionsText(ReadOptions());
    } catch (...) {
        Report(CaughtFailure());
        return std::nullopt;
    }
}

int CXMLBase::SetOptions(const char* modem, const char* comPort, const char* waveDir, const char* tempDir) {
    try {
        const CoreOptions options{Text(modem), Text(comPort), Text(waveDir), Text(tempDir)};
        // Options that GET_OPTIONS could not carry back would shut every client out of them.
        if (const std::size_t size = OptionsText(options).size(); size > kMaxCoreOptionsText) {
            Report("the options' text of " + std::to_string(size) + " bytes would not fit GET_OPTIONS's buffer of " +
                   std::to_string(kCoreOptionsBufferSize) + " bytes, its NUL included; nothing was written");
            return 0;
        }
        IniFile(OptionFileName())
            .WriteStrings(kSection, {{"Modem", options.modem},
                                     {"COMPort", options.comPort},
                                     {"WaveDir", options.waveDir},
                                     {"TempDir", options.tempDir}});
        return 1;
    } catch (...) {
        Report(CaughtFailure());
        return 0;
    }
}

}  // namespace vqz::storage
