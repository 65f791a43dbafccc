#include "qtsupport/LazyIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <memory>

namespace vqz {
namespace {

// Hands every request to the icon made on the first one. Copies of a QIcon share one engine, so
// the icon is made once for all of them.
class LazyIconEngine : public QIconEngine {
public:
    struct Made {
        std::function<QIcon()> make;
        QIcon icon;
        bool done = false;
    };
    explicit LazyIconEngine(std::shared_ptr<Made> made) : made_(std::move(made)) {}

    // A copy for an icon about to be changed: it changes its own made icon, not this one's.
    QIconEngine* clone() const override { return new LazyIconEngine(std::make_shared<Made>(*made_)); }
    QString key() const override { return QStringLiteral("vqz.lazy"); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // rect is already fitted to actualSize, which is the made icon's own.
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // QIcon scales for the screen itself: the made icon is asked for pixels as they stand.
        if (qApp->devicePixelRatio() <= 1.0) return Icon().actualSize(size, mode, state);
        if (Icon().isNull()) return {};
        return Icon().pixmap(size, 1.0, mode, state).size();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(scale > 0 ? size / scale : size, scale > 0 ? scale : 1.0, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        Icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        Icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    // Asked by layouts before the window is drawn: not empty, without making the icon.
    bool isNull() override { return made_->done && made_->icon.isNull(); }

private:
    QIcon& Icon() {
        if (!made_->done) {
            made_->done = true;
            made_->icon = made_->make();
            made_->make = nullptr;
        }
        return made_->icon;
    }

    std::shared_ptr<Made> made_;
};

}  // namespace

QIcon LazyIcon(std::function<QIcon()> make) {
    auto made = std::make_shared<LazyIconEngine::Made>();
    made->make = std::move(make);
    return QIcon(new LazyIconEngine(std::move(made)));
}

QIcon LazyStandardIcon(QStyle* style, QStyle::StandardPixmap which) {
    return LazyIcon([style = QPointer<QStyle>(style), which] {
        return (style ? style.data() : QApplication::style())->standardIcon(which);
    });
}

}  // namespace vqz
