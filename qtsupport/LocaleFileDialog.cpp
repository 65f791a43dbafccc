#include "qtsupport/LocaleFileDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace vqz {
namespace {

// The file list's columns: name, size, type, date modified.
enum FileColumn { fcName, fcSize, fcType, fcDate };

class DefaultLocaleFiles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != fcSize && index.column() != fcDate))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        if (index.column() == fcDate) return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        if (files->isDir(file)) return QIdentityProxyModel::data(index, role);  // folders show no size
        return QLocale().formattedDataSize(files->size(file), 1, QLocale::DataSizeTraditionalFormat);
    }
};

// Qt sizes the file list's columns for short English texts; the default locale's dates
// ("14.12.2026 09:39") and type names ("Текстовый документ") are longer and would lose their
// middle to an ellipsis. Each folder read widens the size, type and date columns to what they
// show and to their headings; none is made narrower. The dialog grows by what the list then
// lacks, as far as its screen allows, so that the dates are seen without scrolling.
void FitColumnsToTheirTexts(QFileDialog& dialog) {
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!list || !files) return;
    QObject::connect(
        files, &QFileSystemModel::directoryLoaded, list,
        [&dialog, list] {
            QHeaderView* header = list->header();
            for (const int column : {fcSize, fcType, fcDate}) {
                const int wide = std::max(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column),
                                          header->sectionSizeHint(column));
                if (header->sectionSize(column) < wide) header->resizeSection(column, wide);
            }
            const int lacking = header->length() - list->viewport()->width();
            if (lacking <= 0) return;
            const QScreen* screen = dialog.screen();
            const int room = screen ? screen->availableGeometry().width() - dialog.frameGeometry().width() : 0;
            dialog.resize(dialog.width() + std::clamp(lacking, 0, std::max(room, 0)), dialog.height());
        },
        Qt::QueuedConnection);  // once the list holds the folder's rows
}

// Makes the dialog Qt's own and shows the sizes and dates of its file list in the default locale.
void UseDefaultLocale(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new DefaultLocaleFiles(&dialog));
    FitColumnsToTheirTexts(dialog);
}

QString Run(QFileDialog& dialog) {
    UseDefaultLocale(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog);
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return Run(dialog);
}

QString ChooseFolder(QWidget* parent, const QString& caption, const QString& folder) {
    QFileDialog dialog(parent, caption, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return Run(dialog);
}

}  // namespace vqz
