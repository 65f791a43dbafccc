#include "viewer/core/ViewerSettings.h"

#include <QFileInfo>

#include "qtsupport/QtCp1251.h"

namespace vqz::viewer {

std::string ViewerSettings::FileFor(const QString& programPath) {
    const QFileInfo info(programPath);
    const QString base = info.suffix().isEmpty() ? info.filePath()
                                                 : info.path() + QLatin1Char('/') + info.completeBaseName();
    return (base + QStringLiteral(".ini")).toStdString();
}

QString ViewerSettings::Read(const char* key, const char* def) const {
    return FromCp1251(ini_.ReadString(kAdapterSection, key, ToCp1251(QString::fromUtf8(def))));
}

QString ViewerSettings::Ip() const { return Read("IP", "127.0.0.1"); }
QString ViewerSettings::Port() const { return Read("Port", "3333"); }
QString ViewerSettings::Folder() const { return Read("Folder", "C:\\"); }
QString ViewerSettings::DbUser() const { return Read("DbUser", "user"); }
QString ViewerSettings::DbPassword() const { return Read("DbPassword", "1"); }

void ViewerSettings::Write(const QString& ip, const QString& port, const QString& folder) {
    ini_.WriteStrings(kAdapterSection, {{"IP", ToCp1251(ip)}, {"Port", ToCp1251(port)}, {"Folder", ToCp1251(folder)}});
}

}  // namespace vqz::viewer
