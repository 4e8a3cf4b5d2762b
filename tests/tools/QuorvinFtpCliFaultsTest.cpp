// SPDX-License-Identifier: GPL-3.0-or-later
// The quorvin-ftp tool against what an attacker or a broken server tries: commands smuggled
// in with line breaks, servers that fall silent, short downloads, control characters in
// replies, local links that lead out of the target, folders given where files are expected.
// Every one ends with a message and an exit status: 2 for a usage error, 1 for a failure.

#include "CliProcess.h"

#include "platform/TempFiles.h"
#include "support/RealFtpServers.h"
#include "support/ScriptSteps.h"
#include "support/ScriptedFtpServer.h"
#include "support/TempDir.h"
#include "support/VirtualFtpTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

using namespace qx::test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Result = CliResult;

Result runCli(const std::vector<std::string>& args) {
    return RunCli(args);
}

std::string url(const ScriptedFtpServer& server, const std::string& path) {
    return "ftp://127.0.0.1:" + server.portText() + "/" + path;
}

// A server that only greets and logs in, then records what it is sent.
ScriptedFtpServer::Script loginOnly() {
    return [](ScriptedSession& s) {
        s.greetAndLogin();
        s.waitForClientClose();
    };
}

} // namespace

// A CR, LF or NUL in a URL, a user name, a path or a name would end the command that carries
// it: the tool refuses before it connects.
TEST(QuorvinFtpCliFaults, LineBreaksInUrlsAndNamesAreUsageErrors) {
    ScriptedFtpServer server(loginOnly(), 1s);
    TempDir local;
    local.write("plain.txt", "p");
    const std::vector<std::vector<std::string>> attempts = {
        {"get", url(server, "pub/a.txt%0D%0ADELE%20/up/victim"), local.file("a.txt")},
        {"ls", "ftp://bad%0D%0AUSER%20root@127.0.0.1:" + server.portText() + "/"},
        {"mkdir", url(server, "new%0Afolder")},
        {"rm", url(server, "a%00b")},
        {"mv", url(server, "old.txt"), "new\r\nDELE victim"},
        {"put", local.file("plain.txt") + "\nDELE victim", url(server, "up/")},
    };
    for (const auto& args : attempts) {
        const Result result = runCli(args);
        EXPECT_EQ(result.exitCode, 2) << args[0] << ": " << result.err;
        EXPECT_NE(result.err.find("CR, LF or NUL"), std::string::npos) << result.err;
    }
    EXPECT_TRUE(server.commands().empty()); // nothing ever reached the server
}

TEST(QuorvinFtpCliFaults, EmptyLocalNamesAndNewNamesAreUsageErrors) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"get", "ftp://127.0.0.1:1/a.txt", ""},
                                               {"mv", "ftp://127.0.0.1:1/a.txt", ""},
                                               {"put", "", "ftp://127.0.0.1:1/"},
                                               {"--timeout", "0", "ls", "ftp://127.0.0.1:1/"}}) {
        const Result result = runCli(args);
        EXPECT_EQ(result.exitCode, 2) << args[0] << ": " << result.err;
    }
}

