#include "qtsupport/LocaleFileDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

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

// Makes the dialog Qt's own and shows the sizes and dates of its file list in the default locale.
void UseDefaultLocale(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new DefaultLocaleFiles(&dialog));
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
