// The firing page keeps the screen on while it is shown, through the desktop's screen saver on the
// session bus. Each case runs in a child of this test program: one on a private session bus
// started by dbus-run-session, where a fake screen saver records every inhibit and release, and
// one pointed at a bus that does not exist.

#include "platform/qt/qt_display_request.h"
#include "platform_qt/qt_test_application.h"
#include "support/firing_page_bench.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Starts this same program again for one chosen case, with a marker in the environment, and judges
// the child by its exit status and captured output. The child cases skip themselves unless the
// marker names them, so a plain run of the program does not touch the real desktop. On the private
// bus, a fake screen saver hands out cookies from its own thread and records them under a mutex,
// while the test thread shows and hides the page and compares the records.
extern char** environ;

namespace Skorvan {
namespace {

// Set by run_child and read by in_child. Its value, \"bus\" or \"no_bus\", picks the child case
// that may run.
constexpr const char* child_marker = "SKORVAN_KEEP_AWAKE_CHILD";

bool in_child(const char* which)
{
    // getenv() gives null when the variable is unset, which is the normal run and counts as not
    // being a child.
    const char* marker = std::getenv(child_marker);
    return marker != nullptr && std::string(marker) == which;
}

// The screen saver of the desktop, as far as the page uses it. It answers on a connection and a
// thread of its own, so the page's blocking calls from the test's thread are answered.
class fake_screen_saver final : public QDBusVirtualObject {
public:
    struct inhibit {
        std::string application;
        std::string reason;
        std::uint32_t cookie;
    };

    // Opens a named connection of its own, apart from the default session bus connection. The
    // thread runs before the object moves to it, and the object is registered before the service
    // name, so whoever finds the name also finds the object. If the object cannot be registered,
    // the name is not requested.
    fake_screen_saver() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("screen_saver")))
    {
        thread_.start();
        moveToThread(&thread_);
        registered_ = bus_.registerVirtualObject(QString::fromLatin1(screen_saver_path), this) &&
                      bus_.registerService(QString::fromLatin1(screen_saver_service));
    }
    // Takes the name and the object off the bus first, then stops the thread. wait() is needed
    // because a QThread must not be destroyed while it still runs.
    ~fake_screen_saver() override
    {
        bus_.unregisterService(QString::fromLatin1(screen_saver_service));
        bus_.unregisterObject(QString::fromLatin1(screen_saver_path));
        thread_.quit();
        thread_.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("screen_saver"));
    }

    bool registered() const { return registered_; }

    // Returns a copy made under the lock, so the test can read it while the other thread goes on
    // recording.
    std::vector<inhibit> inhibits() const
    {
        const std::lock_guard lock(mutex_);
        return inhibits_;
    }
    std::vector<std::uint32_t> releases() const
    {
        const std::lock_guard lock(mutex_);
        return releases_;
    }

    // Describes the two calls handled below: Inhibit takes two strings and returns an unsigned
    // number, UnInhibit takes that number and returns nothing.
    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"org.freedesktop.ScreenSaver\">"
                              "<method name=\"Inhibit\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"u\" direction=\"out\"/></method>"
                              "<method name=\"UnInhibit\"><arg type=\"u\" direction=\"in\"/></method></interface>");
    }

    // Runs for each message to the registered path. The argument count is checked before the
    // arguments are indexed, and the record is written before the reply goes out, so a caller that
    // has its answer finds the call already recorded.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const auto arguments = message.arguments();
        const std::lock_guard lock(mutex_);
        if (message.member() == QLatin1String("Inhibit") && arguments.size() == 2) {
            // Each inhibit gets a new number, 7001 and then 7002, so a release can be matched to
            // the showing it belongs to.
            const std::uint32_t cookie = next_cookie_++;
            inhibits_.push_back({arguments[0].toString().toStdString(), arguments[1].toString().toStdString(), cookie});
            // The cookie is wrapped as a 32-bit unsigned value, which travels as the type \"u\"
            // promised in introspect().
            return connection.send(message.createReply(QVariant::fromValue(cookie)));
        }
        if (message.member() == QLatin1String("UnInhibit") && arguments.size() == 1) {
            releases_.push_back(arguments[0].toUInt());
            return connection.send(message.createReply());
        }
        // Tells Qt that the message was not handled.
        return false;
    }

private:
    QDBusConnection bus_;
    QThread thread_;
    bool registered_ = false;
    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    std::uint32_t next_cookie_ = 7001;
    std::vector<inhibit> inhibits_;
    std::vector<std::uint32_t> releases_;
};

