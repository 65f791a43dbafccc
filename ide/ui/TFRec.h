#pragma once
// The voice-recorder dialog: record, stop and save as a wave file, or cancel. The group box
// turns red while a capture runs.
#include <QColor>
#include <QDialog>
#include <QString>

class QGroupBox;
class QTimer;
class QToolButton;

namespace vqz {
class Prompts;
}

namespace vqz::ide {

class CWaveIn;

class TFRec : public QDialog {
    Q_OBJECT
public:
    TFRec(Prompts& prompts, CWaveIn& waveIn, QWidget* parent);

    // Opens modally with the top left corner at the screen point; true when it closed with OK,
    // FileName then holds the saved file.
    bool ExecuteAt(int x, int y);
    void LocalizeCaptions();

    void btRecClick();
    void btStopClick();
    void btCancelClick();
    void Timer1Timer();

    QGroupBox* Group() const { return gbRec_; }
    QColor GroupColor() const;

    QString FileName;
    QColor SavedColor;
    // Where the save dialog starts: the project's folder, set by whoever opens the recorder;
    // empty, the working folder.
    QString StartFolder;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetGroupColor(const QColor& color);

    Prompts& prompts_;
    CWaveIn& waveIn_;
    QGroupBox* gbRec_;
    QToolButton* btRec_;
    QToolButton* btStop_;
    QToolButton* btCancel_;
    QTimer* timer1_;
};

}  // namespace vqz::ide
