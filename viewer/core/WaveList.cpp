#include "viewer/core/WaveList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "qtsupport/Prompts.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"
#include "viewer/core/AudioPlayer.h"

namespace vqz::viewer {
namespace {

// The registry value that holds a file's played mark: its name in Windows-1251. A name that
// Windows-1251 cannot hold has no mark: the file is listed as new and stays new.
std::optional<std::string> MarkName(const QString& fileName) {
    if (FirstUnencodable(fileName)) return std::nullopt;
    return ToCp1251(fileName);
}

}  // namespace

WaveList::WaveList(AudioPlayer& player, Prompts& prompts) : player_(player), prompts_(prompts) {
    player_.SetOnError([this](const QString& text) { PlaybackFailed(text); });
}

WaveList::~WaveList() { player_.SetOnError({}); }

QStringList WaveList::Headers() {
    return {QStringLiteral("№"), Tr("mesFileName", "Имя файла"), Tr("mesFileSize", "Размер файла"),
            Tr("mesDataCreate", "Дата создания")};
}

bool WaveList::IsPlayedMark(const QString& value) { return !value.isEmpty() && value != QStringLiteral("0"); }

QString WaveList::ModifiedText(const QDateTime& time) {
    if (time.time() == QTime(0, 0)) return time.toString(QStringLiteral("dd.MM.yyyy"));
    return time.toString(QStringLiteral("dd.MM.yyyy H:mm:ss"));
}

void WaveList::Open() {
    registry_.CreateKey(kWavFilesKey);
    folder_ = FromCp1251(registry_.ReadString(kWavFilesKey, "Path").value_or(std::string()));
    Fill();
}

void WaveList::TellWhyEmpty() {
    if (folder_.isEmpty())
        // The section and the file that stand for the registry key, so the user can set it.
        prompts_.ShowWarning(Tr("mesNoWavPathValue", "Каталог голосовых сообщений не задан: в разделе [%1] файла "
                                                     "реестра %2 нет значения Path. Список пуст.")
                                 .arg(FromCp1251(Registry::NormalizeKey(kWavFilesKey)),
                                      QString::fromStdString(registry_.FileName())));
    else if (!QFileInfo(folder_).isDir())
        prompts_.ShowWarning(Tr("mesWavFolderMissing", "Каталог голосовых сообщений %1 не найден. Список пуст.")
                                 .arg(QDir::toNativeSeparators(folder_)));
}

QString WaveList::PathOf(const QString& name) const {
    // The folder is meant to end with its separator; one is put in when it does not.
    if (folder_.isEmpty() || folder_.endsWith(QLatin1Char('/')) || folder_.endsWith(QLatin1Char('\\')))
        return folder_ + name;
    return folder_ + QLatin1Char('/') + name;
}

std::vector<QString> WaveList::FolderWaves() const {
    std::vector<QString> names;
    // Without a folder nothing is listed, and so nothing is ever played or deleted elsewhere
    // (an empty folder would name the program's working folder).
    if (folder_.isEmpty()) return names;
    const QDir dir(folder_);
    const QStringList found = dir.entryList({QStringLiteral("*.wav")}, QDir::Files | QDir::Hidden | QDir::System,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString& name : found) names.push_back(name);
    return names;
}

void WaveList::Fill() {
    files_.clear();
    for (const QString& name : FolderWaves()) {
        const QFileInfo info(PathOf(name));
        WaveFile file{name, info.size(), info.lastModified(), false};
        if (const auto mark = MarkName(name))
            file.played = IsPlayedMark(FromCp1251(registry_.ReadString(kWavFilesKey, *mark).value_or(std::string())));
        files_.push_back(file);
    }
    selected_ = 1;
    if (!files_.empty()) SelectRow(curWaveRow_);
}

QString WaveList::FileName(int row) const {
    if (row < 1 || row > static_cast<int>(files_.size())) return {};
    return files_[row - 1].name;
}

void WaveList::SelectRow(int row) {
    if (row >= 1 && row < RowCount()) selected_ = row;
}

void WaveList::PlayRow(int row) {
    const QString name = FileName(row);
    if (name.isEmpty()) return;
    // A file that cannot be played is not marked: Open and Play throw before the mark.
    player_.Open(PathOf(name));
    playing_.clear();
    const auto mark = MarkName(name);
    oldMark_ = mark ? registry_.ReadString(kWavFilesKey, *mark) : std::nullopt;
    playing_ = name;
    try {
        player_.Play();
    } catch (...) {
        // This failure is the one shown; whatever the player reports after it is the same one.
        playing_.clear();
        throw;
    }
    if (mark && !playing_.isEmpty()) registry_.WriteString(kWavFilesKey, *mark, "1");
    Fill();
}

void WaveList::PlaybackFailed(const QString& text) {
    // One failed play, one box: a failure reported after the first of the same play is dropped.
    if (playing_.isEmpty()) return;
    if (const auto mark = MarkName(playing_)) {
        if (oldMark_)
            registry_.WriteString(kWavFilesKey, *mark, *oldMark_);
        else
            registry_.DeleteValue(kWavFilesKey, *mark);
    }
    playing_.clear();
    Fill();
    if (changed_) changed_();
    prompts_.ShowError(text);
}

void WaveList::Activate(int row) {
    if (row < 1 || row >= RowCount()) return;
    curWaveRow_ = row;
    PlayRow(row);
}

void WaveList::Play() { PlayRow(curWaveRow_); }

void WaveList::Next() {
    if (curWaveRow_ + 1 >= RowCount()) return;
    ++curWaveRow_;
    SelectRow(curWaveRow_);
    PlayRow(curWaveRow_);
}

void WaveList::Previous() {
    if (curWaveRow_ < 2 || curWaveRow_ - 1 >= RowCount()) return;
    --curWaveRow_;
    SelectRow(curWaveRow_);
    PlayRow(curWaveRow_);
}

void WaveList::Pause() {
    if (!FileName(selected_).isEmpty()) player_.Pause();
}

void WaveList::Stop() {
    if (!FileName(selected_).isEmpty()) player_.Stop();
}

bool WaveList::Confirmed() {
    return prompts_.Message(TrCommon("Warning", "Внимание!"), Tr("mesYouAreSure", "Вы уверены?"), PromptIcon::Warning,
                            PromptButtons::YesNo) == PromptAnswer::Yes;
}

void WaveList::Delete() {
    const QString name = FileName(selected_);
    if (name.isEmpty() || !Confirmed()) return;
    player_.Close();
    curWaveRow_ = selected_;
    QFile::remove(PathOf(name));
    if (const auto mark = MarkName(name)) registry_.DeleteValue(kWavFilesKey, *mark);
    curWaveRow_ = std::max(1, curWaveRow_ - 1);
    Fill();
}

void WaveList::DeleteAll() {
    if (!Confirmed()) return;
    player_.Close();
    for (const QString& name : FolderWaves()) {
        QFile::remove(PathOf(name));
        if (const auto mark = MarkName(name)) registry_.DeleteValue(kWavFilesKey, *mark);
    }
    Fill();
}

}  // namespace vqz::viewer
