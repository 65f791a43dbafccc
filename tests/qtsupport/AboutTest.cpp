// The about box on the offscreen platform; its modal showing is played through ScriptedPrompts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include "qtsupport/TVQZAbout.h"
#include "qtsupport/ScriptedPrompts.h"

namespace vqz {
namespace {

// Each test gets a fresh owner widget and a ScriptedPrompts whose queued functions each play one
// modal showing. It also gets the box built on both. OpenUrl is replaced so that links only record
// their address in `opened`.
class About : public ::testing::Test {
protected:
    About() {
        about.OpenUrl = [this](const QUrl& url) { opened << url.toString(); };
        about.SetProductName(QStringLiteral("VQZ.Flowsmith"));
        about.SetVersionInfo(QStringLiteral("1.0.2"));
        about.SetCaption(QStringLiteral("About..."));
        about.WebSiteName = QStringLiteral("www.example.org");
        about.WebSiteURL = QStringLiteral("https://www.example.org/");
        about.EMailName = QStringLiteral("mail us");
        about.EMailURL = QStringLiteral("support@example.org");
        about.Year = QStringLiteral("2005");
    }
    // Controls are named with a prefix followed by the box's name: "LabPM" finds "LabPMabout". The
    // result is null when no such child exists.
    QLabel* Label(const char* prefix) const {
        return owner.findChild<QLabel*>(QString::fromLatin1(prefix) + QStringLiteral("about"));
    }
    // Only a press at (2,2) is sent, with its global position mapped from the widget so that both
    // coordinates agree.
    static void Click(QWidget* widget) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }
    // Plays one showing: does what the user does and gives the dialog's result.
    void OnShow(std::function<void(QDialog&)> user) {
        // Shows the dialog so visibility and geometry hold while the user's steps run. The result
        // is read before hiding and handed back as the outcome of that Execute.
        prompts.dialogs.push_back([user](QDialog& dialog) {
            dialog.show();
            user(dialog);
            const int result = dialog.result();
            dialog.hide();
            return result;
        });
    }

    QWidget owner;
    ScriptedPrompts prompts;
    // Declared after owner and prompts, so both exist when the box is built from them.
    TVQZAbout about{&owner, prompts, QStringLiteral("about")};
    QStringList opened;
};

// Inspects the window as the constructor left it, before any Execute: a hidden, frameless 300 by
// 300 dialog named "F" plus the box's name.
TEST_F(About, BuildsItsWindowOnceWithTheNamedControls) {
    QDialog* form = owner.findChild<QDialog*>(QStringLiteral("Fabout"));
    ASSERT_EQ(form, about.Form());
    EXPECT_EQ(form->size(), QSize(300, 300));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(form->isVisible());
    ASSERT_NE(owner.findChild<QLabel*>(QStringLiteral("Imabout")), nullptr);
    const struct {
        const char* prefix;
        int top;
        int points;
        QColor colour;
    } labels[] = {{"LabPM", 10, 20, QColor(0x33, 0x99, 0x66)},
                  {"LabVI", 40, 14, QColor(0, 0, 0x99)},
                  {"LabWS", 200, 10, QColor(0, 0, 0x99)},
                  {"LabEM", 215, 10, QColor(0, 0, 0x99)},
                  {"LabCR", 230, 10, QColor(0, 0, 0x99)}};
    for (const auto& l : labels) {
        QLabel* label = Label(l.prefix);
        ASSERT_NE(label, nullptr) << l.prefix;
        EXPECT_EQ(label->y(), l.top) << l.prefix;
        EXPECT_EQ(label->font().pointSize(), l.points) << l.prefix;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), l.colour) << l.prefix;
    }
}

TEST_F(About, ExecuteFillsCentresAndClosesOnAClickOnThePicture) {
    OnShow([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "About...");
        EXPECT_EQ(Label("LabPM")->text(), "VQZ.Flowsmith");
        EXPECT_TRUE(Label("LabCR")->text().endsWith("2005"));
        for (const char* prefix : {"LabPM", "LabWS", "LabEM", "LabCR"})
            EXPECT_EQ(Label(prefix)->x(), (300 - Label(prefix)->width()) / 2) << prefix;
        // The version label is the exception and is expected at a fixed x of 150.
        EXPECT_EQ(Label("LabVI")->x(), 150);
        // A second Execute while showing does nothing.
        EXPECT_FALSE(about.Execute());
        // The texts and the copyright label keep their clicks; the picture closes the window.
        Click(Label("LabPM"));
        Click(Label("LabCR"));
        EXPECT_TRUE(dialog.isVisible());
        Click(owner.findChild<QLabel*>(QStringLiteral("Imabout")));
    });
    EXPECT_TRUE(about.Execute());
    EXPECT_EQ(about.Form()->result(), QDialog::Accepted);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(About, TheWindowStandsInTheMiddleOfItsOwner) {
    // With the owner 640 by 481 at (100, 50), the expected top-left is (100 + 170, 50 + 90) =
    // (270, 140), where 181 / 2 rounds down to 90.
    owner.setGeometry(100, 50, 640, 481);
    owner.show();
    QPoint at;
    OnShow([&](QDialog& dialog) { at = dialog.frameGeometry().topLeft(); });
    about.Execute();
    EXPECT_EQ(at, QPoint(100 + (640 - 300) / 2, 50 + (481 - 300) / 2));
}

