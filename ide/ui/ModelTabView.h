#pragma once
// The widgets of a model tab on its sheet: the left pane (the palette of action kinds and the
// property grid), the splitter and the scrolling canvas. It owns the widget-free canvas, mouse
// editor and property rows and connects them to the widgets.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "ide/canvas/CModelCanvas.h"
#include "ide/canvas/CModelEditor.h"
#include "ide/canvas/CPropertyGrid.h"
#include "ide/ui/ModelTabCommands.h"

class QScrollArea;
class QTabWidget;
class QTreeWidget;

namespace vqz::ide {

class CModelPage;
class ModelCanvasWidget;
class PropertyGridWidget;

class ModelTabView : public QWidget, public CanvasHost {
    Q_OBJECT
public:
    // Builds the widgets on the tab's sheet; names take the document's number and the tab's.
    ModelTabView(CModelPage& page, QWidget* sheet);
    ~ModelTabView() override;

    // The palette's click: the kind of the item chosen becomes the tool.
    void PaletteClick();

    // Runs an event handler; what it throws is shown as an error, never passed on.
    void Guarded(const std::function<void()>& handler);

    // CanvasHost
    void ScreenChanged(const QRect& region) override;
    void CanvasResized(const QSize& size) override;
    QSize ViewportSize() const override;
    void FocusInnerControl() override;
    bool InnerControlActive() const override;
    void ShowProperties(CAction* action, bool activatePage) override;

    // The model commands' way into this tab's editing.
    IModelEditing& Editing() { return editing_; }
    CModelCanvas& Canvas() { return *canvas_; }
    CModelEditor& Editor() { return *editor_; }
    CPropertyGrid& Properties() { return properties_; }
    PropertyGridWidget* Grid() const { return grid_; }
    QTreeWidget* Palette() const { return palette_; }
    QTabWidget* LeftPages() const { return leftPages_; }
    ModelCanvasWidget* PaintBox() const { return paintBox_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The object names of the tab's widgets end in the document's and the tab's numbers.
    QString NameSuffix() const;
    template <typename W>
    W* Named(W* widget, const char* prefix) const;
    void CreateLeftPages(QWidget* splitter);
    void CreateCanvasArea(QWidget* splitter);
    void CreateCanvas();
    void FillPalette();
    QTabWidget* InnerControl() const;

    CModelPage& page_;
    CPropertyGrid properties_;
    QTabWidget* leftPages_ = nullptr;
    QTreeWidget* palette_ = nullptr;
    PropertyGridWidget* grid_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QWidget* canvasPanel_ = nullptr;
    ModelCanvasWidget* paintBox_ = nullptr;
    std::unique_ptr<CModelCanvas> canvas_;
    std::unique_ptr<CModelEditor> editor_;
    ModelTabCommands editing_{page_, *this};
};

}  // namespace vqz::ide
