#include "ide/ui/TMainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/TVQZAbout.h"
#include "ide/core/CHighlightScheme.h"
#include "ide/core/MainFormTexts.h"
#include "ide/core/SynLighterWords.h"
#include "ide/model/CModelPage.h"
#include "ide/ui/DocumentTabs.h"
#include "ide/ui/ScriptEditor.h"
#include "ide/ui/WorkCursors.h"
#include "qtsupport/GuardedCall.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"

namespace vqz {

TMainForm::TMainForm(Prompts& prompts, const QString& exePath, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), pages_(ide_) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(kAppTitle));
    ide_.Host = this;
    ide_.ExePath = exePath;
    InstallModelTabs(ide_);
    CreateComponents();
    CreateMenus();
    CreateAbout();
    FormCreate();
}

TMainForm::~TMainForm() {
    documents_->RemoveAll();
    pages_.Clear();
    if (overrideCursor_) QGuiApplication::restoreOverrideCursor();
}

void TMainForm::CreateComponents() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pageControlScript_ = new QTabWidget(client);
    pageControlScript_->setObjectName(QStringLiteral("PageControlScript"));
    QFont tabFont(QStringLiteral("Arial"));
    tabFont.setPixelSize(12);
    pageControlScript_->setFont(tabFont);
    pageControlScript_->tabBar()->setMouseTracking(true);  // hot tracking
    pageControlScript_->tabBar()->installEventFilter(this);
    layout->addWidget(pageControlScript_, 1);

    // The compile-error list: only the values show; it starts hidden with one empty row.
    valueListError_ = new QTableWidget(1, 2, client);
    valueListError_->setObjectName(QStringLiteral("ValueListError"));
    valueListError_->setFixedHeight(78);
    valueListError_->horizontalHeader()->hide();
    valueListError_->verticalHeader()->hide();
    valueListError_->horizontalHeader()->setMinimumSectionSize(0);
    valueListError_->setColumnWidth(0, 0);
    valueListError_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    valueListError_->horizontalHeader()->setStretchLastSection(true);
    valueListError_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    valueListError_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    valueListError_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    valueListError_->hide();
    layout->addWidget(valueListError_);
    setCentralWidget(client);

    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    const int widths[3] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(panels_[i]);
    }
    documents_ = new DocumentTabs(pageControlScript_);
}

QMenu* TMainForm::AddMenu(QMenu* menu, const char* items) {
    // items: action names separated by blanks, "|" for a separator.
    for (const QString& item : QString::fromLatin1(items).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (item == QLatin1String("|"))
            menu->addSeparator();
        else
            menu->addAction(actions_.at(item));
    }
    menus_[menu->objectName()] = menu;
    return menu;
}

void TMainForm::CreateMenus() {
    for (const CommandText& command : kCommandTexts) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(command.name));
        actions_[action->objectName()] = action;
    }
    auto* actOpen = new QAction(this);  // in no menu and never enabled
    actOpen->setObjectName(QStringLiteral("actOpen"));
    actOpen->setEnabled(false);
    actions_[actOpen->objectName()] = actOpen;
    actions_.at(QStringLiteral("actHelp"))->setEnabled(false);  // no help file is opened

    struct MenuItems {
        const char* name;
        const char* items;
        bool mainMenu;  // on the menu bar, or a context menu
    };
    const MenuItems menus[] = {
        {"mmFile", "actNewProject | actNewModel actNewScript | actOpenProject actRenameProject actSave actSaveAll | "
                   "actCloseProject | actExit", true},
        {"mmPravka", "actUndo actRedo | actCut actCopy actPaste | actSelectAll", true},
        {"mmProject", "actMakeProject actAddFile", true},
        {"mmModel", "actNewModel actGenerate | actRenameModel actDeleteModel", true},
        {"mmScript", "actNewScript actCompile | actRenameScript actDeleteScript", true},
        {"mmTools", "actSettingsEditor", true},
        {"mmHelp", "actHelp | actAbout", true},
        {"pmObject", "actCopy actCut actDelAction | actSettings", false},
        {"pmPoint", "actDeletePoint", false},
        {"pmLink", "actClearLink", false},
        {"pmModel", "actGenerate | actSelectAll actPaste | actUndo actRedo | actRenameModel actSave | actDeleteModel",
         false},
        {"pmScript", "actCompile | actUndo actRedo | actCut actCopy actPaste | actSelectAll", false},
    };
    for (const MenuItems& m : menus) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(m.name));
        AddMenu(menu, m.items);
        if (m.mainMenu) menuBar()->addMenu(menu);
    }
    connect(actions_.at(QStringLiteral("actExit")), &QAction::triggered, this, &QWidget::close);
}