TEST_F(About, NewTextsAppearReCentredAtTheNextExecute) {
    OnShow([](QDialog&) {});
    about.Execute();
    // Sixty 'W's are far wider than 300 pixels, so centring gives a negative x.
    const QString wide = QString(60, QLatin1Char('W'));
    about.SetProductName(wide);
    OnShow([&](QDialog&) {
        EXPECT_EQ(Label("LabPM")->text(), wide);
        EXPECT_LT(Label("LabPM")->x(), 0);  // wider than the window: cut on both sides
    });
    EXPECT_TRUE(about.Execute());
}

TEST_F(About, LinksOpenTheirAddressesAndLeaveTheWindowOpen) {
    OnShow([&](QDialog& dialog) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(Label("LabWS"), &enter);
        EXPECT_TRUE(Label("LabWS")->font().underline());
        // On hover the link takes the product name's green, and leaving takes away the underline
        // again.
        EXPECT_EQ(Label("LabWS")->palette().color(QPalette::WindowText), QColor(0x33, 0x99, 0x66));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Label("LabWS"), &leave);
        EXPECT_FALSE(Label("LabWS")->font().underline());
        Click(Label("LabWS"));
        Click(Label("LabEM"));
        EXPECT_TRUE(dialog.isVisible());
    });
    about.Execute();
    // The e-mail address is expected with "mailto:" put in front, while the web address goes out
    // as given.
    EXPECT_EQ(opened, QStringList({"https://www.example.org/", "mailto:support@example.org"}));
}

TEST_F(About, HoldsItsOwnCopyOfThePictureAndNoneOnceNoneIsGiven) {
    QImage picture = VqzAboutPicture();
    EXPECT_EQ(picture.size(), QSize(300, 300));
    EXPECT_EQ(picture.depth(), 24);
    about.SetAboutBmp(&picture);
    // Blackening the caller's image after the call must leave the box's centre pixel unchanged,
    // which shows the box made its own copy.
    picture.fill(Qt::black);  // the caller's bitmap stays the caller's
    ASSERT_NE(about.AboutBmp(), nullptr);
    EXPECT_NE(about.AboutBmp()->pixelColor(150, 150), QColor(Qt::black));
    OnShow([&](QDialog&) { EXPECT_FALSE(owner.findChild<QLabel*>("Imabout")->pixmap().isNull()); });
    about.Execute();

    about.SetAboutBmp(nullptr);
    EXPECT_EQ(about.AboutBmp(), nullptr);
    OnShow([&](QDialog&) { EXPECT_TRUE(owner.findChild<QLabel*>("Imabout")->pixmap().isNull()); });
    about.Execute();
}

// A program's box draws its picture when first opened (not with the main window) and shows it.
TEST_F(About, AProgramsBoxDrawsItsPictureWhenFirstOpened) {
    // Before its first Execute the program's box holds an empty image rather than none. After it,
    // the box holds VqzAboutPicture, and its control names end in "VQZAbout".
    TVQZAbout* box = CreateProgramAbout(&owner, prompts, QStringLiteral("VQZAbout"), QStringLiteral("Parlowen"));
    ASSERT_NE(box->AboutBmp(), nullptr);
    EXPECT_TRUE(box->AboutBmp()->isNull());
    prompts.dialogs.push_back([&](QDialog& dialog) {
        EXPECT_FALSE(owner.findChild<QLabel*>("ImVQZAbout")->pixmap().isNull());
        EXPECT_EQ(owner.findChild<QLabel*>("LabPMVQZAbout")->text(), "Parlowen");
        return dialog.result();
    });
    EXPECT_TRUE(box->Execute());
    ASSERT_NE(box->AboutBmp(), nullptr);
    EXPECT_TRUE(*box->AboutBmp() == VqzAboutPicture());
}

}  // namespace
}  // namespace vqz

int main(int argc, char** argv) {
    // Set before QApplication is created, since the platform is chosen when it starts.
    // InitGoogleTest first removes gtest's own flags from argv.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