// A server that greets and then says nothing more: the tool gives up within the limit.
TEST(QuorvinFtpCliFaults, ASilentServerEndsWithinTheTimeout) {
    ScriptedFtpServer server([](ScriptedSession& s) {
        s.reply("220 Ready");
        s.expect("USER anonymous");
        s.waitForClientClose();
    });
    const Result result = runCli({"--timeout", "1", "ls", url(server, "")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_LT(result.elapsed, 4s);
    EXPECT_NE(result.err.find("421 Timed out after 1 seconds."), std::string::npos) << result.err;
}

// vsftpd answers USER with 530 and closes when it requires TLS: the tool ends at once.
TEST(QuorvinFtpCliFaults, A530WithTheCloseEndsAtOnce) {
    ScriptedFtpServer server([](ScriptedSession& s) {
        s.reply("220 (vsFTPd 3.0.3)");
        s.expect("USER anonymous");
        s.sendRaw("530 Non-anonymous sessions must use encryption.\r\n");
        s.close();
    });
    const Result result = runCli({"ls", url(server, "")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_LT(result.elapsed, 3s);
    EXPECT_NE(result.err.find("530 Non-anonymous sessions must use encryption."), std::string::npos)
        << result.err;
}

// A server that greets and hangs up: the tool ends at once, with a failure.
TEST(QuorvinFtpCliFaults, AGreetingFollowedByAClosedConnectionEndsAtOnce) {
    ScriptedFtpServer server([](ScriptedSession& s) {
        s.reply("220 Ready");
        s.close();
    });
    const Result result = runCli({"ls", url(server, "")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_LT(result.elapsed, 3s);
    EXPECT_NE(result.err.find("421 Connection closed by the server."), std::string::npos)
        << result.err;
}

// SIZE says 1000000, the server sends half, closes and says 226: no success, and the half is
// kept under the partial name beside the old file, which stays as it was.
TEST(QuorvinFtpCliFaults, AShortDownloadFailsAndLeavesTheOldFile) {
    ScriptedFtpServer server([](ScriptedSession& s) {
        AnswerCommands(s, [](ScriptedSession& session, const std::string& command) {
            if (command.rfind("SIZE ", 0) == 0) {
                session.reply("213 1000000");
                return true;
            }
            if (command.rfind("RETR ", 0) == 0) {
                session.acceptData();
                session.reply("150 Opening BINARY mode data connection");
                session.dataSend(std::string(500000, 'n'));
                session.dataClose();
                session.reply("226 Transfer complete.");
                return true;
            }
            return false;
        });
    });
    TempDir local;
    local.write("big.bin", "the old content");
    const Result result = runCli({"get", url(server, "big.bin"), local.file("big.bin")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("426 Transfer incomplete: 500000 of 1000000 bytes."),
              std::string::npos)
        << result.err;
    EXPECT_EQ(readFile(local.file("big.bin")), "the old content");
    EXPECT_EQ(readFile(local.file("big.bin.part")), std::string(500000, 'n'));
}

// Replies are printed with their control characters made visible: no server moves the cursor
// or renames the terminal.
TEST(QuorvinFtpCliFaults, ControlCharactersOfTheServerAreMadeVisible) {
    ScriptedFtpServer server([](ScriptedSession& s) {
        AnswerCommands(s, [](ScriptedSession& session, const std::string& command) {
            if (command != "CWD /x") {
                return false;
            }
            session.reply("550 \x1b]0;owned\x07\x1b[2J gone\xc2\x9b");
            return true;
        });
    });
    const Result result = runCli({"-v", "ls", url(server, "/x")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(result.err.find('\x07'), std::string::npos);
    EXPECT_EQ(result.err.find("\xc2\x9b"), std::string::npos);
    EXPECT_NE(result.err.find("550 \\x1b]0;owned\\x07\\x1b[2J gone\\xc2\\x9b"), std::string::npos)
        << result.err;
}

// A folder where a file is expected ends with a message, not an uncaught exception.
TEST(QuorvinFtpCliFaults, AFolderGivenAsAFileIsAFailure) {
    TempDir local;
    for (const char* command : {"decode-listing", "queue"}) {
        const Result result = runCli({command, local.path().string()});
        EXPECT_EQ(result.exitCode, 1) << command << ": " << result.err;
        EXPECT_NE(result.err.find("it is a folder, not a file"), std::string::npos) << result.err;
    }
}

TEST(QuorvinFtpCliFaults, LocalFailuresNameTheSystemsReason) {
    ScriptedFtpServer server([](ScriptedSession& s) {
        AnswerCommands(s, [](ScriptedSession& session, const std::string& command) {
            if (command.rfind("RETR ", 0) != 0) {
                return false;
            }
            session.acceptData();
            session.reply("150 Opening BINARY mode data connection");
            try {
                session.dataSend(std::string(2 * 1024 * 1024, 'f'));
            } catch (const ScriptFailure&) {
            }
            session.dataClose();
            session.reply("426 Failure writing network stream.");
            return true;
        });
    });
    const Result full = runCli({"get", url(server, "f.bin"), "/dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
}

TEST(QuorvinFtpCliFaults, AnUploadOfAPipeIsRefusedWithAMessage) {
    ScriptedFtpServer server([](ScriptedSession& s) { AnswerCommands(s, {}); });
    TempDir local;
    ASSERT_EQ(::mkfifo(local.file("pipe").c_str(), 0600), 0);
    const Result result = runCli({"put", local.file("pipe"), url(server, "")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_LT(result.elapsed, 3s);
    EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
}

// get -r: a link inside the target folder that leads out of it is not written through.
TEST(QuorvinFtpCliFaults, ARecursiveDownloadDoesNotWriteThroughALinkOutOfTheTarget) {
    VirtualFtpTree tree;
    tree.listing = [](const std::string& folder) -> std::optional<std::string> {
        if (folder == "/tree") {
            return "drwxr-xr-x 2 o g 0 Jan 1 2001 sub\r\n"
                   "-rw-r--r-- 1 o g 4 Jan 1 2001 top.txt\r\n";
        }
        if (folder == "/tree/sub") {
            return "-rw-r--r-- 1 o g 4 Jan 1 2001 inner.txt\r\n";
        }
        return std::nullopt;
    };
    tree.file = [](const std::string& file) -> std::optional<std::string> {
        if (file == "/tree/top.txt" || file == "/tree/sub/inner.txt") {
            return std::string("data");
        }
        return std::nullopt;
    };
    ScriptedFtpServer server([&tree](ScriptedSession& s) { ServeVirtualTree(s, tree); });
    TempDir local;
    TempDir outside;
    fs::create_directories(local.path() / "target");
    fs::create_directory_symlink(outside.path(), local.path() / "target/sub");
    const Result result =
        runCli({"get", "-r", url(server, "tree"), (local.path() / "target").string()});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("is a link that leads out of"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(local.path() / "target/top.txt"), "data");
    EXPECT_TRUE(fs::is_empty(outside.path()));
}

// put -r: folder links are not followed, neither the one that loops back into the tree nor the
// one that leads out of it.
TEST(QuorvinFtpCliFaults, ARecursiveUploadDoesNotFollowFolderLinks) {
    if (!PyFtpdServer::available()) {
        GTEST_SKIP() << "pyftpdlib is not installed";
    }
    TempDir root;
    PyFtpdServer server(root.path());
    TempDir local;
    TempDir outside;
    local.write("tree/a.txt", "a");
    local.write("tree/sub/b.txt", "b");
    outside.write("secret.txt", "s");
    fs::create_directory_symlink(local.path() / "tree", local.path() / "tree/sub/loop");
    fs::create_directory_symlink(outside.path(), local.path() / "tree/out");
    const Result result = runCli({"put", "-r", (local.path() / "tree").string(),
                                  "ftp://user:secret@127.0.0.1:" + server.portText() + "/up"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("2 entries were skipped"), std::string::npos) << result.err;
    std::set<std::string> uploaded;
    for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
        uploaded.insert(fs::relative(entry.path(), root.path()).string());
    }
    EXPECT_EQ(uploaded, (std::set<std::string>{"up", "up/a.txt", "up/sub", "up/sub/b.txt"}));
}

// --site reads the user's own settings file and leaves nothing behind; a damaged one is named.
TEST(QuorvinFtpCliFaults, ADamagedSiteBookIsReportedUnderItsOwnName) {
    TempDir config;
    const fs::path settings = config.path() / "quorvin-explorer" / "settings.conf";
    fs::create_directories(settings.parent_path());
    std::ofstream(settings) << "[\\Software\\Quorvin Explorer\n this is not a settings file\n";
    const std::string before = readFile(settings);
    const fs::path temp = qx::PrivateTempFolder();
    std::set<std::string> tempBefore;
    for (const auto& entry : fs::directory_iterator(temp)) {
        tempBefore.insert(entry.path().filename().string());
    }
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const Result result = runCli({"--site", "\\Work\\Mirror", "ls", "/"});
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(settings.string() + " is damaged"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(settings), before);
    EXPECT_FALSE(fs::exists(settings.string() + ".damaged")) << "nothing is moved aside";
    std::set<std::string> tempAfter;
    for (const auto& entry : fs::directory_iterator(temp)) {
        tempAfter.insert(entry.path().filename().string());
    }
    EXPECT_EQ(tempAfter, tempBefore);
}