void TMainForm::CreateAbout() {
    about_ = new TVQZAbout(this, prompts_, QStringLiteral("about"));
    about_->SetProductName(QStringLiteral("VQZ.Flowsmith"));
    about_->SetVersionInfo(QStringLiteral("1.0.2"));
    about_->SetCaption(QStringLiteral("About..."));
    const QImage picture = VqzAboutPicture();
    about_->SetAboutBmp(&picture);
    about_->WebSiteName = QStringLiteral("www.vqz-calvarel.example");
    about_->WebSiteURL = QStringLiteral("https://www.vqz-calvarel.example/");
    about_->EMailName = QStringLiteral("support@vqz-calvarel.example");
    about_->EMailURL = QStringLiteral("support@vqz-calvarel.example");
    about_->Year = QStringLiteral("2005");
    connect(actions_.at(QStringLiteral("actAbout")), &QAction::triggered, this,
            [this] { GuardedCall(prompts_, [this] { about_->Execute(); }); });
}

void TMainForm::FormCreate() {
    LocalizeCaptions();
    resize(640, 480);
    setWindowState(windowState() | Qt::WindowMaximized);
    SetWorkCursor(crDef);
    synLighter_ = new CHighlightScheme(SynLighterWords(), this);
    synLighter_->LoadFromFile(HighlighterSettingsPath(ide_.ExePath));
    ide_.SynLighter = synLighter_;
    OpenDialogFilter = SaveDialogFilter = FileDialogFilter();
    OpenDialogFolder = SaveDialogFolder = QDir::currentPath();
    ide_.CurrentTool = 0;
    ide_.CanvasColor = 0xFFFFFF;
    ide_.ResetMouseState();
}

void TMainForm::LocalizeCaptions() {
    for (const MenuText& text : kMenuTexts)
        menus_.at(QString::fromLatin1(text.name))->setTitle(TrCommon(text.key, text.def));
    for (const CommandText& text : kCommandTexts) {
        QAction* action = actions_.at(QString::fromLatin1(text.name));
        action->setText(Tr(text.captionKey, text.caption));
        const QString hint = Tr(text.hintKey, text.hint);
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
}

QAction* TMainForm::Action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QString TMainForm::StatusPanel(int panel) const {
    return panels_[panel]->text();
}

void TMainForm::ShowStatus(int panel, const QString& text) {
    if (panel >= 0 && panel < 3) panels_[panel]->setText(text);
}

CPage* TMainForm::ActivePage() const {
    const int index = pageControlScript_->currentIndex();
    return index >= 0 && index < pages_.Count() ? &pages_[index] : nullptr;
}

bool TMainForm::UpdateStatusBar() {
    const CPage* page = ActivePage();
    ShowStatus(1, page ? page->State : QString());
    return page != nullptr;
}

bool TMainForm::CloseProject() {
    return true;
}

CPage& TMainForm::NewDocument(const QString& path, uint8_t kind) {
    pageControlScript_->hide();
    try {
        CPage& page = pages_.Add(path, kind);
        documents_->AddPage(page);
        pageControlScript_->setCurrentIndex(page.Number);
        pageControlScript_->show();
        if (CSubPage* tab = page.CurrentSubPage()) tab->Activate();  // now that its widgets exist
        return page;
    } catch (...) {
        pageControlScript_->show();
        throw;
    }
}

void TMainForm::SetWorkCursor(int number) {
    workCursor_ = number;
    const QCursor shape = WorkCursorShape(number);
    // The work cursor overrides every control's own cursor, as a screen cursor does.
    if (overrideCursor_) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        overrideCursor_ = true;
    }
    if (const CPage* page = ActivePage()) {
        if (ScriptEditor* editor = documents_->Editor(*page)) editor->viewport()->setCursor(shape);
        if (page->IsProjectDocument())
            if (QWidget* sheet = documents_->TabSheet(*page, page->Project->TabIndex)) sheet->setCursor(shape);
    }
}

void TMainForm::SetContextMenu(const QString& menuName) {
    contextMenu_ = menuName;
    if (const CPage* page = ActivePage()) {
        if (ScriptEditor* editor = documents_->Editor(*page)) {
            const auto it = menus_.find(menuName);
            editor->setContextMenuPolicy(it == menus_.end() ? Qt::NoContextMenu : Qt::CustomContextMenu);
            disconnect(editor, &QWidget::customContextMenuRequested, this, nullptr);
            if (it != menus_.end()) {
                connect(editor, &QWidget::customContextMenuRequested, this,
                        [menu = it->second, editor](const QPoint& at) { menu->popup(editor->mapToGlobal(at)); });
            }
        }
    }
}

void TMainForm::HideErrorList() {
    valueListError_->hide();
}

void TMainForm::SelectInnerTab(CPage& page, int tabIndex) {
    documents_->SelectInnerTab(page, tabIndex);
}

void TMainForm::CaptionsChanged(CPage& page) {
    documents_->RefreshCaptions(page);
}

void TMainForm::SetWindowCaption(const QString& caption) {
    setWindowTitle(caption);
}

void TMainForm::ShowError(const QString& text) {
    prompts_.ShowError(text);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (CloseProject())
        event->accept();
    else
        event->ignore();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pageControlScript_->tabBar() && event->type() == QEvent::MouseButtonPress) {
        if (const CPage* page = ActivePage())
            if (CSubPage* tab = page->CurrentSubPage()) tab->Activate();
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace vqz
