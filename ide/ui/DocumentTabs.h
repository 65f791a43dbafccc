#pragma once
// The widgets of the open documents: one tab of PageControlScript per document ("TSMMAIN" + n)
// holding its inner page control ("PCM" + n, tabs at the bottom) with one sheet per inner tab;
// a script tab's sheet holds its editor. The widgets forward their events to the documents.
#include <QObject>
#include <functional>
#include <map>
#include <vector>

class QTabWidget;
class QWidget;

namespace vqz::ide {

class CPage;
class IModelEditing;
class ModelTabView;
class ScriptEditor;

class DocumentTabs : public QObject {
    Q_OBJECT
public:
    explicit DocumentTabs(QTabWidget* pageControl);

    // Builds the widgets of a document that was just created, at the end of the tabs.
    void AddPage(CPage& page);
    // Deletes the widgets of one document, or of every document (before the documents go).
    void RemovePage(const CPage& page);
    void RemoveAll();

    void SelectInnerTab(const CPage& page, int tabIndex);
    // The captions, and the control names, which follow the document's number.
    void RefreshCaptions(const CPage& page);

    // Called for the widgets of every model tab built, so that the program can wire them.
    std::function<void(ModelTabView&)> ModelViewCreated;

    QTabWidget* InnerControl(const CPage& page) const;
    QWidget* TabSheet(const CPage& page, int tabIndex) const;
    ScriptEditor* Editor(const CPage& page) const;
    // The editing side of the document's model tab, none without one.
    IModelEditing* ModelEditing(const CPage& page) const;

signals:
    // The current inner tab of a document or the selection of a script editor has changed.
    void CommandStateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Widgets {
        QWidget* sheet = nullptr;
        QTabWidget* inner = nullptr;
        std::vector<QWidget*> tabSheets;
        ScriptEditor* editor = nullptr;
        ModelTabView* model = nullptr;
    };
    const Widgets* Find(const CPage& page) const;

    QTabWidget* pageControl_;
    std::map<const CPage*, Widgets> widgets_;
    std::map<QObject*, CPage*> tabBars_;  // inner tab bar -> its document
};

}  // namespace vqz::ide
