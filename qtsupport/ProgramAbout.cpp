/*
 * Builds the programs' about box with fixed product details. Its subclass puts off making the
 * picture until the first Execute, so VqzAboutPicture runs only if the box is opened.
 */
#include "qtsupport/TVQZAbout.h"

namespace vqz {
namespace {

// The programs' about box: its picture is drawn when the box is first opened, not at start.
class ProgramAboutBox : public TVQZAbout {
public:
    using TVQZAbout::TVQZAbout;

    bool Execute() override {
        if (!pictured_) {
            // Set before anything else, so later calls never draw again, even if the picture is
            // cleared in between.
            pictured_ = true;
            const QImage* given = AboutBmp();
            // Only an image that exists but is null is replaced; a null pointer or a non-empty
            // image is left as it is.
            if (given && given->isNull()) {  // none assigned meanwhile
                const QImage picture = VqzAboutPicture();
                // SetAboutBmp copies the pixels, so the local picture may go out of scope right
                // after.
                SetAboutBmp(&picture);
            }
        }
        return TVQZAbout::Execute();
    }

private:
    bool pictured_ = false;
};

}  // namespace

TVQZAbout* CreateProgramAbout(QWidget* owner, Prompts& prompts, const QString& name, const QString& productName) {
    // The owner becomes the QObject parent and deletes the box; with a null owner the caller must
    // delete it.
    auto* about = new ProgramAboutBox(owner, prompts, name);
    about->SetProductName(productName);
    about->SetVersionInfo(QStringLiteral("1.0.2"));
    about->SetCaption(QStringLiteral("About..."));
    about->WebSiteName = QStringLiteral("www.vqz-calvarel.example");
    about->WebSiteURL = QStringLiteral("https://www.vqz-calvarel.example/");
    about->EMailName = QStringLiteral("support@vqz-calvarel.example");
    about->EMailURL = QStringLiteral("support@vqz-calvarel.example");
    about->Year = QStringLiteral("2005");
    return about;
}

}  // namespace vqz
