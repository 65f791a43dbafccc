/*
 * Builds a model tab's widgets on its sheet: a splitter with the left pages (palette and property
 * grid) and a scroll area whose panel holds the paint box. The constructor's order matters,
 * because CreateCanvas places the paint box on the panel that CreateCanvasArea made. The view is
 * the canvas's CanvasHost: the canvas reports changed regions and new sizes here and asks for the
 * viewport size. Mouse handlers run through Guarded, which turns a std::exception into the host's
 * error box. The page's owner may have no host, and every host call checks for that.
 */
#include "ide/ui/ModelTabView.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

#include "ide/core/CIdeHost.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CPage.h"
#include "ide/model/CModelPage.h"
#include "ide/model/ComponentImages.h"
#include "ide/ui/ModelCanvasWidget.h"
#include "ide/ui/PropertyGridWidget.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::ide {
namespace {

struct PaletteItem {
    const char* key;
    const char* def;
    int kind;
};

constexpr PaletteItem kPaletteItems[] = {
    {"compUkaz", "Указатель", 0},
    {"compPlayMessage", "Сообщение", 2},
    {"compPlayMessageDTMF", "Сообщение с DTMF", 3},
    {"compHangOff", "Конец", 4},
    {"compIf", "Условие", 5},
    {"compRecMessage", "Запись", 6},
};

}  // namespace

ModelTabView::ModelTabView(CModelPage& page, QWidget* sheet)
    : QWidget(sheet), page_(page), properties_(page.Model(), [this] { canvas_->Redraw(); }) {
    setObjectName(QStringLiteral("MODEL") + NameSuffix());
    // The sheet's margin-free layout makes this view fill the whole sheet.
    auto* sheetLayout = new QHBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addWidget(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* splitter = Named(new QSplitter(Qt::Horizontal, this), "SPLITTER");
    layout->addWidget(splitter);
    CreateLeftPages(splitter);
    CreateCanvasArea(splitter);
    splitter->addWidget(leftPages_);
    splitter->addWidget(scrollBox_);
    // Stretch 1 on the scroll box: when the splitter widens, the extra width goes to the canvas,
    // not the left pages.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 800});
    leftPages_->setMinimumWidth(120);
    // Watched only for Enter, which eventFilter handles.
    leftPages_->installEventFilter(this);

    CreateCanvas();
    // Every element is rendered before the first Redraw, so the first picture is complete.
    page.Model().RenderAll();
    canvas_->Redraw();
}

QString ModelTabView::NameSuffix() const {
    // For document number 3 and tab 1 this gives "3_1", so the splitter is named "SPLITTER3_1".
    return QStringLiteral("%1_%2").arg(page_.Owner()->Number()).arg(page_.TabIndex());
}

template <typename W>
W* ModelTabView::Named(W* widget, const char* prefix) const {
    widget->setObjectName(QString::fromLatin1(prefix) + NameSuffix());
    return widget;
}

// The palette of components and the property grid, on two pages left of the canvas.
void ModelTabView::CreateLeftPages(QWidget* splitter) {
    leftPages_ = Named(new QTabWidget(splitter), "LEFT_PC");
    auto* components = Named(new QWidget, "LEFT_COMPONENTS");
    auto* parameters = Named(new QWidget, "LEFT_PARAMETERS");
    leftPages_->addTab(components, Tr("mesComponents", "Компоненты"));
    leftPages_->addTab(parameters, Tr("mesSettings", "Свойства"));

    palette_ = Named(new QTreeWidget(components), "TREE");
    auto* componentsLayout = new QHBoxLayout(components);
    componentsLayout->setContentsMargins(0, 0, 0, 0);
    componentsLayout->addWidget(palette_);
    FillPalette();
    connect(palette_, &QTreeWidget::itemClicked, this, &ModelTabView::PaletteClick);

    // Set before the grid widget is made, whose constructor already calls Show on these rows.
    properties_.ShowRefusal = [this](const QString& text) {
        if (CIdeHost* host = page_.Owner()->Host()) host->ShowRefusal(text);
    };
    grid_ = Named(new PropertyGridWidget(properties_, parameters), "SETTINTS");
    auto* parametersLayout = new QHBoxLayout(parameters);
    parametersLayout->setContentsMargins(0, 0, 0, 0);
    parametersLayout->addWidget(grid_);
}

// The scroll box and, in it, the panel of the canvas's colour that holds the picture.
void ModelTabView::CreateCanvasArea(QWidget* splitter) {
    scrollBox_ = Named(new QScrollArea(splitter), "SBX");
    scrollBox_->setFrameShape(QFrame::NoFrame);
    // The scroll area and the panel both take the IDE's canvas colour, so the space beside a
    // picture smaller than the viewport matches the canvas.
    QPalette white = scrollBox_->palette();
    white.setColor(QPalette::Window, QColor::fromRgb(page_.Ide().CanvasColor));
    scrollBox_->setPalette(white);
    scrollBox_->setAutoFillBackground(true);
    canvasPanel_ = Named(new QWidget, "PNL");
    canvasPanel_->setPalette(white);
    canvasPanel_->setAutoFillBackground(true);
    scrollBox_->setWidget(canvasPanel_);
    // Resizes of the viewport refit the canvas in eventFilter.
    scrollBox_->viewport()->installEventFilter(this);
}

// The model's picture, its mouse editing and the widget that shows them.
void ModelTabView::CreateCanvas() {
    // The canvas gets this view as its host and the editor is built on the canvas, so
    // CreateCanvasArea must already have run.
    canvas_ = std::make_unique<CModelCanvas>(page_, *this);
    editor_ = std::make_unique<CModelEditor>(page_, *canvas_);
    // Choosing on the canvas can clear the palette's selection through this callback.
    editor_->ClearPaletteSelection = [this] { palette_->clearSelection(); };
    paintBox_ = Named(new ModelCanvasWidget(*canvas_, *editor_,
                                            [this](const std::function<void()>& handler) { Guarded(handler); },
                                            canvasPanel_),
                      "IMA");
    paintBox_->MouseHandled = [this] {
        if (CIdeHost* host = page_.Owner()->Host()) host->CommandStateChanged();
    };
    paintBox_->MenuRequested = [this](const QPoint& at) {
        if (CIdeHost* host = page_.Owner()->Host()) host->PopupContextMenu(editor_->Menu(), at);
    };
    // The panel and the paint box take the canvas's size; the scroll area scrolls the panel when
    // it is larger than the viewport. CanvasResized keeps both sizes in step later.
    paintBox_->resize(canvas_->Size());
    canvasPanel_->resize(canvas_->Size());
}

ModelTabView::~ModelTabView() {
    // The editor goes first, as it was constructed from *canvas_.
    editor_.reset();
    canvas_.reset();  // the tab is told it has no view any more
}

void ModelTabView::Guarded(const std::function<void()>& handler) {
    // Only std::exception is caught; with no host the message is dropped.
    try {
        handler();
    } catch (const std::exception& e) {
        if (CIdeHost* host = page_.Owner()->Host()) host->ShowError(QString::fromUtf8(e.what()));
    }
}

void ModelTabView::FillPalette() {
    // Clears the tree first, so a refill never doubles the items.
    palette_->clear();
    palette_->setHeaderHidden(true);
    palette_->setRootIsDecorated(false);
    palette_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    palette_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const PaletteItem& item : kPaletteItems) {
        auto* entry = new QTreeWidgetItem(palette_, {Tr(item.key, item.def)});
        entry->setIcon(0, QIcon(QPixmap::fromImage(ComponentImage(item.kind, 16))));
        // The kind is kept in UserRole so that PaletteClick can turn the item back into a tool.
        entry->setData(0, Qt::UserRole, item.kind);
        entry->setToolTip(0, entry->text(0));
    }
}

