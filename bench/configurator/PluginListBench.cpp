// Quintaro's time for a GET_BASE_PLUGINS reply of 12 MB: 10,000 plug-in names of 1,200 bytes,
// from a scripted service on 127.0.0.1 (the reply written at once). Two figures: the client's
// LoadPluginNames alone (the line read, decoded and split into the list), and the adapter page
// built on the shown main window as when the user selects the adapter node (the list and the
// storage settings asked for, the box filled, the events that follow handled).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

#include "common/Language.h"
#include "configurator/core/CAdapterClient.h"
#include "configurator/core/ModulePages.h"
#include "configurator/core/ProgramEnd.h"
#include "configurator/ui/FolderPicker.h"
#include "configurator/ui/TMainForm.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/FakeLineServer.h"

namespace {

using namespace vqz::configurator;

constexpr int kNames = 10000;
constexpr int kNameBytes = 1200;

QByteArray PluginListReply() {
    QByteArray reply = "GET_BASE_PLUGINS|" + QByteArray::number(kNames) + "|";
    for (int i = 0; i < kNames; ++i) {
        QByteArray name = "Plugin " + QByteArray::number(i) + " ";
        reply += name + QByteArray(kNameBytes - name.size(), 'x') + "|";
    }
    return reply + "\r\n";
}

class NoEnd : public ProgramEnd {
public:
    void Terminate() override {}
    void TerminateAfter(int) override {}
};

class NoFolders : public FolderPicker {
public:
    QString ChooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
};

struct Quintaro {
    Quintaro() {
        client.AdapterPort = server.Port();
        client.RequestWaitMs = 60'000;
        if (!client.ConnectToAdapter()) throw std::runtime_error("no connection to the scripted service");
    }

    const QByteArray plugins = PluginListReply();
    vqz::test::FakeLineServer server{"Client connected...\r\n", [this](const QByteArray& line) {
                                         const QByteArray word = line.left(line.indexOf('|'));
                                         if (word == "GET_BASE_PLUGINS") return vqz::test::FakeAnswer{plugins};
                                         if (word == "GET_ADAPTER")
                                             return vqz::test::FakeAnswer{"GET_ADAPTER|Plugin 9999 |127.0.0.1|3306|\r\n"};
                                         return vqz::test::FakeAnswer{word + "|1|\r\n"};
                                     }};
    vqz::test::TempDir folder;
    vqz::ScriptedPrompts prompts;
    NoEnd end;
    CAdapterClient client{prompts, end, folder.file("adapter_cfg.ini")};
};

Quintaro& Program() {
    static Quintaro quintaro;
    return quintaro;
}

void BM_LoadPluginNames(benchmark::State& state) {
    Quintaro& q = Program();
    for (auto _ : state) {
        q.client.LoadPluginNames();
        if (q.client.PluginNames.size() != kNames) state.SkipWithError("the list is not whole");
    }
    state.SetBytesProcessed(state.iterations() * q.plugins.size());
}
BENCHMARK(BM_LoadPluginNames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AdapterPage(benchmark::State& state) {
    Quintaro& q = Program();
    NoFolders folders;
    TMainForm form(q.client, q.prompts, folders);
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.Pages().Select(ModulePages::kAdapterNode);
        QCoreApplication::processEvents();
        state.PauseTiming();
        form.Pages().Select(-1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AdapterPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    vqz::test::TempDir folder;
    vqz::InitLanguage("Quintaro", folder.file("language.ini"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
