/*
 * Builds the program's About dialog: a TVQZAbout created for the given owner and prompts, filled
 * with the product name, version, caption, picture, web and mail texts and year, then returned to
 * the caller.
 */
#include "common/TVQZAbout.h"

namespace vqz {

TVQZAbout* CreateProgramAbout(QWidget* owner, Prompts& prompts, const QString& name, const QString& productName) {
    auto* about = new TVQZAbout(owner, prompts, name);
    about->SetProductName(productName);
    about->SetVersionInfo(QStringLiteral("1.0.2"));
    about->SetCaption(QStringLiteral("About..."));
    // The image is a local of this function, so the address handed to SetAboutBmp stops pointing
    // at it once CreateProgramAbout returns.
    const QImage picture = VqzAboutPicture();
    about->SetAboutBmp(&picture);
    about->WebSiteName = QStringLiteral("www.vqz-calvarel.example");
    about->WebSiteURL = QStringLiteral("https://www.vqz-calvarel.example/");
    about->EMailName = QStringLiteral("support@vqz-calvarel.example");
    about->EMailURL = QStringLiteral("support@vqz-calvarel.example");
    about->Year = QStringLiteral("2005");
    return about;
}

}  // namespace vqz
