/*
 * Each host callback stores its argument or counts its calls in a public field, so a test can
 * drive documents and then check what they asked of the main window.
 */
#pragma once
// A main window stand-in that records what the documents ask of it.
#include <QString>
#include <QStringList>

#include "ide/core/CIdeHost.h"
#include "ide/core/CPage.h"

namespace vqz::test {
using namespace vqz::ide;

class FakeHost : public CIdeHost {
public:
    void ShowStatus(int panel, const QString& text) override { panels[panel] = text; }
    // One document in front: the one that changed.
    void DocumentStateChanged(const CPage& page) override { panels[1] = page.State(); }
    void SetWorkCursor(int number) override { cursor = number; }
    void SetContextMenu(ContextMenu menu) override { contextMenu = menu; }
    void HideErrorList() override { ++errorListHidden; }
    void SelectInnerTab(CPage&, int index) override { selectedTab = index; }
    void CaptionsChanged(CPage&) override { ++captionsChanged; }
    void SetWindowCaption(const QString& text) override { caption = text; }
    void ShowError(const QString& text) override { errors << text; }
    void ShowRefusal(const QString& text) override { refusals << text; }

    // These are three status panels by number, so the panel index must be 0 to 2. ShowStatus may
    // write any of them, and DocumentStateChanged overwrites panel 1 with the page's state, so
    // whichever call comes later wins.
    QString panels[3];
    int cursor = 0;
    ContextMenu contextMenu = pmNone;
    int errorListHidden = 0;
    int selectedTab = -1;
    int captionsChanged = 0;
    QString caption;
    QStringList errors;
    QStringList refusals;
};

}  // namespace vqz::test