void ModelTabView::PaletteClick() {
    const QList<QTreeWidgetItem*> selected = palette_->selectedItems();
    if (selected.isEmpty()) return;
    // Clicking the item whose kind is 5 sets CurrentTool to 5; with several items selected, the
    // first one that selectedItems returns decides.
    page_.Ide().CurrentTool = selected.front()->data(0, Qt::UserRole).toInt();
}

void ModelTabView::ScreenChanged(const QRect& region) {
    // The canvas can report changes while CreateCanvas runs, before paintBox_ is set; such calls
    // do nothing.
    if (paintBox_) paintBox_->update(region);
}

void ModelTabView::CanvasResized(const QSize& size) {
    if (canvasPanel_) canvasPanel_->resize(size);
    if (paintBox_) paintBox_->resize(size);
}

static QSize ViewportOf(const QScrollArea* area) {
    return area->viewport()->size();
}

QSize ModelTabView::ViewportSize() const {
    // Before the scroll area exists the canvas is given a small 4×4 fallback.
    return scrollBox_ ? ViewportOf(scrollBox_) : QSize(4, 4);
}

QTabWidget* ModelTabView::InnerControl() const {
    // Walks up the parents and returns the first tab widget whose name starts with "PCM", or null
    // when none does.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->objectName().startsWith(QStringLiteral("PCM")))
            return tabs;
    }
    return nullptr;
}

void ModelTabView::FocusInnerControl() {
    // Focus is given only to a visible paint box.
    if (paintBox_ && paintBox_->isVisible()) paintBox_->setFocus();
}

bool ModelTabView::InnerControlActive() const {
    const QWidget* focus = QApplication::focusWidget();
    const QTabWidget* inner = InnerControl();
    // Active when the focus is on the paint box, on that tab widget or on one of its direct
    // children, such as its tab bar.
    return focus && (focus == paintBox_ || focus == inner || (inner && focus->parentWidget() == inner));
}

void ModelTabView::ShowProperties(CAction* action, bool activatePage) {
    properties_.Show(action);
    grid_->ShowRows();
    // Index 1 is the page that holds the grid; it is shown only for a real action when the caller
    // asks for it.
    if (action && activatePage) leftPages_->setCurrentIndex(1);
}

bool ModelTabView::eventFilter(QObject* watched, QEvent* event) {
    // canvas_ is checked because the filter is installed before CreateCanvas, and a resize can
    // come between the two.
    if (scrollBox_ && watched == scrollBox_->viewport() && event->type() == QEvent::Resize && canvas_) {
        canvas_->FitCanvas();
    } else if (watched == leftPages_ && event->type() == QEvent::Enter) {
        // The pointer entered the left pane: the plain cursor, and no canvas menu.
        if (CIdeHost* host = page_.Owner()->Host()) {
            host->SetWorkCursor(crDef);
            host->SetContextMenu(pmNone);
        }
    }
    // Events are never consumed here; the base class handles each one as well.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vqz::ide
