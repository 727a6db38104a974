// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <future>

namespace quorvane {
namespace {

using namespace std::chrono_literals;
using Claim = SingleInstance::Claim;

// Checks the guard that lets one copy of the program run per user and display, from naming its
// socket to claiming it. The first tests need no running copy: they compare display names, paths
// and folders with the expected answers. The fixture tests then play both sides in one process:
// the test thread owns the claimed SingleInstance and pumps its events, while a second claim or a
// raw client waits for the reply in another thread. Plain sockets bound to the same path play a
// dead copy or a hung one.
TEST(SingleInstanceName, OneServerPerUserAndXServer) {
    const struct {
        QString display;
        QString key;
    } cases[] = {
        {":0", "0"},
        {":0.0", "0"},
        {":0.1", "0"},
        {"unix:0", "0"},
        {":12", "12"},
        {"host:10.0", "host-10"},
        {"[::1]:3", "___1_-3"},
        {"odd/name", "odd_name"},
        // Not [host]:number[.screen]: the whole name, made safe.
        {"host:10", "host-10"},
        {"host:10.1", "host-10"},
        {"a:b:7", "a_b-7"},
        {"", ""},
        {"garbage", "garbage"},
        {":", "_"},
        {":x", "_x"},
        {":0.", "_0."},
        {":0.1.2", "_0.1.2"},
        {"unix:", "unix_"},
        {"h\u00e9st:1", "h_st-1"},
        {"\U0001F600:1", "_-1"},
    };
    // The screen number is dropped, so ":0" and ":0.1" give the same key. Unsafe characters are
    // replaced one for one and runs are not merged: "[::1]" becomes "___1_". The emoji takes two
    // QChars in a QString yet gives a single underscore, so replacing must go by whole characters.
    for (const auto& [display, key] : cases) EXPECT_EQ(displayKey(display), key) << display.toStdString();
    EXPECT_EQ(instanceSocketPath("/run/user/1000", "1000", ":1"), "/run/user/1000/quorvane-1000-display-1");
    // User id and display each change the path on their own, so two users sharing a folder, or one
    // user on two displays, do not block each other.
    EXPECT_NE(instanceSocketPath("/r", "1000", ":0"), instanceSocketPath("/r", "1001", ":0"));
    EXPECT_NE(instanceSocketPath("/r", "1000", ":0"), instanceSocketPath("/r", "1000", ":1"));
}

TEST(SingleInstanceFolder, OnlyAPrivateFolderOfOurOwnIsUsed) {
    QTemporaryDir base;
    const QString made = base.filePath("made");
    // Nothing exists at this path yet, so true here means the call made the folder itself; the
    // next check reads back the permissions it chose.
    EXPECT_TRUE(isPrivateFolder(made));
    EXPECT_EQ(QFileInfo(made).permissions() & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(isPrivateFolder(made)) << "a second look at our own folder";

    const QString open = base.filePath("open");
    ASSERT_TRUE(QDir().mkdir(open));
    // mkdir leaves the mode to the umask, which may already have removed the bits for others, so
    // they are set outright to make the folder open on any machine.
    ASSERT_TRUE(QFile::setPermissions(
        open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    EXPECT_FALSE(isPrivateFolder(open));
    // The link leads to the folder accepted above, so only the link itself can be the cause of the
    // refusal: the check must not judge the target in its place.
    ASSERT_TRUE(QFile::link(made, base.filePath("link")));
    EXPECT_FALSE(isPrivateFolder(base.filePath("link")));
    QFile file(base.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(isPrivateFolder(base.filePath("file")));
}

// A socket file with nothing behind it, as a copy killed with SIGKILL leaves;
// listen > 0 makes one that takes connections but never answers (a hung copy).
struct RawSocket {
    // With a backlog of 0 the socket is bound but never listens, so connecting to it is refused.
    // With a positive one the kernel completes connections into the queue though nobody accepts
    // them. ok stays false if either call fails.
    RawSocket(const QString& path, int backlog) : fd(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        // The address starts zeroed and the copy stops one byte short of the array, so the name
        // keeps its terminating zero.
        std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
        ok = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
             (backlog == 0 || listen(fd, backlog) == 0);
    }
    // Closing a bound Unix socket does not remove its file; the stale socket tests depend on that.
    ~RawSocket() { close(fd); }
    int fd;
    bool ok = false;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    // Another start of the program, in its own thread, while this one runs its event loop.
    Claim claimElsewhere(const QString& path, std::chrono::milliseconds timeout = 2000ms) {
        // The second claim needs an answer from the first copy, whose events run on the calling
        // thread. Waiting with get() alone would stop those events and let the claim time out, so
        // the loop pumps them every 5 ms until the result is ready. The references captured here
        // stay valid because the function does not return before the thread is done.
        auto other = std::async(std::launch::async, [&] { return SingleInstance(path).claim(timeout); });
        while (other.wait_for(5ms) != std::future_status::ready) QCoreApplication::processEvents();
        return other.get();
    }

    // QCoreApplication keeps using argc and argv after its constructor, so both are members
    // declared before it and outlive it.
    int argc_ = 1;
    char name_[9] = "quorvane";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication application_{argc_, argv_};
    QTemporaryDir folder_;
    // Built from folder_, so it must stay declared after it. Each test gets a fresh fixture and
    // with it an empty folder.
    QString path_ = folder_.filePath("quorvane-1000-display-0");
};

TEST_F(SingleInstanceTest, ASecondStartHandsOverAndTheFirstIsAskedToShow) {
    SingleInstance first(path_);
    int shown = 0;
    QObject::connect(&first, &SingleInstance::showRequested, [&shown] { ++shown; });
    ASSERT_EQ(first.claim(), Claim::First) << first.problem().toStdString();
    EXPECT_EQ(claimElsewhere(path_), Claim::HandedOver);
    // A repeated start must work as the first did: the running copy goes on listening after a
    // hand-over, and two starts make two requests.
    EXPECT_EQ(claimElsewhere(path_), Claim::HandedOver);
    EXPECT_EQ(shown, 2);
    // Another display is another keyboard.
    SingleInstance elsewhere(folder_.filePath("quorvane-1000-display-1"));
    EXPECT_EQ(elsewhere.claim(), Claim::First);
    EXPECT_EQ(shown, 2);
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashedCopyDoesNotBlock) {
    {
        const RawSocket stale(path_, 0);
        ASSERT_TRUE(stale.ok);
    }
    // Makes sure the file outlived its descriptor; without it the claim below would be an ordinary
    // first start and prove nothing.
    ASSERT_TRUE(QFileInfo::exists(path_));
    SingleInstance next(path_);
    ASSERT_EQ(next.claim(), Claim::First) << next.problem().toStdString();
    int shown = 0;
    QObject::connect(&next, &SingleInstance::showRequested, [&shown] { ++shown; });
    // First alone would not show that the dead socket was replaced; a later start that gets
    // through does.
    EXPECT_EQ(claimElsewhere(path_), Claim::HandedOver);
    EXPECT_EQ(shown, 1);
}

// What a client that sends request bytes of its own gets back from the running copy,
// until it hangs up or half a second passes.
QByteArray answerTo(const QByteArray& request, const QString& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
    QByteArray answer;
    // MSG_NOSIGNAL turns a send to a closed connection into an error; otherwise SIGPIPE would end
    // the whole test program.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.constData(), request.size(), MSG_NOSIGNAL) == request.size()) {
        pollfd wait{fd, POLLIN, 0};
        char chunk[64];
        // The 500 ms start anew after every chunk. If they run out, the answer is returned without
        // the hang-up mark, which is how the cases tell an open connection from a closed one.
        while (poll(&wait, 1, 500) > 0) {
            const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
            // Zero is an orderly close and a negative value an error such as a reset, which a peer
            // that closes with unread bytes can cause. Both count as hanging up.
            if (got <= 0) {
                answer.append("<hung up>");
                break;
            }
            answer.append(chunk, got);
        }
    }
    close(fd);
    return answer;
}

TEST_F(SingleInstanceTest, OnlyShowLinesAreAnsweredAndAnOverlongRequestIsCut) {
    SingleInstance first(path_);
    int shown = 0;
    QObject::connect(&first, &SingleInstance::showRequested, [&shown] { ++shown; });
    ASSERT_EQ(first.claim(), Claim::First) << first.problem().toStdString();
    // The cut depends on what is still unfinished, not on length alone: 65 bytes without a newline
    // end the connection, while 500 bytes sent along with their newline are passed over and the
    // "show" after them is answered.
    const struct {
        QByteArray request;
        QByteArray answer;
        int shows;
    } cases[] = {
        {"hello\nshow\nshow", "shown\n", 1},                // the last line is not complete yet
        {"sh", "", 0},                                      // nothing to answer before the line ends
        {QByteArray(65, 'x'), "<hung up>", 0},              // longer than any request of ours
        {QByteArray(500, 'x') + "\nshow\n", "shown\n", 1},  // a complete long line is only skipped
    };
    for (const auto& [request, answer, shows] : cases) {
        // One running copy serves all the cases, so the count starts again for each.
        shown = 0;
        // The init capture gives the lambda an ordinary variable, as a structured binding could
        // not be captured directly before C++20.
        auto other = std::async(std::launch::async, [&, request = request] { return answerTo(request, path_); });
        while (other.wait_for(5ms) != std::future_status::ready) QCoreApplication::processEvents();
        EXPECT_EQ(other.get(), answer) << request.toStdString();
        EXPECT_EQ(shown, shows) << request.toStdString();
    }
    EXPECT_EQ(claimElsewhere(path_), Claim::HandedOver) << "the running copy still answers";
}

TEST_F(SingleInstanceTest, TheSocketGoesWithTheCopyThatMadeIt) {
    {
        SingleInstance first(path_);
        ASSERT_EQ(first.claim(), Claim::First) << first.problem().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path_)) << "a copy that ends leaves no socket behind";
    {
        SingleInstance first(path_);
        ASSERT_EQ(first.claim(), Claim::First) << first.problem().toStdString();
        // Now first still runs but its file is gone, and the next line puts a foreign socket under
        // the same name. other is destroyed before first, leaving its file, so first's destructor
        // meets a file it did not make and must not remove it by name alone.
        ASSERT_TRUE(QFile::remove(path_));
        const RawSocket other(path_, 0);
        ASSERT_TRUE(other.ok);
    }
    EXPECT_TRUE(QFileInfo::exists(path_)) << "another copy's socket must stay";
}

TEST_F(SingleInstanceTest, AHungCopyIsReportedNotReplaced) {
    // The queue has room, so the claim connects and then waits for a reply that does not come.
    // That sets this case apart from the stale socket, where connecting fails at once.
    const RawSocket hung(path_, 4);
    ASSERT_TRUE(hung.ok);
    SingleInstance next(path_);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(next.claim(300ms), Claim::NoAnswer);
    // Far above the 300 ms asked for, to allow for a slow machine, yet low enough to catch a claim
    // that ignores its timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_FALSE(next.problem().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path_)) << "the running copy's socket must stay";
}

TEST_F(SingleInstanceTest, ASocketPathIsUsedWholeOrNotAtAll) {
    // One byte of sun_path is kept for the terminating zero: an array of 108 bytes gives a longest
    // name of 107.
    const int longest = static_cast<int>(sizeof(sockaddr_un::sun_path)) - 1;
    const QString folder = folder_.path() + QLatin1Char('/');
    // The fill lengths below are differences from longest, so a temporary folder with too long a
    // path would leave nothing to fill.
    ASSERT_LT(folder.size(), longest);
    const QString fits = folder + QString(longest - folder.size(), 'f');
    SingleInstance first(fits);
    ASSERT_EQ(first.claim(), Claim::First) << first.problem().toStdString();
    EXPECT_TRUE(QFileInfo(fits).exists());
    EXPECT_EQ(claimElsewhere(fits), Claim::HandedOver);

    const QString over = folder + QString(longest + 1 - folder.size(), 'o');
    SingleInstance next(over);
    EXPECT_EQ(next.claim(), Claim::Unavailable);
    EXPECT_TRUE(next.problem().contains(over)) << next.problem().toStdString();
    // Without its last character the name has exactly the longest length, which is the file a
    // silently shortened path would have created.
    EXPECT_FALSE(QFileInfo::exists(over.chopped(1))) << "a socket under a shortened name";
}

TEST_F(SingleInstanceTest, NoSocketPossibleMeansRunWithoutTheGuard) {
    SingleInstance tooLong(folder_.filePath(QString(200, 'x')));
    EXPECT_EQ(tooLong.claim(), Claim::Unavailable);
    EXPECT_FALSE(tooLong.problem().isEmpty());
    // The parent folder does not exist and claim is not expected to create it. Unavailable means
    // no socket could be had, unlike NoAnswer, where another copy holds it.
    SingleInstance noFolder(folder_.filePath("missing/quorvane-1000-display-0"));
    EXPECT_EQ(noFolder.claim(), Claim::Unavailable);
}

}  // namespace
}  // namespace quorvane
