/*
 * Renders the journal grid as one HTML table and writes it in Windows-1251: ExportJournal asks the
 * prompts for a target path, then ExportGridHtml builds the page with GridToHtml and saves it
 * through SaveFileAtomic, throwing with the system's reason on failure.
 */
#include "viewer/core/HtmlExport.h"

#include <QDir>
#include <stdexcept>

#include "platform/AtomicFile.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"
#include "qtsupport/SystemReason.h"
#include "viewer/core/JournalGrid.h"
#include "viewer/core/ViewerSettings.h"

namespace vqz::viewer {

QString ProposedExportName(const QDateTime& now) {
    return QStringLiteral("J") + now.toString(QStringLiteral("ddMMyyyy_HHmmss")) + QStringLiteral(".html");
}

QString GridToHtml(const JournalGrid& grid) {
    QString html = QStringLiteral(
        "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\n</head>\n"
        "<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">\n");
    for (int row = 0; row < grid.RowCount(); ++row) {
        html += QStringLiteral("<tr>");
        // Row 0 holds the headers, so its cells become th and every other row's td.
        const QString tag = row == 0 ? QStringLiteral("th") : QStringLiteral("td");
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            const QString text = grid.Cell(column, row).toHtmlEscaped();
            // An empty cell gets a non-breaking space so the bordered table still draws its box.
            html += QStringLiteral("<%1>%2</%1>").arg(tag, text.isEmpty() ? QStringLiteral("&nbsp;") : text);
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

void ExportGridHtml(const JournalGrid& grid, const QString& path) {
    int code = 0;
    // The page's meta tag declares windows-1251, so its bytes are converted to match; code
    // receives the system error number passed to SystemReason.
    if (!SaveFileAtomic(path.toStdString(), ToCp1251(GridToHtml(grid)), nullptr, &code)) {
        // The system's reason follows on a line of its own.
        const QString text = Tr("mesCantWriteFile", "Не удаётся записать файл %1.").arg(QDir::toNativeSeparators(path));
        throw std::runtime_error((text + QLatin1Char('\n') + SystemReason(code)).toStdString());
    }
}

void ExportJournal(Prompts& prompts, const ViewerSettings& settings, const JournalGrid& grid, const QDateTime& now) {
    const QString path = prompts.SaveFileName(Tr("mesSaveJournal", "Сохранить журнал"), settings.Folder(),
                                              QStringLiteral("HTML files|*.html"), ProposedExportName(now));
    // An empty path ends the command without writing anything.
    if (!path.isEmpty()) ExportGridHtml(grid, path);
}

}  // namespace vqz::viewer
