/*
 * Builds and runs the editor-settings dialog. A three-column grid on the left mirrors the rows of
 * a CEditorSettingsGrid, and the SettingsPreview on the right is highlighted with the same scheme.
 * Load must have run before OK or Cancel is pressed, since both call into rows_. Check-box changes
 * go to rows_, and an ellipsis click redraws only its own row; filling_ keeps the grid's item
 * changes during a redraw from being taken as clicks. OK saves the rows to the settings path, and
 * Cancel reverts them from it.
 */
#include "ide/ui/TFEditorProperties.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include "ide/core/CHighlightScheme.h"
#include "ide/core/CScriptHighlighter.h"
#include "ide/core/ToolkitColor.h"
#include "ide/ui/SettingsPreview.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

constexpr QRgb kGrey = 0x808080;

// Turns a style mask into font flags: for example, fsBold|fsItalic gives a bold italic copy of the
// font with no underline or strike-out. Each flag is either set or cleared, so the font passed in
// need not be plain.
QFont StyledFont(QFont font, int style) {
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    return font;
}

}  // namespace

TFEditorProperties::TFEditorProperties(Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      prompts_(prompts),
      pGrid_(new QTableWidget(this)),
      edit_(new SettingsPreview(this)),
      btOK_(new QPushButton(this)),
      btCancel_(new QPushButton(this)) {
    setObjectName(QStringLiteral("FEditorProperties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(669, 471);
    // The default chooser: an invalid colour from QColorDialog means the user cancelled, and it
    // becomes nullopt.
    ChooseColour = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this);
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };

    pGrid_->setObjectName(QStringLiteral("pGrid"));
    pGrid_->setColumnCount(3);
    pGrid_->setColumnHidden(2, true);  // the row's attribute
    pGrid_->horizontalHeader()->hide();
    pGrid_->verticalHeader()->hide();
    // Column 0 is 100 pixels wide. With a 16-pixel scroll bar, the next line makes column 1 225 -
    // 100 - 4 - 16 = 105 pixels, so the two columns fit the 225-pixel grid without horizontal
    // scrolling.
    pGrid_->setColumnWidth(0, 100);
    // The second column takes what the vertical scroll bar leaves of its 120 pixels.
    pGrid_->setColumnWidth(1, 225 - 100 - 4 - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    pGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pGrid_->verticalHeader()->setDefaultSectionSize(21);
    pGrid_->setShowGrid(true);
    // No cell ever opens an editor. Check boxes still toggle because they are user-checkable
    // items, and colours change only through the ellipsis buttons.
    pGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pGrid_->setSelectionMode(QAbstractItemView::NoSelection);
    QFont gridFont(QStringLiteral("Tahoma"));
    gridFont.setPixelSize(11);
    pGrid_->setFont(gridFont);
    // The grid and the preview fill the dialog above the 41-pixel button panel, so both are 471 -
    // 41 = 430 pixels high.
    pGrid_->setGeometry(0, 0, 225, 471 - 41);
    edit_->setGeometry(225, 0, 669 - 225, 471 - 41);  // the preview fills the rest

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, 471 - 41, 669, 41);
    btCancel_->setParent(panel);
    btOK_->setParent(panel);
    btCancel_->setObjectName(QStringLiteral("btCancel"));
    btOK_->setObjectName(QStringLiteral("btOK"));
    btCancel_->setGeometry(480, 8, 75, 25);
    btOK_->setGeometry(576, 8, 75, 25);
    btOK_->setDefault(true);
    connect(btOK_, &QPushButton::clicked, this, [this] { GuardedCall(prompts_, [this] { btOKClick(); }); });
    connect(btCancel_, &QPushButton::clicked, this, [this] { GuardedCall(prompts_, [this] { btCancelClick(); }); });
    connect(pGrid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Items changed while ShowRows or ShowRow fills the grid, and changes to cells that are
        // not checkable, are not clicks; only a user's toggle of a check box reaches rows_.
        if (filling_ || !(item->flags() & Qt::ItemIsUserCheckable)) return;
        pGridCheckBoxClick(item->column(), item->row(), item->checkState() == Qt::Checked);
    });
}

TFEditorProperties::~TFEditorProperties() = default;

void TFEditorProperties::Load(CHighlightScheme& scheme, const std::string& settingsPath) {
    settingsPath_ = settingsPath;
    // Each load builds a new row model over the scheme and then redraws every row from it.
    rows_ = std::make_unique<CEditorSettingsGrid>(scheme);
    rows_->Fill();
    ShowRows();
    // The old highlighter is destroyed before the new one attaches to the preview's document, so
    // the document never has two highlighters at once.
    previewHighlighter_.reset();
    previewHighlighter_ = std::make_unique<CScriptHighlighter>(edit_->document(), scheme);
}

int TFEditorProperties::EditHighlighter(CHighlightScheme& scheme, const std::string& settingsPath) {
    Load(scheme, settingsPath);
    return exec();
}

void TFEditorProperties::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFEditorProperties::FormShow() {
    // Captions are set on every show, so a language changed between showings appears the next time
    // the dialog opens.
    btCancel_->setText(TrCommon("Cancel", "Отмена"));
    btOK_->setText(TrCommon("OK", "OK!"));
    setWindowTitle(Tr("actSettingsEditor", "Настройки редактора"));
}

