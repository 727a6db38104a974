// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "doubles.h"
#include "startup/startup_question.h"

namespace quorvane {
namespace {

using testing::Rig;

std::string answer(Rig& rig) { return rig.settings.read("Quorvane", "StartUpQ", "qStrup", "<none>"); }

struct Installed {
    // A user with the program's desktop entry installed system-wide.
    static void into(Rig& rig) {
        // Two data directories are listed and the entry exists in the first, outside the home
        // directory, so a Yes finds something to copy.
        rig.desktop.variables = {{"HOME", "/home/ada"}, {"XDG_DATA_DIRS", "/opt/q/share:/usr/share"}};
        rig.desktop.existing = {"/opt/q/share/applications/quorvane.desktop"};
    }
};

TEST(StartUpQuestion, FirstStartAsksCentredAndKeepsTheKeyboardHidden) {
    Rig rig(false);
    auto form = rig.loaded();
    StartupQuestion* question = form->questionWindow();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(question->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(question->questionLabel()->text(), "Would you like to have Quorvane run at Startup?");
    EXPECT_EQ(question->dontAskBox()->text(), "Do not ask this Qestion Again");
    EXPECT_FALSE(question->dontAskBox()->isChecked());
    // The centre is that of the whole screen, not of the area panels leave free.
    EXPECT_EQ(question->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    // The start steps ran all the same: the keys are locked and the list is filled.
    EXPECT_EQ(form->keyPad().control(0)->dragMode(), DragMode::Manual);
}

// One way of answering and its outcome: `stored` is the text expected in qStrup, where "0" makes
// the next start ask and "1" silences it.
struct AnswerCase {
    const char* name;
    bool yes;
    bool ticked;
    const char* stored;
    bool asksNextTime;
};

TEST(StartUpQuestion, AnswersDecideWhetherTheNextStartAsks) {
    const AnswerCase cases[] = {
        {"No, unticked", false, false, "0", true},
        {"No, ticked", false, true, "1", false},
        {"Yes, unticked", true, false, "1", false},
        {"Yes, ticked", true, true, "1", false},
    };
    // A fresh rig for each case keeps one answer from deciding whether the next case asks at all.
    for (const AnswerCase& c : cases) {
        Rig rig(false);
        Installed::into(rig);
        auto form = rig.loaded();
        StartupQuestion* question = form->questionWindow();
        question->dontAskBox()->setChecked(c.ticked);
        QTest::mouseClick(c.yes ? question->yesButton() : question->noButton(), Qt::LeftButton);
        EXPECT_EQ(answer(rig), c.stored) << c.name;
        EXPECT_FALSE(question->isVisible()) << c.name;
        EXPECT_TRUE(form->isVisible()) << c.name;
        // Yes ticks the box itself, which is why "Yes, unticked" stores "1" just as "Yes, ticked"
        // does.
        if (c.yes) {
            EXPECT_TRUE(question->dontAskBox()->isChecked()) << c.name;
        }
        EXPECT_EQ(rig.desktop.copies.size(), c.yes ? 1u : 0u) << c.name;
        // The same rig, so this start reads the answer just stored: after "0" the question is back
        // and the keyboard hidden, after "1" the keyboard shows at once.
        auto next = rig.loaded();
        EXPECT_EQ(next->questionWindow() != nullptr, c.asksNextTime) << c.name;
        EXPECT_EQ(next->isVisible(), !c.asksNextTime) << c.name;
    }
}

TEST(StartUpQuestion, YesCopiesTheInstalledEntryIntoAutostart) {
    Rig rig(false);
    Installed::into(rig);
    // Added to the system-wide entry, so both exist and the copy's source shows that the user's
    // own entry wins.
    rig.desktop.existing << "/home/ada/.local/share/applications/quorvane.desktop";
    auto form = rig.loaded();
    form->questionWindow()->onYesClicked();
    ASSERT_EQ(rig.desktop.copies.size(), 1u);
    EXPECT_EQ(rig.desktop.copies[0].first, "/home/ada/.local/share/applications/quorvane.desktop");
    // With no XDG_CONFIG_HOME among the variables, the target falls under ~/.config.
    EXPECT_EQ(rig.desktop.copies[0].second, "/home/ada/.config/autostart/quorvane.desktop");
}

TEST(StartUpQuestion, YesWithoutAnInstalledEntryWritesOneForThisProgram) {
    Rig rig(false);
    rig.desktop.variables = {{"HOME", "/home/ada"}};
    auto form = rig.loaded();
    form->questionWindow()->onYesClicked();
    EXPECT_TRUE(rig.desktop.copies.empty());
    ASSERT_EQ(rig.desktop.written.size(), 1u);
    // The size check above must stay an ASSERT: begin() of an empty container may not be
    // dereferenced.
    const auto& [path, entry] = *rig.desktop.written.begin();
    EXPECT_EQ(path, "/home/ada/.config/autostart/quorvane.desktop");
    // The line breaks on both sides pin the whole Exec line, so extra arguments or a longer path
    // would fail.
    EXPECT_TRUE(entry.contains("\nExec=/home/ada/src/quorvane/build/src/quorvane\n"));
    EXPECT_TRUE(rig.messages.shown.isEmpty());
    EXPECT_EQ(answer(rig), "1");
}

// A set-up that could not be made is not reported as made: the question comes again.
TEST(StartUpQuestion, YesThatCannotSetAnythingUpLeavesTheAnswerAsItWas) {
    for (const char* stored : {"<none>", "0"}) {
        Rig rig(false);
        if (std::string(stored) != "<none>") rig.settings.write("Quorvane", "StartUpQ", "qStrup", stored);
        rig.desktop.variables = {{"HOME", "/home/ada"}};
        // No installed entry to copy and no file can be written, so both ways of setting up
        // autostart are closed.
        rig.desktop.writable = false;
        auto form = rig.loaded();
        form->questionWindow()->onYesClicked();
        EXPECT_TRUE(rig.messages.shown.isEmpty());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(answer(rig), stored);
        EXPECT_NE(rig.loaded()->questionWindow(), nullptr);
    }
}

TEST(StartUpQuestion, CloseRequestsFromTheWindowManagerAreRefused) {
    Rig rig(false);
    auto form = rig.loaded();
    StartupQuestion* question = form->questionWindow();
    // QWidget::close() returns false when the close event is ignored, so the question stays until
    // it is answered.
    EXPECT_FALSE(question->close());
    EXPECT_TRUE(question->isVisible());
    QTest::mouseClick(question->noButton(), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
}

TEST(StartUpQuestion, StoredValuesAreReadAsNumbers) {
    // A value asks when it reads as zero: "00" does as much as "0", and text that is no number,
    // such as "abc" or "", counts as zero too. "2" is not zero and does not ask.
    const std::pair<const char*, bool> cases[] = {{"0", true},  {"00", true}, {"1", false},
                                                  {"2", false}, {"", true},   {"abc", true}};
    for (const auto& [stored, asks] : cases) {
        Rig rig(false);
        rig.settings.write("Quorvane", "StartUpQ", "qStrup", stored);
        auto form = rig.loaded();
        EXPECT_EQ(form->questionWindow() != nullptr, asks) << '"' << stored << '"';
    }
}

TEST(StartUpQuestion, ClosingTheKeyboardWhileAskingClosesBoth) {
    Rig rig(false);
    auto form = rig.loaded();
    // The question refuses a close request of its own, so it is the keyboard's closing that must
    // take it down; otherwise it would be left alone on the screen.
    form->close();
    EXPECT_FALSE(form->questionWindow()->isVisible());
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
}  // namespace quorvane
