#include "configurator/core/CAdapterClient.h"

#include <algorithm>

#include "configurator/core/ProgramEnd.h"
#include "configurator/core/ReplyFields.h"
#include "qtsupport/AdapterRequest.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/QtLanguage.h"

namespace vqz::configurator {

namespace {

constexpr char kBar = '|';
const char* const kLoadDataError = "Невозможно получить доступ к данным. Проверьте соединение.";
const char* const kSaveOptError = "Невозможно сохранить настройки. Проверьте соединение.";

QString Fixed(const char* text) { return QString::fromUtf8(text); }

QString ConnectErrorText() {
    return Tr("mesConnectError", "Невозможно установить соединение с адаптером. Проверьте параметры.");
}

}  // namespace

CAdapterClient::CAdapterClient(Prompts& prompts, ProgramEnd& programEnd, std::string settingsPath)
    : StorageName(Tr("mesUnknownStorage", "Unknown storage")),
      prompts_(prompts),
      programEnd_(programEnd),
      settingsPath_(std::move(settingsPath)) {}

void CAdapterClient::ShowBox(const QString& caption, const QString& text) {
    // A plain box: no icon, OK alone.
    prompts_.Message(caption, text, PromptIcon::None, PromptButtons::Ok);
}

void CAdapterClient::ShowWaitEnded() { ShowBox(Tr("mesInfo", "Информация."), WaitEndedText()); }

bool CAdapterClient::ConnectionBroke() {
    if (link_.WaitEnded()) {
        ShowWaitEnded();
        return false;
    }
    // The main sentence in the body, the system's reason on a line below it.
    const QString reason = link_.ErrorText();
    ShowBox(Tr("mesError", "Ошибка."), reason.isEmpty() ? ConnectErrorText() : ConnectErrorText() + QLatin1Char('\n') + reason);
    return false;
}

bool CAdapterClient::ConnectToAdapter() {
    if (!link_.IsConnected() && (AdapterPort < 1 || AdapterPort > 65535)) {
        // No connection can be asked for: as a connection that did not come about.
        ShowBox(Tr("mesError", "Ошибка."), ConnectErrorText());
        return false;
    }
    if (!link_.IsConnected() &&
        !link_.Connect(AdapterIP, static_cast<quint16>(AdapterPort), kConnectAttemptMs))
        return ConnectionBroke();
    // The greeting: one that does not come within its wait closes the connection, so that it
    // cannot be taken for the reply later.
    LineReply reply = link_.ReadLine(ConnectWaitMs);
    if (reply.Ok())
        // The two fields after the port are sent as the configurator always sent them; the
        // service ignores them.
        reply = link_.Exchange(AdapterRequest(AdapterCommandOf("CONNECT_DB"),
                                              {DbHost, User, Password, QStringLiteral("MyBase"), DbPort, QString(),
                                               QStringLiteral("0")}),
                               ConnectWaitMs);
    if (reply.Ok() && IsRefusal(reply.line, AdapterCommandOf("CONNECT_DB"))) {
        ShowBox(Tr("mesAccessDin", "Доступ запрещен."), ConnectErrorText());
        link_.Disconnect();
        return false;
    }
    if (!reply.Ok()) {
        // Not a refusal: the connection dropped, no greeting or reply came in time, or the line
        // was none. A reply that comes later is not waited for: the next request connects afresh.
        link_.Disconnect();
        return ConnectionBroke();
    }
    connectedOnce_ = true;
    ++connection_;
    return true;
}

std::optional<int> CAdapterClient::OpenConnection() {
    switch (Ready()) {
    case Link::Open: return connection_;
    case Link::NeverOpened: return 0;
    case Link::Failed: break;
    }
    return std::nullopt;
}

CAdapterClient::Link CAdapterClient::Ready() {
    // What arrived unasked (a reply that came after its wait ran out, or a copy of one) closes
    // the connection: the pages loaded on it load again before they send.
    link_.CloseIfUnasked();
    if (link_.IsConnected()) return Link::Open;
    if (!connectedOnce_) return Link::NeverOpened;
    return ConnectToAdapter() ? Link::Open : Link::Failed;
}

std::optional<QString> CAdapterClient::Exchange(const QString& line, const Refusal& refusal) {
    // Only this request's reply is taken; a wait that ends without it closes the connection.
    const LineReply reply = link_.Exchange(line, RequestWaitMs);
    const bool refused = reply.Ok() && IsRefusal(reply.line, *refusal.command);
    if (reply.Ok() && !refused) return reply.line;
    if (reply.status == LineStatus::Ended) {
        // Not a refusal: whether the service carried the request out is not known.
        ShowWaitEnded();
        return std::nullopt;
    }
    const QString caption = refusal.captionKey ? Tr(refusal.captionKey, "Ошибка.") : Fixed("Ошибка.");
    const bool sent = reply.status != LineStatus::NotConnected && reply.status != LineStatus::Unencodable;
    QString text;
    if (refused && refusal.changes)
        text = Tr("mesServiceRefused", "Адаптер отказался выполнить команду. Причина записана в журнал адаптера.");
    else if (refused)
        text = Tr(refusal.textKey, refusal.textDefault);
    else if (refusal.changes && sent)
        // The request went out and its reply did not come: the change may have been made.
        text = NoReplyText() + QLatin1Char('\n') + link_.ErrorText();
    else
        text = Tr(refusal.textKey, refusal.textDefault) + QLatin1Char('\n') + link_.ErrorText();
    ShowBox(caption, text);
    return std::nullopt;
}

bool CAdapterClient::LoadAdapterSettings() {
    AdapterSettingsLoaded = false;
    if (const Link link = Ready(); link != Link::Open) return link == Link::NeverOpened;
    const auto reply = Exchange(AdapterRequest(AdapterCommandOf("GET_ADAPTER")),
                                {&AdapterCommandOf("GET_ADAPTER"), "mesLoadDataError", kLoadDataError, nullptr});
    if (!reply) return false;
    const ReplyFields fields(*reply, kBar);
    StorageName = fields.GetField(2);
    DbHost = fields.GetField(3);
    DbPort = fields.GetField(4);
    AdapterSettingsLoaded = true;
    return true;
}

bool CAdapterClient::SaveAdapterSettings(const QString& line) {
    if (const Link link = Ready(); link != Link::Open) return link == Link::NeverOpened;
    if (!Exchange(line, {&AdapterCommandOf("SET_ADAPTER"), "mesSaveOptError", kSaveOptError, "mesError", true})) return false;
    if (!StorageChanged) return true;
    // The service drops every connection while it switches its storage plug-in.
    ShowBox(Tr("mesInfo", "Информация."),
            Tr("mesRestart", "В адаптере будет произведена смена СУБД. Перезапустите Configurator."));
    programEnd_.TerminateAfter(kRestartDelayMs);
    link_.Disconnect();
    return true;
}

bool CAdapterClient::LoadCoreOptions() {
    if (const Link link = Ready(); link != Link::Open) return link == Link::NeverOpened;
    const auto reply = Exchange(AdapterRequest(AdapterCommandOf("GET_OPTIONS")),
                                {&AdapterCommandOf("GET_OPTIONS"), "mesLoadDataError", kLoadDataError, nullptr});
    if (!reply) return false;
    const ReplyFields fields(*reply, kBar);
    Modem = fields.GetField(2);
    ComPort = fields.GetField(3);
    WavDir = fields.GetField(4);
    TempDir = fields.GetField(5);
    return true;
}

bool CAdapterClient::SaveCoreOptions(const QString& line) {
    if (const Link link = Ready(); link != Link::Open) return link == Link::NeverOpened;
    return Exchange(line, {&AdapterCommandOf("SET_OPTIONS"), "mesSaveOptError", kSaveOptError, nullptr, true}).has_value();
}

void CAdapterClient::LoadPluginNames() {
    if (Ready() != Link::Open) return;
    const auto reply = Exchange(AdapterRequest(AdapterCommandOf("GET_BASE_PLUGINS")),
                                {&AdapterCommandOf("GET_BASE_PLUGINS"), "mesLoadDataError", kLoadDataError, "mesError"});
    if (!reply) return;
    // Split once: a name found by walking the line from its start each time makes a list of
    // thousands of names cost seconds.
    const ReplyFields fields(*reply, kBar);
    bool isNumber = false;
    const int count = fields.GetField(2).toInt(&isNumber);
    if (!isNumber) return;
    PluginNames.clear();
    // No plug-in folder holds more; a count beyond it is not a reason to run out of memory.
    constexpr int kMaxPluginNames = 10000;
    for (int i = 0; i < std::min(count, kMaxPluginNames); ++i) PluginNames << fields.GetField(i + 3);
}

}  // namespace vqz::configurator
