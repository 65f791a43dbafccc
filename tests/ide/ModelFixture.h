#pragma once
// Documents whose model tabs are real ones, each with a recording canvas stand-in, and helpers
// that build models.
#include <QImage>
#include <memory>
#include <ostream>
#include <vector>

#include "ide/model/CActionClipboard.h"
#include "ide/model/CModelPage.h"
#include "ide/model/CModelView.h"
#include "tests/ide/IdeFixture.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace vqz::test {
using namespace vqz::ide;

// A selected point of a link, as the model registers it.
inline SelPoint PointOf(const CLink* link, int32_t index) {
    return {CModel::RefOf(*link), index};
}

class FakeModelView : public CModelView {
public:
    QImage* BackBitmap() override { return &back; }
    void UpdateCanvas(const QRect&) override { ++updates; }
    void Redraw() override { ++redraws; }
    void FocusInnerControl() override { ++focused; }
    bool InnerControlActive() const override { return innerActive; }
    void ShowProperties(CAction* action, bool activatePage) override {
        shown = action;
        pageActivated = activatePage;
        ++propertiesShown;
    }

    QImage back{800, 600, QImage::Format_RGB32};
    int updates = 0;
    int redraws = 0;
    int focused = 0;
    bool innerActive = true;
    CAction* shown = nullptr;
    bool pageActivated = false;
    int propertiesShown = 0;
};

class ModelFixture : public IdeFixture {
protected:
    ModelFixture() { InstallModelTabs(ide); }
    ~ModelFixture() override { pages.Clear(); }

    // A model document (kind 1) or the main document (kind 0) in the temporary folder, with a
    // canvas stand-in attached.
    // The first document of a project is its main document, so a model document gets one first.
    CModelPage& Document(const std::string& name, uint8_t kind = dkModel) {
        if (kind != dkMain && pages.Empty()) pages.Add(Path("Project"), dkMain);
        CPage& page = pages.Add(Path(name), kind);
        auto& tab = static_cast<CModelPage&>(*page.Model());
        views.push_back(std::make_unique<FakeModelView>());
        tab.AttachView(*views.back());
        return tab;
    }

    // Places an action as the mouse does: the tab is marked first (an undo copy), then the
    // action is added.
    static CAction& Place(CModelPage& tab, int x, int y, int kind) {
        tab.SetModified(true);
        return tab.Model().AddAction(x, y, kind);
    }

    static void Link(CAction& from, int port, CAction& to) {
        from.Outputs().at(static_cast<size_t>(port))->Disconnect();
        from.Outputs().at(static_cast<size_t>(port))->Connect(&to);
    }

    std::vector<std::unique_ptr<FakeModelView>> views;
};

}  // namespace vqz::test
