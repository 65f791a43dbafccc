#pragma once
// The voice-message list without its widgets: the wave files of the folder that the registry
// names, their played marks, the current track, and the commands of the voice-message window.
// Row 0 is the header row; files are rows 1 and on, as in the grid.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Registry.h"

namespace vqz {
class Prompts;
}

namespace vqz::viewer {

class AudioPlayer;

inline constexpr const char* kWavFilesKey = "Software\\VQZ Calvarel\\WavFiles\\";

struct WaveFile {
    QString name;  // without folder
    qint64 size = 0;
    QDateTime modified;
    bool played = false;
};

class WaveList {
public:
    WaveList(AudioPlayer& player, Prompts& prompts);
    ~WaveList();
    WaveList(const WaveList&) = delete;
    WaveList& operator=(const WaveList&) = delete;

    // Called when the list changed outside a command (a file failed while it played).
    void SetOnChange(std::function<void()> changed) { changed_ = std::move(changed); }

    // The window is shown: reads the folder from the registry's "Path", then fills the list.
    // Without a folder nothing is listed.
    void Open();
    // Once the window is on the screen: says why the list is empty when no folder is there to list.
    void TellWhyEmpty();
    // Rebuilds the list from the folder.
    void Fill();

    void Activate(int row);  // a double click on a row, or Enter on the selected row
    void Play();             // the current track
    void Next();
    void Previous();
    void Pause();
    void Stop();
    void Delete();           // the file of the selected row, after a question
    void DeleteAll();        // every wave file of the folder, after a question

    const std::vector<WaveFile>& Files() const { return files_; }
    int RowCount() const { return static_cast<int>(files_.size()) + 1 + (files_.empty() ? 1 : 0); }
    QString FileName(int row) const;  // empty for the header row, the empty row, or no row
    int CurrentRow() const { return curWaveRow_; }
    int SelectedRow() const { return selected_; }
    void SelectRow(int row);
    const QString& Folder() const { return folder_; }
    // The played mark of a value of the registry: "0" and no value are new, anything else played.
    static bool IsPlayedMark(const QString& value);
    // Day, month, year and time, or the date alone at exactly midnight.
    static QString ModifiedText(const QDateTime& time);
    static QStringList Headers();

private:
    QString PathOf(const QString& name) const;
    void PlayRow(int row);
    // The player failed while it played: the message is shown and the file's mark is undone.
    void PlaybackFailed(const QString& text);
    bool Confirmed();
    std::vector<QString> FolderWaves() const;

    AudioPlayer& player_;
    Prompts& prompts_;
    Registry registry_{Hive::CurrentUser};
    QString folder_;
    std::vector<WaveFile> files_;
    int curWaveRow_ = 1;
    QString playing_;                     // the file last started, until it fails
    std::optional<std::string> oldMark_;  // its mark before it was played
    std::function<void()> changed_;
    int selected_ = 1;
};

}  // namespace vqz::viewer
