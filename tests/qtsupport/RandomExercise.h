#pragma once
// A seeded random walk over a window program: a table of actions a user can take, each with a
// weight, run one after another in an order the seed decides, with a check after every step.
// The seed and the number of steps are printed first; VQZ_EXERCISE_SEED and VQZ_EXERCISE_STEPS
// replay a run (a failure names the step and the last steps before it). The message boxes and
// dialogs are answered at random through RandomPrompts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "qtsupport/ScriptedPrompts.h"
#include "tests/qtsupport/ModalCloser.h"

namespace vqz::test {

class RandomExercise {
public:
    struct Action {
        const char* name;
        int weight;
        std::function<void()> run;
    };

    // The steps unless VQZ_EXERCISE_STEPS says otherwise; the seed is VQZ_EXERCISE_SEED's or new.
    RandomExercise(const char* program, unsigned defaultSteps) : program_(program) {
        const char* seed = std::getenv("VQZ_EXERCISE_SEED");
        const char* steps = std::getenv("VQZ_EXERCISE_STEPS");
        seed_ = seed && *seed ? std::strtoull(seed, nullptr, 10)
                              : static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007ULL;
        steps_ = steps && *steps ? static_cast<unsigned>(std::strtoul(steps, nullptr, 10)) : defaultSteps;
        rng_.seed(seed_);
        std::printf("%s exercise: VQZ_EXERCISE_SEED=%llu VQZ_EXERCISE_STEPS=%u\n", program_, seed_, steps_);
        std::fflush(stdout);
    }

    int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T>
    const T& OneOf(const std::vector<T>& items) {
        return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
    }

    // A text a user might type or paste: plain words, Cyrillic, characters the code page cannot
    // hold, markup and separators, line breaks, a long run, nothing.
    QString HostileText() {
        static const std::vector<QString> pieces = {
            "a", "Hello", "x1", QString::fromUtf8("Привет"), QString::fromUtf8("№"), QString::fromUtf8("ẞ"),
            QString::fromUtf8("中"), QString::fromUtf8("😀"), "\"", "'", "<", ">", "&amp;", "|", "\\", "/", ";", " ",
            "\t", "\n", "\r\n", "%1", "$x", "{", "}", "..", QString(300, QLatin1Char('w')), "", "0", "-1", "99999999999"};
        QString text;
        for (int n = Below(4); n >= 0; --n) text += OneOf(pieces);
        return text;
    }

    // A folder text a user might type that still leads inside `inside` (an absolute folder of the
    // test's own) however a program reads it: hostile text below that folder, drawn again while
    // its ".." would climb out, as typed, trimmed, or with backslashes taken for slashes.
    QString HostileFolderText(const QString& inside) {
        const auto within = [&inside](QString text) {
            text = QDir::cleanPath(text.replace(QLatin1Char('\\'), QLatin1Char('/')));
            return text == inside || text.startsWith(inside + QLatin1Char('/'));
        };
        for (;;) {
            const QString text = inside + QLatin1Char('/') + HostileText();
            if (within(text) && within(text.trimmed())) return text;
        }
    }

    // Runs the steps: after each, check (gtest assertions), then NothingLeftOpen. Stops at the
    // first failure. Prints how many times each action ran.
    void Run(const std::vector<Action>& actions, const std::function<void()>& check) {
        int total = 0;
        for (const Action& a : actions) total += a.weight;
        std::map<std::string, int> counts;
        std::deque<std::string> recent;
        ModalCloser boxes;  // a box shown for real, not through the prompts, is closed and reported
        for (unsigned step = 0; step < steps_; ++step) {
            int pick = Below(total);
            const Action* action = &actions.front();
            for (const Action& a : actions) {
                if (pick < a.weight) {
                    action = &a;
                    break;
                }
                pick -= a.weight;
            }
            recent.push_back(std::to_string(step) + " " + action->name);
            if (recent.size() > 25) recent.pop_front();
            ++counts[action->name];
            SCOPED_TRACE(::testing::Message() << program_ << " step " << step << " " << action->name << " (seed " << seed_ << ")");
            action->run();
            check();
            NothingLeftOpen(boxes);
            if (::testing::Test::HasFailure()) {
                std::string last;
                for (const std::string& s : recent) last += "  " + s + "\n";
                ADD_FAILURE() << "replay with VQZ_EXERCISE_SEED=" << seed_ << " VQZ_EXERCISE_STEPS=" << step + 1
                              << "; the last steps:\n" << last;
                break;
            }
        }
        std::string summary;
        for (const auto& [name, n] : counts) summary += " " + name + "=" + std::to_string(n);
        std::printf("%s exercise done (seed %llu):%s\n", program_, seed_, summary.c_str());
        std::fflush(stdout);
    }

