#pragma once
// The editor-settings dialog: the attribute grid (pGrid) over CEditorSettingsGrid, a read-only
// preview drawn with the shared highlighter scheme, and OK and Cancel.
#include <QColor>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ide/core/CEditorSettingsGrid.h"

class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace vqz {
class Prompts;
}

namespace vqz::ide {

class CHighlightScheme;
class CScriptHighlighter;

class TFEditorProperties : public QDialog {
    Q_OBJECT
public:
    // A write error of OK is shown through prompts and leaves the dialog open.
    TFEditorProperties(Prompts& prompts, QWidget* parent);
    ~TFEditorProperties() override;

    // Fills the grid from the scheme, shows it in the preview and shows the dialog modally;
    // the settings file is where OK saves and Cancel reloads.
    int EditHighlighter(CHighlightScheme& scheme, const std::string& settingsPath);
    // The same without showing the dialog.
    void Load(CHighlightScheme& scheme, const std::string& settingsPath);

    // The colour dialog: gets the colour it opens with, gives the chosen one or none when
    // cancelled. Tests replace it.
    std::function<std::optional<QColor>(const QColor&)> ChooseColour;

    QTableWidget* Grid() const { return pGrid_; }
    QPlainTextEdit* Preview() const { return edit_; }
    const CEditorSettingsGrid* Rows() const { return rows_.get(); }

    // The handlers.
    void pGridEllipsClick(int column, int row);
    void pGridCheckBoxClick(int column, int row, bool state);
    void btOKClick();
    void btCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ShowRows();
    void ShowRow(int row);

    Prompts& prompts_;
    QTableWidget* pGrid_;
    QPlainTextEdit* edit_;
    QPushButton* btOK_;
    QPushButton* btCancel_;
    std::unique_ptr<CEditorSettingsGrid> rows_;
    std::unique_ptr<CScriptHighlighter> previewHighlighter_;
    std::string settingsPath_;
    bool filling_ = false;
};

}  // namespace vqz::ide
