#pragma once
// The journal grid as an HTML file: one table of the whole width, the header row first.
#include <QDateTime>
#include <QString>

namespace vqz {
class Prompts;
}

namespace vqz::viewer {

class JournalGrid;
class ViewerSettings;

// "J" + ddMMyyyy_hhmmss of the given local time + ".html".
QString ProposedExportName(const QDateTime& now);
// The page, cell texts escaped.
QString GridToHtml(const JournalGrid& grid);
// Writes the page in Windows-1251, replacing an existing file only once the new one is whole.
// Throws std::runtime_error with the reason when the file cannot be written.
void ExportGridHtml(const JournalGrid& grid, const QString& path);

// The export command: a save dialog in the settings' folder proposing the time's name; the
// grid is written when the user confirms.
void ExportJournal(Prompts& prompts, const ViewerSettings& settings, const JournalGrid& grid, const QDateTime& now);

}  // namespace vqz::viewer