    unsigned long long Seed() const { return seed_; }

    // No popup (a menu, a list's drop-down) and no modal window is left open after a step and its
    // check, and no box was shown for real: every one goes through the prompts, which a test plays.
    // What is found is closed, so that the failure does not hang the run.
    static void NothingLeftOpen(ModalCloser& boxes) {
        for (const ModalCloser::Seen& box : boxes.seen)
            ADD_FAILURE() << "a window was shown past the prompts: \"" << box.caption.toStdString() << "\" "
                          << box.text.toStdString();
        boxes.seen.clear();
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ADD_FAILURE() << "a popup was left open: " << popup->metaObject()->className() << " \""
                          << popup->objectName().toStdString() << "\"";
            popup->close();
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal window was left open: " << modal->metaObject()->className() << " \""
                          << modal->windowTitle().toStdString() << "\"";
            modal->close();
        }
    }

private:
    const char* program_;
    unsigned long long seed_ = 0;
    unsigned steps_ = 0;
    std::mt19937_64 rng_;
};

// The working folder while an exercise runs: the relative names it types land there.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& dir) : previous_(QDir::currentPath()) {
        QDir::setCurrent(QString::fromStdString(dir));
    }
    ~ScopedCurrentDir() { QDir::setCurrent(previous_); }
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    QString previous_;
};

// Puts on the clipboard nothing, data without any format, a picture, a file list, or hostile text.
inline void SetRandomClipboard(RandomExercise& ex) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const int kind = ex.Below(5);
    if (kind == 0) {
        clipboard->clear();
        return;
    }
    auto* data = new QMimeData;
    if (kind == 2) data->setImageData(QImage(8, 8, QImage::Format_RGB32));
    if (kind == 3) data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.wav"))});
    if (kind == 4) data->setText(ex.HostileText());
    clipboard->setMimeData(data);
}

// Text typed key by key: any character, a line break as Enter, a tab as Tab.
inline void TypeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, n);
        i += n - 1;
        if (character == QLatin1String("\r")) continue;
        const int key = character == QLatin1String("\n") ? Qt::Key_Return : character == QLatin1String("\t") ? Qt::Key_Tab : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}

// Prompts whose answers the exercise draws: a box gets one of its buttons, a file dialog one of
// the names offered (or is cancelled), a dialog is played by playDialog (rejected without one).
class RandomPrompts : public ScriptedPrompts {
public:
    explicit RandomPrompts(RandomExercise& exercise) : exercise_(exercise) {}

    PromptAnswer Message(const QString& caption, const QString& text, PromptIcon icon, PromptButtons buttons) override {
        static const std::map<PromptButtons, std::vector<PromptAnswer>> choices = {
            {PromptButtons::Ok, {PromptAnswer::Ok}},
            {PromptButtons::OkCancel, {PromptAnswer::Ok, PromptAnswer::Cancel}},
            {PromptButtons::YesNo, {PromptAnswer::Yes, PromptAnswer::No}},
            {PromptButtons::YesNoCancel, {PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel}}};
        answers = {exercise_.OneOf(choices.at(buttons))};
        if (shown.size() > 1000) shown.clear();
        return ScriptedPrompts::Message(caption, text, icon, buttons);
    }
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override {
        return Name(ScriptedPrompts::OpenFileName(caption, folder, filter));
    }
    QString SaveFileName(const QString& caption, const QString& folder, const QString& filter,
                         const QString& proposed) override {
        return Name(ScriptedPrompts::SaveFileName(caption, folder, filter, proposed));
    }
    QString FolderName(const QString& caption, const QString& folder) override {
        return Name(ScriptedPrompts::FolderName(caption, folder));
    }
    int ShowModal(QDialog& dialog) override {
        dialogs.clear();
        ScriptedPrompts::ShowModal(dialog);  // records it
        return playDialog ? playDialog(dialog) : QDialog::Rejected;
    }

    std::function<QStringList()> names;  // the file names a file dialog may give
    std::function<int(QDialog&)> playDialog;

private:
    QString Name(const QString&) {
        const QStringList offered = names ? names() : QStringList();
        if (offered.isEmpty() || exercise_.Chance(25)) return {};
        return offered[exercise_.Below(static_cast<int>(offered.size()))];
    }

    RandomExercise& exercise_;
};

}  // namespace vqz::test
