/*
 * Builds the eight-field query dialog and turns its texts into a QueryFilters. Ask shows it
 * modally through Prompts, and showing calls Clear, so each run starts from empty edits and empty
 * filters. Only Accept fills the filters before it closes with accept(), so a Cancel leaves them
 * empty.
 */
#include "viewer/ui/TQueryForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"
#include "qtsupport/RequestFields.h"
#include "viewer/ui/DialogParts.h"

namespace vqz::viewer {
namespace {

// Edit names and labels from top to bottom.
struct EditSpec {
    const char* name;
    const char* key;
    const char* def;
};
constexpr EditSpec kEdits[8] = {
    {"Par8", "mesQFL1", "ID сессии (ID)"},      {"Par1", "mesQFL2", "Тип сессии (Type)"},
    {"Par2", "mesQFL3", "Параметр 1 (Param1)"}, {"Par3", "mesQFL4", "Параметр 2 (Param2)"},
    {"Par4", "mesQFL5", "Параметр 3 (Param3)"}, {"Par5", "mesQFL6", "Параметр 4 (Param4)"},
    {"Par6", "mesQFL7", "Параметр 5 (Param5)"}, {"Par7", "mesQFL8", "Дата-время сессии"},
};

}  // namespace

TQueryForm::TQueryForm(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("TQueryForm"));
    setWindowTitle(Tr("mesQFCaption", "Параметры запроса"));
    auto* form = new QFormLayout(this);
    // Row i takes its object name and label from kEdits[i], so par[0] is Par8 (the session ID) and
    // par[1] is Par1 (the type).
    for (int i = 0; i < 8; ++i) {
        par[i] = new QLineEdit(this);
        par[i]->setObjectName(QString::fromLatin1(kEdits[i].name));
        par[i]->setMaxLength(255);
        form->addRow(Tr(kEdits[i].key, kEdits[i].def), par[i]);
    }
    // The session number and the type take numbers only.
    KeepIntegersOnly(par[0]);
    KeepIntegersOnly(par[1]);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    form->addRow(buttons.row);
    cancel_ = buttons.cancel;
    connect(buttons.ok, &QPushButton::clicked, this, &TQueryForm::Accept);
    form->setSizeConstraint(QLayout::SetFixedSize);  // a fixed-size dialog
}

void TQueryForm::Clear() {
    for (QLineEdit* edit : par) edit->clear();
    filters = QueryFilters();
    cancel_->setFocus();
}

void TQueryForm::Accept() {
    // Every edit is checked before any filter changes. The first text that CheckRequestField
    // refuses gets the focus, and the dialog stays open with the filters unchanged.
    for (QLineEdit* edit : par) {
        if (!CheckRequestField(prompts_, edit->text())) {
            edit->setFocus();
            return;
        }
    }
    filters.id = par[0]->text();
    filters.type = par[1]->text();
    filters.param1 = par[2]->text();
    filters.param2 = par[3]->text();
    filters.param3 = par[4]->text();
    filters.param4 = par[5]->text();
    filters.param5 = par[6]->text();
    filters.dateTime = par[7]->text();
    accept();
}

// The reference is to the member, so it lives as long as the form, and the next Ask overwrites
// what it refers to.
const QueryFilters& TQueryForm::Ask() {
    prompts_.ShowModal(*this);
    return filters;
}

void TQueryForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Clear();
}

}  // namespace vqz::viewer
