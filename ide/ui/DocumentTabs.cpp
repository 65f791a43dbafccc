/*
 * Builds, finds and deletes the widgets of each open document and routes their events back to it.
 * AddPage makes an outer tab holding an inner tab widget with one sheet per sub-page: an editor on
 * the script's sheet, a model view on a model's. It records them in widgets_ keyed by the
 * document, and the inner tab bar in tabBars_ so eventFilter can report presses to the document.
 * Lookups give null for a document without widgets, and removal empties the maps before deleting.
 */
#include "ide/ui/DocumentTabs.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ide/core/CPage.h"
#include "ide/model/CModelPage.h"
#include "ide/ui/ModelTabView.h"
#include "ide/ui/ScriptEditor.h"

namespace vqz::ide {
namespace {

// A tab shows a document's name as it is: an "&" in it is no mnemonic.
QString TabText(const QString& name) {
    // Example: "R&D" becomes "R&&D", which the tab bar draws as R&D.
    return QString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

// Parented to the outer tab widget, so it is deleted along with it.
DocumentTabs::DocumentTabs(QTabWidget* pageControl) : QObject(pageControl), pageControl_(pageControl) {}

void DocumentTabs::AddPage(CPage& page) {
    Widgets w;
    w.sheet = new QWidget;
    w.sheet->setObjectName(page.SheetName());
    auto* layout = new QVBoxLayout(w.sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    w.inner = new QTabWidget(w.sheet);
    w.inner->setObjectName(page.InnerControlName());
    w.inner->setTabPosition(QTabWidget::South);
    layout->addWidget(w.inner);
    {
        // No currentChanged fires while tabs are added and the first current tab is chosen.
        const QSignalBlocker block(w.inner);
        for (CSubPage* tab : page.SubPages()) {
            auto* sheet = new QWidget;
            sheet->setObjectName(tab->SheetName());
            // The editor's selection changes are reported as CommandStateChanged.
            if (tab == page.Script()) {
                auto* sheetLayout = new QVBoxLayout(sheet);
                sheetLayout->setContentsMargins(0, 0, 0, 0);
                w.editor = new ScriptEditor(*page.Script(), sheet);
                sheetLayout->addWidget(w.editor);
                connect(w.editor, &QPlainTextEdit::selectionChanged, this, &DocumentTabs::CommandStateChanged);
            } else if (auto* model = dynamic_cast<CModelPage*>(tab)) {
                w.model = new ModelTabView(*model, sheet);
                // The hook runs once per model view built, when it is set.
                if (ModelViewCreated) ModelViewCreated(*w.model);
            }
            w.inner->addTab(sheet, TabText(tab->FileName()));
            // tabSheets keeps SubPages' order, which RefreshCaptions and TabSheet rely on.
            w.tabSheets.push_back(sheet);
        }
        w.inner->setCurrentIndex(page.Current());
    }
    // The lambda holds a reference to the page, so the page must outlive these widgets. The editor
    // is held through QPointer, so a deleted editor is skipped rather than focused.
    connect(w.inner, &QTabWidget::currentChanged, this, [this, &page, editor = QPointer<ScriptEditor>(w.editor)](int index) {
        page.TabChange(index);
        // The script tab brought to the front takes the typing at once.
        if (editor && page.CurrentSubPage() == page.Script()) editor->setFocus();
        emit CommandStateChanged();
    });
    w.inner->tabBar()->installEventFilter(this);
    // Lets eventFilter map a press on this tab bar back to the page.
    tabBars_[w.inner->tabBar()] = &page;
    // Inserted at the page's number, so the outer tabs follow the documents' numbering.
    pageControl_->insertTab(page.Number(), w.sheet, TabText(page.Caption()));
    widgets_[&page] = w;
}

void DocumentTabs::RemovePage(const CPage& page) {
    const auto it = widgets_.find(&page);
    if (it == widgets_.end()) return;
    // Forgotten first: the focus moving away while the widgets go may ask for them.
    const Widgets w = it->second;
    tabBars_.erase(w.inner->tabBar());
    widgets_.erase(it);
    pageControl_->removeTab(pageControl_->indexOf(w.sheet));
    // Deleting the outer sheet deletes its children too: the inner tab widget, its sheets and any
    // editor or model view.
    delete w.sheet;
}

void DocumentTabs::RemoveAll() {
    // Both maps are emptied before any widget goes, so lookups made during deletion find nothing.
    const std::map<const CPage*, Widgets> going = std::move(widgets_);
    widgets_.clear();
    tabBars_.clear();
    for (const auto& [page, w] : going) {
        pageControl_->removeTab(pageControl_->indexOf(w.sheet));
        delete w.sheet;  // the editor goes with it, before its text
    }
}

const DocumentTabs::Widgets* DocumentTabs::Find(const CPage& page) const {
    const auto it = widgets_.find(&page);
    return it == widgets_.end() ? nullptr : &it->second;
}

void DocumentTabs::SelectInnerTab(const CPage& page, int tabIndex) {
    if (const Widgets* w = Find(page)) {
        // Blocked so a tab chosen from code neither calls TabChange nor emits CommandStateChanged.
        const QSignalBlocker block(w->inner);
        w->inner->setCurrentIndex(tabIndex);
    }
}

void DocumentTabs::RefreshCaptions(const CPage& page) {
    const Widgets* w = Find(page);
    if (!w) return;
    pageControl_->setTabText(pageControl_->indexOf(w->sheet), TabText(page.Caption()));
    w->sheet->setObjectName(page.SheetName());
    w->inner->setObjectName(page.InnerControlName());
    // Only indexes present in both lists are updated; extra sub-pages or sheets keep their old
    // texts and names.
    for (size_t i = 0; i < page.SubPages().size() && i < w->tabSheets.size(); ++i) {
        w->inner->setTabText(static_cast<int>(i), TabText(page.SubPages()[i]->FileName()));
        w->tabSheets[i]->setObjectName(page.SubPages()[i]->SheetName());
    }
    if (w->editor && page.Script()) w->editor->setObjectName(page.Script()->EditorName());
}

QTabWidget* DocumentTabs::InnerControl(const CPage& page) const {
    const Widgets* w = Find(page);
    return w ? w->inner : nullptr;
}

QWidget* DocumentTabs::TabSheet(const CPage& page, int tabIndex) const {
    const Widgets* w = Find(page);
    // Out-of-range indexes, negative ones included, give null.
    return w && tabIndex >= 0 && tabIndex < static_cast<int>(w->tabSheets.size())
               ? w->tabSheets[static_cast<size_t>(tabIndex)]
               : nullptr;
}

ScriptEditor* DocumentTabs::Editor(const CPage& page) const {
    const Widgets* w = Find(page);
    return w ? w->editor : nullptr;
}

IModelEditing* DocumentTabs::ModelEditing(const CPage& page) const {
    const Widgets* w = Find(page);
    // Null when the document has no model tab.
    return w && w->model ? &w->model->Editing() : nullptr;
}

bool DocumentTabs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto it = tabBars_.find(watched);
        if (it != tabBars_.end()) {
            // The press lands before the tab bar changes its tab.
            it->second->TabMouseDown(static_cast<QTabBar*>(watched)->currentIndex());
        }
    }
    // The event always passes on, so the tab bar still handles the press.
    return QObject::eventFilter(watched, event);
}

}  // namespace vqz::ide
