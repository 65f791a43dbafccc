#include "qtsupport/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vqz {
namespace {

const QLocale& Russian() {
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian;
}

// Qt asks for the type names of files and folders ("Folder", "Drive") under a context that the
// Russian catalogue does not have yet; the catalogue holds the same words under the file
// dialog's context, where Qt looked for them before.
class FileTypeNames : public QTranslator {
public:
    FileTypeNames(const QTranslator& catalogue, QObject* parent) : QTranslator(parent), catalogue_(catalogue) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        return catalogue_.translate("QFileDialog", sourceText, disambiguation, n);
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator& catalogue_;
};

}  // namespace

bool LoadQtTranslations() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool loaded = false;
    for (const char* catalogue : {"qtbase", "qtmultimedia"}) {
        auto* translator = new QTranslator(QCoreApplication::instance());  // lives as long as the application
        if (!translator->load(Russian(), QString::fromLatin1(catalogue), QStringLiteral("_"), folder) ||
            !QCoreApplication::installTranslator(translator)) {
            delete translator;
            continue;
        }
        if (qstrcmp(catalogue, "qtbase") == 0) {
            loaded = true;
            QCoreApplication::installTranslator(new FileTypeNames(*translator, translator));
        }
    }
    return loaded;
}

bool UseRussian() {
    QLocale::setDefault(Russian());
    return LoadQtTranslations();
}

}  // namespace vqz
