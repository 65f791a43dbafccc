#pragma once
// The about box of the window programs: a borderless 300 by 300 window filled by a picture,
// with the product name, the version, a web-site link, an e-mail link and a copyright line
// drawn over it. The window is built once and refilled from the properties at each Execute.
// Every text comes from the properties; none from the message table.
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QWidget;

namespace vqz {

class Prompts;

class TVQZAbout : public QObject {
    Q_OBJECT
public:
    // The window is owned by owner (a form) and named "F" + name; its controls "Im" + name and
    // "LabPM", "LabVI", "LabWS", "LabEM", "LabCR" + name. The window is shown through prompts.
    TVQZAbout(QWidget* owner, Prompts& prompts, const QString& name);
    ~TVQZAbout() override;

    // False, doing nothing, while the window is showing; else fills and shows it modally and
    // returns true once it has closed.
    virtual bool Execute();

    QString ProductName() const { return productName_; }
    void SetProductName(const QString& text) { productName_ = text; }
    QString VersionInfo() const { return versionInfo_; }
    void SetVersionInfo(const QString& text) { versionInfo_ = text; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& text) { caption_ = text; }
    // The component's own copy of the picture; none once none was assigned.
    const QImage* AboutBmp() const { return aboutBmp_ ? &*aboutBmp_ : nullptr; }
    void SetAboutBmp(const QImage* bitmap);

    QString WebSiteName, WebSiteURL, EMailName, EMailURL, Year;

    // How a link is opened (the desktop's handler); tests replace it.
    std::function<void(const QUrl&)> OpenUrl;

    QDialog* Form() const { return form_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GenerateForm();
    // Puts the window in the middle of its owner's window.
    void CentreOnOwner();
    void OnFormClick();
    void OnLabelClick(QLabel* label);
    void OnLabelEnter(QLabel* label);
    void OnLabelLeave(QLabel* label);
    QLabel* MakeLabel(const char* prefix, int left, int top, int pointSize, unsigned bgr);

    Prompts& prompts_;
    QString productName_, versionInfo_, caption_;
    std::optional<QImage> aboutBmp_;
    QDialog* form_ = nullptr;  // owned by the owner form
    QLabel* picture_ = nullptr;
    QLabel* product_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* webSite_ = nullptr;
    QLabel* eMail_ = nullptr;
    QLabel* copyright_ = nullptr;
};

// The picture of the programs' about boxes: 300 by 300, 24 bits per pixel.
QImage VqzAboutPicture();

// The about box as a program's main window sets it: the product name with the common version,
// caption, picture (drawn when the box is first opened), links and year. Owned by owner.
TVQZAbout* CreateProgramAbout(QWidget* owner, Prompts& prompts, const QString& name, const QString& productName);

}  // namespace vqz