void TFEditorProperties::ShowRows() {
    // The setItem and setCheckState calls made while filling emit itemChanged; filling_ makes the
    // connected lambda ignore them.
    filling_ = true;
    pGrid_->clearContents();
    pGrid_->setRowCount(rows_->RowCount());
    for (int row = 0; row < rows_->RowCount(); ++row) ShowRow(row);
    filling_ = false;
}

void TFEditorProperties::ShowRow(int row) {
    // Builds the row's three cells: the caption, the value, and a hidden column holding the
    // attribute as a number. Headings are bold on the button colour and have no style. Other rows
    // keep their selector and kind as Qt::UserRole data. A sample row shows the attribute's
    // colours and font style, a style-template row only its font style, a check row a check box,
    // and a colour row a label in its colour beside an ellipsis button.
    const SettingsRow& r = rows_->Row(row);
    const QPalette palette = this->palette();
    auto* caption = new QTableWidgetItem(r.caption);
    auto* value = new QTableWidgetItem(r.value);
    caption->setFlags(Qt::ItemIsEnabled);
    value->setFlags(Qt::ItemIsEnabled);
    if (r.kind == rkHeading) {
        QFont bold = pGrid_->font();
        bold.setBold(true);
        caption->setFont(bold);
        value->setFont(bold);
        caption->setBackground(palette.color(QPalette::Button));
        value->setBackground(palette.color(QPalette::Button));
    } else {
        caption->setBackground(palette.color(QPalette::Button));  // the fixed column
        caption->setData(Qt::UserRole, r.selector);
        value->setData(Qt::UserRole, r.kind);
        if (r.grey) caption->setForeground(QColor(kGrey));
    }
    const HighlightStyle* style = r.kind == rkHeading ? nullptr : &rows_->Scheme().Style(r.attr);
    if (r.kind == rkSample) {
        if (const QColor bg = ToolkitColorToQColor(style->background, palette); bg.isValid()) value->setBackground(bg);
        if (const QColor fg = ToolkitColorToQColor(style->foreground, palette); fg.isValid()) value->setForeground(fg);
        value->setFont(StyledFont(pGrid_->font(), style->style));
    } else if (r.kind == rkStyleTemplate) {
        value->setFont(StyledFont(pGrid_->font(), style->style));
    } else if (CEditorSettingsGrid::IsCheckRow(r.kind)) {
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        value->setCheckState(r.checked ? Qt::Checked : Qt::Unchecked);
    }
    pGrid_->setItem(row, 0, caption);
    pGrid_->setItem(row, 1, value);
    pGrid_->setItem(row, 2, new QTableWidgetItem(QString::number(static_cast<int>(r.attr))));
    if (CEditorSettingsGrid::IsColourRow(r.kind)) {
        // The cell in the row's colour, with the ellipsis button that opens the colour dialog.
        auto* cell = new QWidget;
        auto* layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        value->setText(QString());  // the label shows it
        auto* text = new QLabel(r.value, cell);
        text->setObjectName(QStringLiteral("Colour%1").arg(row));
        const QColor colour = ToolkitColorToQColor(r.colour, palette);
        if (colour.isValid()) {
            text->setStyleSheet(QStringLiteral("background: %1; color: %2")
                                    .arg(colour.name(), colour.lightness() < 128 ? "white" : "black"));
        }
        auto* ellipsis = new QToolButton(cell);
        ellipsis->setObjectName(QStringLiteral("Ellipsis%1").arg(row));
        ellipsis->setText(QStringLiteral("..."));
        ellipsis->setFixedWidth(20);
        layout->addWidget(text, 1);
        layout->addWidget(ellipsis);
        connect(ellipsis, &QToolButton::clicked, this, [this, row] { pGridEllipsClick(1, row); });
        pGrid_->setCellWidget(row, 1, cell);
    }
}

void TFEditorProperties::pGridEllipsClick(int column, int row) {
    // Nothing happens for a click outside column 1, outside the row range, on a row that is not a
    // colour row, or before any Load.
    if (!rows_ || column != 1 || row < 0 || row >= rows_->RowCount() ||
        !CEditorSettingsGrid::IsColourRow(rows_->Row(row).kind))
        return;
    // The chooser opens at the last colour chosen rather than the row's own colour, and cancelling
    // leaves the row untouched.
    const std::optional<QColor> chosen = ChooseColour(ToolkitColorToQColor(rows_->LastChosenColour, palette()));
    if (!chosen) return;
    rows_->ColourChosen(column, row, ToolkitColorFromQColor(*chosen));
    // Only this row is redrawn, and it is redrawn under filling_ so its new items raise no
    // check-box clicks.
    filling_ = true;
    ShowRow(row);
    filling_ = false;
}

void TFEditorProperties::pGridCheckBoxClick(int column, int row, bool state) {
    if (rows_) rows_->CheckBoxClick(column, row, state);
}

void TFEditorProperties::btOKClick() {
    // If Save throws, accept() is never reached and the dialog stays open.
    rows_->Save(settingsPath_);
    accept();
}

void TFEditorProperties::btCancelClick() {
    // Cancel reloads the settings through rows_, so the scheme loses its unsaved changes before
    // the dialog closes.
    rows_->Revert(settingsPath_);
    reject();
}

}  // namespace vqz::ide
