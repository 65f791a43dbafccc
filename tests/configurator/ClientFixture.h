#pragma once
// A configurator client against a scripted service: replies by command name, a recorded program
// end, scripted prompts and a settings file in a temporary folder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <set>

#include "configurator/core/CAdapterClient.h"
#include "configurator/core/ProgramEnd.h"
#include "qtsupport/ScriptedPrompts.h"
#include "tests/platform/TempDir.h"
#include "tests/qtsupport/FakeLineServer.h"

namespace vqz::test {
using namespace vqz::configurator;

class RecordedProgramEnd : public ProgramEnd {
public:
    void Terminate() override { ++terminated; }
    void TerminateAfter(int milliseconds) override { delays.push_back(milliseconds); }
    int terminated = 0;
    std::vector<int> delays;
};

inline const QByteArray kGreeting = "Client connected...\r\n";

// Stops a scripted service as it goes out of scope: declared after what its script refers to, it
// stops the service before those go, however the case ends.
struct StopOnExit {
    std::unique_ptr<FakeLineServer>& server;
    ~StopOnExit() { server.reset(); }
};

class ClientFixture : public ::testing::Test {
protected:
    // Replies by command name (the first field); a command without one gets no reply.
    std::map<QByteArray, QByteArray> replies{{"CONNECT_DB", "CONNECT_DB|7|"}};
    // Commands on which the service closes the connection without a reply.
    std::set<QByteArray> closing;
    // Commands whose reply the service holds back until the test lets it go (late.Release()):
    // it comes after its wait, however slowly either side runs.
    std::set<QByteArray> held;
    AnswerGate late;

    // The connect's waits are long: only the tests of those waits shorten them.
    ClientFixture() { client.ConnectWaitMs = 20000; }

    void StartService(QByteArray greeting = kGreeting) {
        server = std::make_unique<FakeLineServer>(greeting, [this](const QByteArray& line) {
            const QByteArray command = line.left(line.indexOf('|'));
            if (held.count(command)) late.Hold();
            const auto found = replies.find(command);
            return FakeAnswer{found == replies.end() ? QByteArray() : found->second + "\r\n", 0,
                              closing.count(command) > 0};
        });
        client.AdapterPort = server->Port();
    }

    bool Connect() {
        if (!server) StartService();
        return client.ConnectToAdapter();
    }

    // The request lines received so far, as text.
    QStringList Received() const {
        QStringList lines;
        for (const QByteArray& line : server->Received()) lines << QString::fromLatin1(line);
        return lines;
    }

    TempDir folder;
    ScriptedPrompts prompts;
    RecordedProgramEnd programEnd;
    CAdapterClient client{prompts, programEnd, folder.file("adapter_cfg.ini")};
    std::unique_ptr<FakeLineServer> server;
};

}  // namespace vqz::test