// Runs this program's cases matching `filter` as a child, through `launcher` (may be empty), with
// the child's marker and `extra` in its environment; its exit status and output.
std::pair<int, std::string> run_child(const std::vector<std::string>& launcher, const std::string& filter,
                                      const std::string& which, const std::vector<std::string>& extra = {})
{
    // The folder must outlive the child and the reading of its output, so it is held until the
    // function returns.
    testing::temporary_folder folder;
    const auto output = folder.path() / "child.txt";
    std::vector<std::string> arguments = launcher;
    arguments.push_back("/proc/self/exe");
    arguments.push_back("--gtest_filter=" + filter);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // An inherited setting is left out, so the child sees only the one added below.
        if (!std::string_view(*entry).starts_with("SKORVAN_DEBUG_LOG=")) {
            environment.emplace_back(*entry);
        }
    }
    // The page's diagnostic lines go to the output, where the parent reads them.
    environment.push_back("SKORVAN_DEBUG_LOG=1");
    environment.push_back(std::string(child_marker) + "=" + which);
    environment.insert(environment.end(), extra.begin(), extra.end());
    // /proc/self/exe names whoever starts it; the launcher needs this program's real path.
    arguments[launcher.size()] = std::filesystem::read_symlink("/proc/self/exe").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes to the file first, then standard error is made a copy of it. In the
    // other order, errors would still go to the parent's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // These pointers lead into the strings of arguments, which must not be changed or resized
    // before the spawn. The closing null ends the list, as for envp below.
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    // Looks up a bare name such as dbus-run-session in PATH. With no launcher, argv[0] is this
    // program's full path and is used as it is. Failure comes back as a return value, not through
    // errno.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return {-1, "could not start " + arguments[0]};
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(output);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A child ended by a signal has no exit status, so it is reported as -1, the same as one that
    // could not be started.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(keep_awake, the_page_inhibits_the_screen_saver_while_shown_on_a_private_session_bus)
{
    const auto [status, output] = run_child({"dbus-run-session", "--"}, "keep_awake_on_bus.*", "bus");
    EXPECT_EQ(status, 0) << output;
    // Exit status 0 is not enough: a skipped case or a filter that matches nothing also ends with
    // 0. This line appears only when one case really ran and passed.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(output.find("Error Creating Display Request: "), std::string::npos) << output;
    EXPECT_EQ(output.find("\nError: "), std::string::npos) << output;
}

TEST(keep_awake, without_a_session_bus_the_page_only_logs)
{
    const auto [status, output] =
        run_child({}, "keep_awake_without_bus.*", "no_bus", {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/skorvan_bus"});
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    const auto line = output.find("Error Creating Display Request: ");
    EXPECT_NE(line, std::string::npos) << output;
    // Searches again from just behind the first match. If there was no match, npos + 1 wraps to 0
    // and the whole output is searched.
    EXPECT_EQ(output.find("Error Creating Display Request: ", line + 1), std::string::npos) << "one line only\n" << output;
    EXPECT_EQ(output.find("\nError: "), std::string::npos) << "hiding has nothing to release\n" << output;
}

TEST(keep_awake_on_bus, each_showing_inhibits_once_and_hiding_releases_that_cookie)
{
    if (!in_child("bus")) {
        GTEST_SKIP() << "runs as a child on a private bus";
    }
    testing::qt_test_application();
    // On the bus before the page is shown, so the first inhibit call finds a service to answer it.
    fake_screen_saver screen_saver;
    ASSERT_TRUE(screen_saver.registered());
    qt_display_request_factory requests;
    testing::firing_page_bench bench(&requests);

    bench.page->becomes_active();
    // ASSERT, because the lines below index the first record.
    ASSERT_EQ(screen_saver.inhibits().size(), 1U);
    EXPECT_EQ(screen_saver.inhibits()[0].application, "Skorvan");
    EXPECT_TRUE(screen_saver.releases().empty());
    bench.page->becomes_inactive();
    // Exactly one release, carrying the cookie this showing was given.
    EXPECT_EQ(screen_saver.releases(), std::vector<std::uint32_t>{screen_saver.inhibits()[0].cookie});

    bench.page->becomes_active();
    ASSERT_EQ(screen_saver.inhibits().size(), 2U);
    // A second showing must ask again and not reuse the released cookie. The releases then list
    // both cookies in the order of the showings.
    EXPECT_NE(screen_saver.inhibits()[1].cookie, screen_saver.inhibits()[0].cookie);
    bench.page->becomes_inactive();
    EXPECT_EQ(screen_saver.releases(),
              (std::vector<std::uint32_t>{screen_saver.inhibits()[0].cookie, screen_saver.inhibits()[1].cookie}));
}

// Has no checks of its own: it passes if showing and hiding return normally without a bus.
TEST(keep_awake_without_bus, shows_and_hides_the_page)
{
    if (!in_child("no_bus")) {
        GTEST_SKIP() << "runs as a child without a bus";
    }
    testing::qt_test_application();
    qt_display_request_factory requests;
    testing::firing_page_bench bench(&requests);
    bench.page->becomes_active();
    bench.page->becomes_inactive();  // the parent reads the log lines
}

}  // namespace
}  // namespace Skorvan
