#pragma once
// The read-only preview of the editor-settings dialog: the sample script with a gutter whose
// line numbers count from 0 in two digits.
#include <QPlainTextEdit>

namespace vqz::ide {

class SettingsPreview : public QPlainTextEdit {
public:
    explicit SettingsPreview(QWidget* parent);
    static QString SampleText();
    static QString GutterText(int blockNumber) { return QString::number(blockNumber).rightJustified(2, QLatin1Char('0')); }
    void PaintGutter(QPaintEvent* event);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int GutterWidth() const { return 10 + fontMetrics().horizontalAdvance(QStringLiteral("00")); }
    QWidget* gutter_;
    bool fontSet_ = false;
};

}  // namespace vqz::ide
