// The journal window's actions, tool bar and menus, made from the command table.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "qtsupport/LazyIcon.h"
#include "qtsupport/QtLanguage.h"
#include "viewer/ui/TMainForm.h"

namespace vqz::viewer {
namespace {

QString Text(const TableText& text) { return Tr(text.key, text.russian); }

// The style's standard icon of a name in the command table ("SP_TrashIcon").
QStyle::StandardPixmap StandardIcon(const char* name) {
    bool known = false;
    const int value = QMetaEnum::fromType<QStyle::StandardPixmap>().keyToValue(name, &known);
    if (!known) throw std::logic_error(std::string("No standard icon is named ") + name);
    return static_cast<QStyle::StandardPixmap>(value);
}

// Marks the first letter of text that no other entry of the same bar or menu uses yet as the
// entry's mnemonic (Alt and that letter), unless the text marks one itself.
QString WithMnemonic(const QString& text, QString& used) {
    if (text.contains(QLatin1Char('&'))) return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar letter = text[i].toLower();
        if (!letter.isLetter() || used.contains(letter)) continue;
        used += letter;
        return text.left(i) + QLatin1Char('&') + text.mid(i);
    }
    return text;
}

}  // namespace

std::vector<QAction*> TMainForm::MakeActions() {
    std::vector<QAction*> actions;
    for (const JournalCommandRow& row : JournalCommands()) {
        auto* action = new QAction(this);
        if (row.name) action->setObjectName(QString::fromLatin1(row.name));
        if (*row.keys) action->setShortcut(QKeySequence(QString::fromLatin1(row.keys)));
        connect(action, &QAction::triggered, this, [this, run = row.run] { Run([this, run] { run(*this); }); });
        addAction(action);
        actions.push_back(action);
    }
    return actions;
}

// Each button shows its hint and gives the focus back to the grid. The bar cannot be hidden:
// the window offers no menu of its bars (createPopupMenu).
void TMainForm::MakeToolBar(const std::vector<QAction*>& actions) {
    auto* tb = addToolBar(QStringLiteral("TB"));
    tb->setObjectName(QStringLiteral("TB"));
    tb->setMovable(false);
    tb->setIconSize(QSize(48, 48));
    const auto rows = JournalCommands();
    std::vector<size_t> placed;  // the rows with a button, from the left
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].button.name) placed.push_back(i);
    std::sort(placed.begin(), placed.end(), [&](size_t a, size_t b) { return rows[a].button.slot < rows[b].button.slot; });
    for (const size_t i : placed) {
        const JournalButton& place = rows[i].button;
        if (place.separatorBefore) tb->addSeparator();
        auto* b = new QToolButton(tb);
        b->setObjectName(QString::fromLatin1(place.name));
        b->setIcon(LazyStandardIcon(style(), StandardIcon(place.icon)));  // made when first drawn
        b->setIconSize(QSize(48, 48));
        b->setFixedSize(62, 54);
        b->setToolTip(Text(place.hint));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, action = actions[i]] {
            action->trigger();
            grid_->setFocus();
        });
        tb->addWidget(b);
        if (place.enabled) switchedButtons_.push_back({b, place.enabled});
    }
}

// The menus of the bar mark their titles and items with mnemonics; the grid's popup does not.
QMenu* TMainForm::MakeMenus(const std::vector<QAction*>& actions) {
    const auto rows = JournalCommands();
    QMenu* popup = nullptr;
    QString titleLetters;
    for (const JournalMenuRow& menuRow : JournalMenus()) {
        const bool inBar = menuRow.title.key != nullptr;
        QMenu* menu = inBar ? menuBar()->addMenu(WithMnemonic(Text(menuRow.title), titleLetters)) : new QMenu(this);
        menu->setObjectName(QString::fromLatin1(menuRow.name));
        if (!inBar) popup = menu;
        QString itemLetters;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].menu != menuRow.id) continue;
            const QString caption = Text(rows[i].caption);
            actions[i]->setText(inBar ? WithMnemonic(caption, itemLetters) : caption);
            if (rows[i].separatorBefore) menu->addSeparator();
            menu->addAction(actions[i]);
        }
    }
    return popup;
}

void TMainForm::OpenFirstMenu() { menuBar()->setActiveAction(menuBar()->actions().value(0)); }

}  // namespace vqz::viewer
