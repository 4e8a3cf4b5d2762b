// SPDX-License-Identifier: GPL-3.0-or-later
// Faults a user of the quorvin-ftp tool meets: a recursive download that stops at the first
// file it cannot fetch, a server that takes only two connections, output that cannot be
// written, usage errors buried under the whole usage, messages that say too little, and a
// password that other users can read in the process list.

#include "CliProcess.h"

#include "support/RealFtpServers.h"
#include "support/ScriptedFtpServer.h"
#include "support/TempDir.h"
#include "support/VirtualFtpTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <thread>

using namespace qx::test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string url(const ScriptedFtpServer& server, const std::string& path) {
    return "ftp://127.0.0.1:" + server.portText() + "/" + path;
}

// A folder /tree with the files and no subfolders, served by a scripted server.
VirtualFtpTree flatTree(const std::string& listing) {
    VirtualFtpTree tree;
    tree.listing = [listing](const std::string& folder) -> std::optional<std::string> {
        if (folder == "/tree" || folder == "/") {
            return listing;
        }
        return std::nullopt;
    };
    tree.file = [](const std::string&) -> std::optional<std::string> { return "data"; };
    return tree;
}

} // namespace

// get -r goes on past a file the server refuses and one whose name the local file system
// cannot take; the rest of the tree comes, and each failure is named at the end (status 1).
TEST(QuorvinFtpCliUserFaults, ARecursiveDownloadCarriesOnPastFilesItCannotFetch) {
    const std::string longName(300, 'n');
    VirtualFtpTree tree;
    tree.listing = [&longName](const std::string& folder) -> std::optional<std::string> {
        if (folder == "/tree") {
            return "-rw-r--r-- 1 o g 4 Jan 1 2001 a.txt\r\n"
                   "-rw-r--r-- 1 o g 4 Jan 1 2001 " +
                   longName +
                   "\r\n"
                   "-rw-r--r-- 1 o g 4 Jan 1 2001 b.txt\r\n"
                   "drwxr-xr-x 2 o g 0 Jan 1 2001 sub\r\n";
        }
        if (folder == "/tree/sub") {
            return "-rw-r--r-- 1 o g 4 Jan 1 2001 c.txt\r\n";
        }
        return std::nullopt;
    };
    tree.file = [](const std::string& file) -> std::optional<std::string> {
        if (file == "/tree/a.txt") {
            return std::nullopt; // refused with 550
        }
        return std::string("data");
    };
    ScriptedFtpServer server([&tree](ScriptedSession& s) { ServeVirtualTree(s, tree); }, 10s);
    TempDir local;
    const CliResult result =
        RunCli({"get", "-r", url(server, "tree"), (local.path() / "copy").string()});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(readFile(local.path() / "copy/b.txt"), "data");
    EXPECT_EQ(readFile(local.path() / "copy/sub/c.txt"), "data");
    EXPECT_NE(result.err.find("2 entries could not be downloaded:\n  [/tree/a.txt]: 550 "),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("\n  [/tree/" + longName + "]: "), std::string::npos) << result.err;
}

// A server that takes two connections from one address: sixteen carriers still bring all 64
// files; the items it refuses wait for a connection instead of failing.
TEST(QuorvinFtpCliUserFaults, AServerThatTakesTwoConnectionsGetsEveryItem) {
    if (!PyFtpdServer::available()) {
        GTEST_SKIP() << "pyftpdlib is not installed";
    }
    TempDir root;
    for (int i = 0; i < 64; ++i) {
        root.write("tree/f" + std::to_string(i) + ".txt", "file " + std::to_string(i) + "\n");
    }
    PyFtpdServer::Options options;
    options.maxConnectionsPerAddress = 2;
    PyFtpdServer server(root.path(), options);
    TempDir local;
    const std::string jobs = local.write("jobs.txt", "get ftp://127.0.0.1:" + server.portText() +
                                                         "/tree " + local.file("down") + "\n");
    const CliResult result = RunCli({"--carriers", "16", "queue", jobs});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("Success (65):"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Fail (0):"), std::string::npos) << result.out;
    EXPECT_EQ(treeContents(local.path() / "down/tree"), treeContents(root.path() / "tree"));
}

// Output that cannot be written is no success: a full disk ends with status 1 and says so.
TEST(QuorvinFtpCliUserFaults, OutputThatCannotBeWrittenIsAFailure) {
    VirtualFtpTree tree = flatTree("-rw-r--r-- 1 o g 4 Jan 1 2001 a.txt\r\n");
    ScriptedFtpServer server([&tree](ScriptedSession& s) { ServeVirtualTree(s, tree); }, 10s);
    TempDir local;
    const std::string saved = local.write("list.txt", "-rw-r--r-- 1 o g 4 Jan 1 2001 a.txt\r\n");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"ls", url(server, "tree")}, {"decode-listing", saved}, {"--help"}}) {
        const CliResult result = RunCli(args, "/dev/full");
        EXPECT_EQ(result.exitCode, 1) << args[0];
        EXPECT_NE(result.err.find("quorvin-ftp: cannot write the output: No space left on device"),
                  std::string::npos)
            << args[0] << ": " << result.err;
    }
}

// A usage error is its one line and a hint where to read more, as curl writes it; status 2.
TEST(QuorvinFtpCliUserFaults, AUsageErrorIsOneLineAndAHint) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"ls"},
         "quorvin-ftp: wrong number of arguments for ls\n"
         "quorvin-ftp: try 'quorvin-ftp ls --help' for more information\n"},
        {{"--bogus", "ls", "ftp://h/"},
         "quorvin-ftp: unknown option --bogus\n"
         "quorvin-ftp: try 'quorvin-ftp --help' for more "
         "information\n"},
        {{},
         "quorvin-ftp: no COMMAND given\n"
         "quorvin-ftp: try 'quorvin-ftp --help' for more information\n"},
        {{"copy", "ftp://h/a"},
         "quorvin-ftp: copy takes SRCURL and DESTURL\n"
         "quorvin-ftp: try 'quorvin-ftp copy --help' for more "
         "information\n"},
    };
    for (const auto& [args, err] : cases) {
        const CliResult result = RunCli(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, err);
    }
}

// A copy given on the command line has no job file: its failure names no line of one.
TEST(QuorvinFtpCliUserFaults, ACopyFailureNamesNoLineOfAJobFile) {
    const std::string closed = "ftp://127.0.0.1:" + std::to_string(FreeLoopbackPort());
    const CliResult result = RunCli({"copy", closed + "/a.bin", closed + "/to/"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.find("line 1"), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.starts_with("quorvin-ftp: 127.0.0.1: ")) << result.err;
}

// The password of a URL is blotted out of the argument list at once: ps shows the URL without
// it while the tool works.
TEST(QuorvinFtpCliUserFaults, APasswordInTheUrlIsNotShownInTheProcessList) {
    ScriptedFtpServer server([](ScriptedSession& s) {
        s.reply("220 Ready");
        s.expect("USER user");
        s.waitForClientClose(); // the test reads the argument list meanwhile
    });
    const std::string address = "ftp://user:secret@127.0.0.1:" + server.portText() + "/";
    std::vector<std::string> args = {QX_CLI_BINARY, "ls", address};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    }
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, QX_CLI_BINARY, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (server.commands().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    std::string shown = readFile("/proc/" + std::to_string(pid) + "/cmdline");
    std::replace(shown.begin(), shown.end(), '\0', ' ');
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(shown.find("secret"), std::string::npos) << shown;
    EXPECT_NE(shown.find("ftp://user:******@127.0.0.1:"), std::string::npos) << shown;
}
