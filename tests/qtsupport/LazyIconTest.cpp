/*
 * Checks LazyIcon and LazyStandardIcon, icons whose picture a callback makes on first draw and
 * then keeps. One test counts maker calls through layout and through draws of a toolbar and a menu
 * that share one action. Another compares a lazy standard icon with the style's own across sizes,
 * modes and painting. The last shows that a copy changed with addPixmap leaves the original as it
 * was.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "qtsupport/LazyIcon.h"

namespace vqz {
namespace {

// Each test owns its QApplication. argc and argv are declared first because QApplication is built
// from them and keeps using them.
struct LazyIcons : ::testing::Test {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
};

TEST_F(LazyIcons, AreMadeOnceWhenFirstDrawnNotWhileTheWindowIsLaidOut) {
    int made = 0;
    const QIcon icon = LazyIcon([&] {
        ++made;
        return QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton);
    });
    QToolBar bar;
    bar.setIconSize(QSize(16, 16));
    bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    QAction action(QStringLiteral("Сохранить"));
    action.setIcon(icon);
    bar.addAction(&action);
    QMenu menu;
    menu.addAction(&action);
    bar.show();
    bar.adjustSize();
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(&action));
    ASSERT_NE(button, nullptr);
    // Laid out as a button with an image, not as one with its text.
    QToolButton made_at_once;
    made_at_once.setDefaultAction(&action);
    made_at_once.setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton));
    made_at_once.setIconSize(QSize(16, 16));
    made_at_once.setAutoRaise(true);
    EXPECT_EQ(button->sizeHint(), made_at_once.sizeHint());
    EXPECT_EQ(made, 0);
    // Rendering the toolbar is the first draw, and only that makes the picture.
    bar.grab();
    EXPECT_EQ(made, 1);
    bar.grab();
    (void)menu.grab();  // the menu, laid out and drawn when opened, shares the action's icon
    EXPECT_EQ(made, 1);
}

TEST_F(LazyIcons, DrawTheStylesOwnPictureInEverySizeAndState) {
    QStyle* style = QApplication::style();
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_DialogSaveButton, QStyle::SP_ArrowBack, QStyle::SP_TrashIcon, QStyle::SP_MediaPlay,
          QStyle::SP_DriveFDIcon, QStyle::SP_MessageBoxInformation}) {
        const QIcon lazy = LazyStandardIcon(style, which);
        const QIcon made = style->standardIcon(which);
        EXPECT_EQ(lazy.availableSizes(), made.availableSizes()) << which;
        for (const int size : {16, 22, 48}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                EXPECT_EQ(lazy.actualSize(QSize(size, size), mode), made.actualSize(QSize(size, size), mode));
                EXPECT_TRUE(lazy.pixmap(size, mode).toImage() == made.pixmap(size, mode).toImage())
                    << which << " " << size << " " << mode;
                QImage a(64, 64, QImage::Format_ARGB32_Premultiplied);
                a.fill(Qt::white);
                QImage b = a;
                QPainter pa(&a), pb(&b);
                // The target rectangle is 6 pixels taller than wide, so vertical placement by
                // AlignCenter is compared too.
                lazy.paint(&pa, QRect(4, 4, size, size + 6), Qt::AlignCenter, mode);
                made.paint(&pb, QRect(4, 4, size, size + 6), Qt::AlignCenter, mode);
                // The painters are ended before the images are compared, so all drawing has been
                // done.
                pa.end(), pb.end();
                EXPECT_TRUE(a == b) << which << " " << size << " " << mode;
            }
        }
    }
}

TEST_F(LazyIcons, AChangedCopyLeavesTheOriginalAsItWas) {
    const QIcon original = LazyStandardIcon(QApplication::style(), QStyle::SP_DialogSaveButton);
    QIcon changed = original;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    changed.addPixmap(red);
    EXPECT_EQ(changed.pixmap(16).toImage().pixel(8, 8), QColor(Qt::red).rgb());
    EXPECT_TRUE(original.pixmap(16).toImage() ==
                QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16).toImage());
}

}  // namespace
}  // namespace vqz
