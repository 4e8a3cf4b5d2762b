// SPDX-License-Identifier: GPL-3.0-or-later
// The quorvin-ftp tool as a user runs it, against pyftpdlib on loopback.

#include "platform/ConfigStore.h"
#include "support/RealFtpServers.h"
#include "support/ScriptSteps.h"
#include "support/ScriptedFtpServer.h"
#include "support/TempDir.h"
#include "support/VirtualFtpTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#ifndef QX_CLI_BINARY
#error "QX_CLI_BINARY must name the quorvin-ftp binary"
#endif

using namespace qx::test;
using namespace std::chrono_literals;

namespace {

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

class QuorvinFtpCli : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PyFtpdServer::available()) {
            GTEST_SKIP() << "pyftpdlib is not installed";
        }
        m_server = std::make_unique<PyFtpdServer>(m_root.path());
        m_base = "ftp://127.0.0.1:" + m_server->portText() + "/";
    }

    Result run(const std::vector<std::string>& args) {
        std::string command = quote(QX_CLI_BINARY);
        for (const auto& arg : args) {
            command += " " + quote(arg);
        }
        const auto out = m_local.file("stdout.txt");
        const auto err = m_local.file("stderr.txt");
        command += " >" + quote(out) + " 2>" + quote(err) + " </dev/null";
        const int status = std::system(command.c_str());
        Result result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readFile(out);
        result.err = readFile(err);
        return result;
    }

    TempDir m_root;
    TempDir m_local;
    std::unique_ptr<PyFtpdServer> m_server;
    std::string m_base;
};

// The tool running in the background, its output thrown away.
struct Background {
    pid_t pid = -1;
    // The exit status (128 and the signal's number when a signal ended it), or -1 when it did
    // not end within the time-out (it is then killed).
    int wait(std::chrono::seconds timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

Background start(const std::vector<std::string>& args) {
    std::vector<std::string> words{QX_CLI_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    Background child;
    child.pid = ::fork();
    if (child.pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        for (const int fd : {0, 1, 2}) {
            ::dup2(null, fd);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

bool within(std::chrono::seconds timeout, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Whole seconds, as FTP servers tell modification times.
std::int64_t mtimeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_mtime) : -1;
}

std::string randomBytes(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

} // namespace

TEST_F(QuorvinFtpCli, ListsInBothModesWithTheDecoderColumns) {
    m_root.write("docs/readme.txt", "12345");
    m_root.write("docs/tab\tname", "x");
    for (const char* mode : {"--passive", "--active"}) {
        const Result result = run({mode, "--tsv", "ls", m_base + "docs"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("1\t0\treadme.txt\t5\t"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("1\t0\ttab\\tname\t1\t"), std::string::npos) << result.out;
        EXPECT_TRUE(result.out.ends_with("HasLinks\t0\n")) << result.out;
    }
}

TEST_F(QuorvinFtpCli, ListsLikeLsByDefaultAndExplainsEachCommand) {
    m_root.write("docs/readme.txt", std::string(1536, 'x'));
    m_root.write("docs/esc\x1b]0;title\x07", "x");
    std::filesystem::create_directory(m_root.path() / "docs/sub");
    Result result = run({"ls", m_base + "docs"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Permissions, size, date and name in aligned columns; a folder's size is "-"; control
    // characters of names are made visible.
    EXPECT_NE(result.out.find("-rw-r--r-- 1536 "), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.find(" readme.txt\n") != std::string::npos) << result.out;
    EXPECT_NE(result.out.find("drwxr-xr-x    - "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("esc\\x1b]0;title\\x07"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find('\t'), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("HasLinks"), std::string::npos) << result.out;

    result = run({"-h", "ls", m_base + "docs"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("-rw-r--r-- 1.5K "), std::string::npos) << result.out;

    result = run({"get", "--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(
        result.out.starts_with("usage: quorvin-ftp [--limit-rate RATE] get URL LOCALFILE\n"))
        << result.out;
    result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.starts_with("usage: quorvin-ftp [OPTIONS] COMMAND\n")) << result.out;
}

TEST_F(QuorvinFtpCli, GetAndPutRoundTripWithResume) {
    const std::string content = randomBytes(1500000);
    m_root.write("big.bin", content);
    const std::string local = m_local.file("big.bin");
    Result result = run({"get", m_base + "big.bin", local});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(local), content);

    // What a download that broke off left: the start of the file, with the remote file's time.
    m_local.write("part.bin.part", content.substr(0, 600000));
    std::filesystem::last_write_time(m_local.file("part.bin.part"),
                                     std::filesystem::last_write_time(m_root.path() / "big.bin"));
    result = run({"-v", "--resume", "get", m_base + "big.bin", m_local.file("part.bin")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("> REST 600000"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(m_local.file("part.bin")), content);

    result = run({"--active", "put", local,
                  "ftp://user:secret@127.0.0.1:" + m_server->portText() + "/uploaded.bin"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(m_root.path() / "uploaded.bin"), content);

    // What an upload that broke off left: the start of the file under its temporary name.
    m_root.write("partial.bin.part", content.substr(0, 1000000));
    result = run({"-v", "--resume", "put", local, m_base + "partial.bin"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("> APPE /partial.bin.part"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(m_root.path() / "partial.bin"), content);
    EXPECT_FALSE(std::filesystem::exists(m_root.path() / "partial.bin.part"));
}

// --resume takes no file for a part of another: a partial download of an older version, a
// local file as long as the remote one, a remote file that merely exists are all transferred
// whole, and the tool says why.
TEST_F(QuorvinFtpCli, ResumeTakesOnlyAPartOfTheSameFile) {
    const std::string content = randomBytes(300000);
    m_root.write("v2.bin", content);
    m_local.write("v2.bin.part", std::string(100000, 'o')); // left by the older version
    std::filesystem::last_write_time(m_local.file("v2.bin.part"),
                                     std::filesystem::last_write_time(m_root.path() / "v2.bin") -
                                         std::chrono::hours(24));
    m_local.write("same.bin", std::string(300000, 's'));
    m_root.write("same.bin", content);
    for (const char* name : {"v2.bin", "same.bin"}) {
        const Result result = run({"--resume", "get", m_base + name, m_local.file(name)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(readFile(m_local.file(name)), content) << name;
        EXPECT_NE(result.err.find("Not resumed: "), std::string::npos) << result.err;
    }

    m_root.write("notes.bin", "an unrelated file");
    const std::string local = m_local.write("notes.bin", content);
    const Result result = run({"--resume", "put", local, m_base + "notes.bin"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(m_root.path() / "notes.bin"), content);
}

// A download cut off with Ctrl+C leaves nothing under its name, and a partial file marked with
// the remote file's time, from which --resume goes on. An upload killed midway leaves the file
// it was to replace as it was; --resume goes on in its temporary file.
TEST_F(QuorvinFtpCli, InterruptedTransfersLeaveTheOldFilesAndResume) {
    const std::string content = randomBytes(600000);
    m_root.write("big.bin", content);
    m_root.write("target.bin", "the old content");
    const std::string local = m_local.file("big.bin");
    const std::string upload = m_local.write("up.bin", content);
    const auto sizeOf = [](const std::filesystem::path& path) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        return error ? 0 : size;
    };
    {
        PyFtpdServer slow(m_root.path(), {.throttle = 100000, .throttleUploads = 100000});
        const std::string slowBase = "ftp://127.0.0.1:" + slow.portText() + "/";
        Background get = start({"get", slowBase + "big.bin", local});
        ASSERT_TRUE(within(10s, [&] { return sizeOf(local + ".part") > 100000; }));
        ::kill(get.pid, SIGINT);
        EXPECT_EQ(get.wait(10s), 128 + SIGINT);
        EXPECT_FALSE(std::filesystem::exists(local));
        EXPECT_EQ(mtimeOf(local + ".part"), mtimeOf(m_root.path() / "big.bin"));

        Background put = start({"put", upload, slowBase + "target.bin"});
        ASSERT_TRUE(
            within(10s, [&] { return sizeOf(m_root.path() / "target.bin.part") > 100000; }));
        ::kill(put.pid, SIGKILL);
        put.wait(10s);
    } // the slow server ends too, with what it took
    EXPECT_EQ(readFile(m_root.path() / "target.bin"), "the old content");

    Result result = run({"-v", "--resume", "get", m_base + "big.bin", local});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("> REST "), std::string::npos) << result.err;
    EXPECT_EQ(readFile(local), content);
    EXPECT_FALSE(std::filesystem::exists(local + ".part"));

    result = run({"-v", "--resume", "put", upload, m_base + "target.bin"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("> APPE /target.bin.part"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(m_root.path() / "target.bin"), content);
    EXPECT_FALSE(std::filesystem::exists(m_root.path() / "target.bin.part"));
}

// A copy whose target is its source, by the server's address and port whatever its name, is
// refused before anything is written: the source stays whole.
TEST_F(QuorvinFtpCli, ACopyOntoItselfIsRefusedAndTheSourceStays) {
    const std::string content = randomBytes(100000);
    m_root.write("up/sd/f1.bin", content);
    Result result = run({"copy", m_base + "up/sd/f1.bin", m_base + "up/sd/"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("onto itself"), std::string::npos) << result.out;
    result = run({"copy", m_base + "up/sd", "ftp://localhost:" + m_server->portText() + "/up/"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("into itself"), std::string::npos) << result.out;
    EXPECT_EQ(readFile(m_root.path() / "up/sd/f1.bin"), content);
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(m_root.path() / "up"),
                            std::filesystem::recursive_directory_iterator()),
              2);
}

// A queued download follows the same rule as get -r: it never writes through a local link (to
// a file or to a folder) that leads out of the folder of the job.
TEST_F(QuorvinFtpCli, AQueuedDownloadNeverWritesThroughALinkOutOfItsFolder) {
    m_root.write("tree/ok.txt", "from the server");
    m_root.write("tree/Dir/inner.txt", "from the server");
    TempDir elsewhere;
    elsewhere.write("file", "precious");
    std::filesystem::create_directory(elsewhere.path() / "dir");
    const auto target = m_local.path() / "target";
    std::filesystem::create_directories(target / "tree");
    std::filesystem::create_symlink(elsewhere.path() / "file", target / "tree" / "ok.txt");
    std::filesystem::create_directory_symlink(elsewhere.path() / "dir", target / "tree" / "Dir");
    const std::string jobs =
        m_local.write("jobs.txt", "get " + m_base + "tree \"" + target.string() + "\"\n");
    const Result result = run({"queue", jobs});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("a link leads it out of"), std::string::npos) << result.out;
    EXPECT_EQ(readFile(elsewhere.path() / "file"), "precious");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path() / "dir"));
}

// An upload goes to a temporary name and is renamed over its target when complete; a server
// that will not rename over a file gets the old one deleted first. --inplace sends it straight
// to its name, for servers that refuse renames.
TEST_F(QuorvinFtpCli, UploadsTravelUnderATemporaryNameUnlessInplace) {
    bool renamedOnce = false;
    ScriptedFtpServer server(
        [&](ScriptedSession& s) {
            for (int run = 0; run < 2; ++run) {
                if (run > 0) {
                    s.nextConnection();
                }
                AnswerCommands(s, [&](ScriptedSession& session, const std::string& command) {
                    if (command.starts_with("STOR ")) {
                        session.acceptData();
                        session.reply("150 Send it");
                        session.dataReceiveAll();
                        session.reply("226 Stored");
                    } else if (command.starts_with("RNFR ")) {
                        session.reply("350 Ready");
                    } else if (command.starts_with("RNTO ")) {
                        session.reply(std::exchange(renamedOnce, true)
                                          ? "250 Renamed"
                                          : "553 Cannot rename over an existing file");
                    } else if (command.starts_with("DELE ")) {
                        session.reply("250 Deleted");
                    } else {
                        return false;
                    }
                    return true;
                });
            }
        },
        std::chrono::seconds(10));
    const std::string local = m_local.write("up.bin", "new content");
    const std::string url = "ftp://127.0.0.1:" + server.portText() + "/in/up.bin";
    Result result = run({"put", local, url});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    result = run({"--inplace", "put", local, url});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(server.waitFinished());
    EXPECT_EQ(server.failure(), "");
    std::vector<std::string> changes;
    for (const std::string& command : server.commands()) {
        for (const char* verb : {"STOR ", "RNFR ", "RNTO ", "DELE "}) {
            if (command.starts_with(verb)) {
                changes.push_back(command);
            }
        }
    }
    EXPECT_EQ(changes, (std::vector<std::string>{"STOR /in/up.bin.part", "RNFR /in/up.bin.part",
                                                 "RNTO /in/up.bin", "DELE /in/up.bin",
                                                 "RNFR /in/up.bin.part", "RNTO /in/up.bin",
                                                 "STOR /in/up.bin"}));
}

TEST_F(QuorvinFtpCli, AsciiModeConvertsLineEnds) {
    m_root.write("text.txt", "one\ntwo\n");
    const Result result = run({"--ascii", "get", m_base + "text.txt", m_local.file("text.txt")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(m_local.file("text.txt")), "one\ntwo\n");
}

TEST_F(QuorvinFtpCli, VerboseLogMasksThePassword) {
    const Result result =
        run({"-v", "ls", "ftp://user:secret@127.0.0.1:" + m_server->portText() + "/"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("> PASS [What are you looking at?]"), std::string::npos);
    EXPECT_EQ(result.err.find("secret"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("< 230 "), std::string::npos);
}

TEST_F(QuorvinFtpCli, FailuresAndUsageErrors) {
    Result result = run({"get", m_base + "missing.txt", m_local.file("m")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("550"), std::string::npos) << result.err;

    result = run({"ls", "ftp://user:wrong@127.0.0.1:" + m_server->portText() + "/"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("530"), std::string::npos) << result.err;

    result = run({"ls"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("try 'quorvin-ftp ls --help'"), std::string::npos) << result.err;
    result = run({"--bogus", "ls", m_base});
    EXPECT_EQ(result.exitCode, 2);
    result = run({"ls", "http://127.0.0.1/"});
    EXPECT_EQ(result.exitCode, 2);
}

TEST_F(QuorvinFtpCli, CopiesKeepTheTimeOfTheirOriginalUnlessNoKeepTimes) {
    constexpr std::int64_t old = 1'500'000'000;
    m_root.write("dated.txt", "dated\n");
    m_local.write("dated-up.txt", "dated up\n");
    for (const auto& path : {m_root.path() / "dated.txt", m_local.path() / "dated-up.txt"}) {
        const timespec times[2] = {{old, 0}, {old, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    Result result = run(
        {"--time-zone-offset", "-05:30", "get", m_base + "dated.txt", m_local.file("kept.txt")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(mtimeOf(m_local.path() / "kept.txt"), old);
    result = run({"put", m_local.file("dated-up.txt"), m_base + "up.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(mtimeOf(m_root.path() / "up.txt"), old);

    result = run({"--no-keep-times", "get", m_base + "dated.txt", m_local.file("now.txt")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_GT(mtimeOf(m_local.path() / "now.txt"), std::time(nullptr) - 600);

    result = run({"--time-zone-offset", "+25:00", "ls", m_base});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("+02:00"), std::string::npos) << result.err;
}

TEST_F(QuorvinFtpCli, DecodeListingKeepsTheFile) {
    const std::string listing =
        "total 3\r\n"
        "lrwxrwxrwx   1 root     root           11 Jan  5 09:30 www -> public_html\r\n"
        "-rw-r--r--   1 owner    group      123456 Nov  3  1999 archive.tar.gz\n";
    const std::string file = m_local.write("listing.txt", listing);
    const Result result = run({"decode-listing", file});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(file), listing);
    const std::string expected = "0\t1\twww\t-1\t";
    EXPECT_EQ(result.out.rfind(expected, 0), 0u) << result.out;
    EXPECT_NE(result.out.find("\t1\t5\t9\t30\tlrwxrwxrwx\tpublic_html\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("1\t0\tarchive.tar.gz\t123456\t1999\t11\t3\t0\t0\t-rw-r--r--\t\n"),
              std::string::npos)
        << result.out;
    EXPECT_TRUE(result.out.ends_with("HasLinks\t1\n"));
    EXPECT_EQ(run({"decode-listing", m_local.file("absent")}).exitCode, 1);
}

TEST(QuorvinFtpCliVsftpd, ListGetAndPutInBothModes) {
    const std::string reason = VsftpdServer::unavailableReason();
    if (!reason.empty()) {
        GTEST_SKIP() << reason;
    }
    TempDir root;
    TempDir local;
    const std::string content = randomBytes(300000);
    root.write("pub/data.bin", content);
    VsftpdServer server(root.path());
    const std::string base = "ftp://127.0.0.1:" + server.portText() + "/";
    for (const std::string mode : {"--passive", "--active"}) {
        const auto run = [&](const std::vector<std::string>& args) {
            std::string command = quote(QX_CLI_BINARY) + " " + mode;
            for (const auto& arg : args) {
                command += " " + quote(arg);
            }
            command += " >" + quote(local.file("out")) + " 2>" + quote(local.file("err"));
            const int status = std::system(command.c_str());
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        };
        ASSERT_EQ(run({"--tsv", "ls", base + "pub"}), 0) << readFile(local.file("err"));
        EXPECT_NE(readFile(local.file("out")).find("1\t0\tdata.bin\t300000\t"), std::string::npos);
        ASSERT_EQ(run({"get", base + "pub/data.bin", local.file("data.bin")}), 0)
            << readFile(local.file("err"));
        EXPECT_EQ(readFile(local.file("data.bin")), content);
        const std::string name = "up" + mode + ".bin";
        ASSERT_EQ(run({"put", local.file("data.bin"), base + "incoming/" + name}), 0)
            << readFile(local.file("err"));
        EXPECT_EQ(readFile(server.incoming() / name), content);
    }
}

TEST_F(QuorvinFtpCli, TreesAndFileCommands) {
    m_local.write("up/a.txt", "a\n");
    m_local.write("up/sub folder/b.bin", randomBytes(70000));
    m_local.write("up/.hidden", "h");
    const std::string server = "ftp://127.0.0.1:" + m_server->portText();
    Result result = run({"put", "-r", m_local.file("up"), server + "/tree"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(m_root.path() / "tree/sub folder/b.bin"), randomBytes(70000));
    EXPECT_FALSE(std::filesystem::exists(m_root.path() / "tree/.hidden"));

    ASSERT_EQ(run({"mkdir", server + "/tree/made"}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_directory(m_root.path() / "tree/made"));
    ASSERT_EQ(run({"mv", server + "/tree/a.txt", "renamed.txt"}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(m_root.path() / "tree/renamed.txt"));
    ASSERT_EQ(run({"chmod", "600", server + "/tree/renamed.txt"}).exitCode, 0);
    EXPECT_EQ(std::filesystem::status(m_root.path() / "tree/renamed.txt").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(run({"chmod", "rw", server + "/tree/renamed.txt"}).exitCode, 2);

    std::filesystem::create_directory_symlink("sub folder", m_root.path() / "tree/link");
    // This server's MLSD shows a link as what it leads to; LIST shows the link.
    result = run({"--tsv", "ls", server + "/tree"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("0\t0\tlink\t-1\t"), std::string::npos) << result.out;
    result = run({"--tsv", "--no-mlsd", "ls", server + "/tree"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("0\t1\tlink\t-1\t"), std::string::npos) << result.out;

    result = run({"rm", server + "/tree/made"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("is a folder"), std::string::npos) << result.err;
    result = run({"rm", "-r", server + "/tree/made", server + "/tree/renamed.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(std::filesystem::exists(m_root.path() / "tree/made"));
    EXPECT_FALSE(std::filesystem::exists(m_root.path() / "tree/renamed.txt"));

    result = run({"get", "-r", server + "/tree", m_local.file("back")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(m_local.path() / "back/sub folder/b.bin"), randomBytes(70000));
    EXPECT_EQ(readFile(m_local.path() / "back/link/b.bin"), randomBytes(70000));
}

TEST(QuorvinFtpCliHostile, ListingThatNamesEscapesWritesNothingOutside) {
    VirtualFtpTree tree;
    tree.listing = [](const std::string& folder) -> std::optional<std::string> {
        if (folder == "/" || folder == "/evil") {
            return "-rw-r--r-- 1 o g 4 Jan 1 2001 ../escape\r\n"
                   "drwxr-xr-x 2 o g 0 Jan 1 2001 ../../outside\r\n"
                   "01-01-01  12:00AM       <DIR>          ..\r\n"
                   "-rw-r--r-- 1 o g 4 Jan 1 2001 kept.txt\r\n";
        }
        return std::nullopt;
    };
    tree.file = [](const std::string& file) -> std::optional<std::string> {
        return file == "/evil/kept.txt" ? std::optional<std::string>("kept") : std::nullopt;
    };
    ScriptedFtpServer server([&tree](ScriptedSession& s) { ServeVirtualTree(s, tree); });
    TempDir local;
    const std::string target = (local.path() / "a" / "target").string();
    std::filesystem::create_directories(local.path() / "a");
    TempDir logs;
    const std::string errors = logs.file("errors.txt");
    const std::string command = quote(QX_CLI_BINARY) + " get -r " +
                                quote("ftp://127.0.0.1:" + server.portText() + "/evil") + " " +
                                quote(target) + " >/dev/null 2>" + quote(errors);
    const int status = std::system(command.c_str());
    // The usable entry arrives; the two that were left out make the run fail, and are listed.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string told = readFile(errors);
    EXPECT_NE(told.find("2 entries were skipped:"), std::string::npos) << told;
    EXPECT_NE(told.find("Skipped [../escape] in [/evil]: not a usable name."), std::string::npos)
        << told;
    std::vector<std::string> everything;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(local.path())) {
        everything.push_back(std::filesystem::relative(entry.path(), local.path()).string());
    }
    std::sort(everything.begin(), everything.end());
    EXPECT_EQ(everything, (std::vector<std::string>{"a", "a/target", "a/target/kept.txt"}));
}

TEST(QuorvinFtpCliVsftpd, RecursiveGetGivesAnIdenticalTree) {
    const std::string reason = VsftpdServer::unavailableReason();
    if (!reason.empty()) {
        GTEST_SKIP() << reason;
    }
    TempDir root;
    TempDir local;
    root.write("tree/top.txt", "top\n");
    root.write("tree/name with  spaces.txt", "s\n");
    root.write("tree/\xc3\xbcnic\xc3\xb6"
               "de.txt",
               "u\n");
    root.write("tree/.dotfile", "dot\n");
    root.write("tree/sub/deeper/leaf.bin", randomBytes(123457));
    std::filesystem::create_directories(root.path() / "tree/empty");
    VsftpdServer server(root.path());
    const std::string command = quote(QX_CLI_BINARY) + " get -r " +
                                quote("ftp://127.0.0.1:" + server.portText() + "/tree") + " " +
                                quote(local.file("copy")) + " 2>" + quote(local.file("err"));
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << readFile(local.file("err"));
    const std::string diff = "diff -r " + quote((root.path() / "tree").string()) + " " +
                             quote(local.file("copy")) + " >" + quote(local.file("diff"));
    EXPECT_EQ(WEXITSTATUS(std::system(diff.c_str())), 0) << readFile(local.file("diff"));
}

TEST_F(QuorvinFtpCli, SiteOfTheSiteBook) {
    // A site book with \Work\Mirror pointing at the test server, in a config home of its own.
    TempDir config;
    {
        qx::TConfigStore store(config.path() / "quorvin-explorer" / "settings.conf");
        const std::string tree = "\\Software\\Quorvin Explorer\\SiteBook\\Tree";
        ASSERT_TRUE(store.CreateKey(tree + "\\Work\\Mirror"));
        store.WriteString(tree, "", "Folder");
        store.WriteString(tree + "\\Work", "", "Folder");
        store.WriteString(tree + "\\Work\\Mirror", "", "Site");
        store.WriteString(tree + "\\Work\\Mirror", "HostName", "127.0.0.1");
        store.WriteNumber(tree + "\\Work\\Mirror", "Port", m_server->port());
        store.WriteString(tree + "\\Work\\Mirror", "UserName", "user");
        store.WriteString(tree + "\\Work\\Mirror", "Password", "secret");
        store.WriteNumber(tree + "\\Work\\Mirror", "PassiveMode", 1);
    }
    const auto settings = config.path() / "quorvin-explorer" / "settings.conf";
    const std::string before = readFile(settings);
    m_root.write("pub/site.txt", "from the site\n");
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    Result result = run({"--site", "\\Work\\Mirror", "--tsv", "ls", "/pub"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("1\t0\tsite.txt\t14\t"), std::string::npos) << result.out;
    result = run({"--site", "\\Work\\Nothing", "ls", "/"});
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("no site [\\Work\\Nothing]"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(settings), before) << "the tool must not write the user's settings";
}

TEST_F(QuorvinFtpCli, SitesImportedFromAnotherClientAreUsableAtOnce) {
    TempDir config;
    TempDir runtime;
    // No keyring: the password stays in the test's own settings file.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string savedBus = bus != nullptr ? bus : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    const auto settings = config.path() / "quorvin-explorer" / "settings.conf";
    const std::string list = m_local.write(
        "sitemanager.xml", "<FileZilla3><Servers><Folder>Imported<Server><Host>127.0.0.1</Host>"
                           "<Port>" +
                               std::to_string(m_server->port()) +
                               "</Port><Protocol>0</Protocol><Logontype>1</Logontype>"
                               "<User>user</User><Pass encoding=\"base64\">c2VjcmV0</Pass>"
                               "<Name>Test site</Name></Server></Folder></Servers></FileZilla3>");
    Result dry = run({"--dry-run", "sites", "import", list});
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_NE(dry.out.find("would add \\Imported\\Test site"), std::string::npos) << dry.out;
    EXPECT_FALSE(std::filesystem::exists(settings));

    // A running program keeps the settings in memory: the tool leaves them alone meanwhile.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (runtime.path() / "quorvin-explorer.socket").string();
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    Result refused = run({"sites", "import", list});
    ::close(listener);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("is running"), std::string::npos) << refused.err;

    Result imported = run({"sites", "import", list});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.out.find("sites: 1 added, 0 left out"), std::string::npos) << imported.out;
    m_root.write("pub/site.txt", "from the site\n");
    Result listed = run({"--site", "\\Imported\\Test site", "--tsv", "ls", "/pub"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("site.txt"), std::string::npos) << listed.out;
    Result again = run({"sites", "import", list});
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
    if (!savedBus.empty()) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    }
    EXPECT_NE(again.out.find("has this name already"), std::string::npos) << again.out;
}

TEST_F(QuorvinFtpCli, FindListsWhatMatchesBelowTheFolder) {
    m_root.write("tree/big.log", std::string(3000, 'x'));
    m_root.write("tree/small.log", "s\n");
    m_root.write("tree/sub/deep/old.log", "old\n");
    m_root.write("tree/sub/note.txt", "n\n");
    const auto old = m_root.path() / "tree/sub/deep/old.log";
    const timespec times[2] = {{1577836800, 0}, {1577836800, 0}}; // 2020-01-01
    ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), times, 0), 0);

    Result logs = run({"find", "--name", "*.log", m_base + "tree"});
    EXPECT_EQ(logs.exitCode, 0) << logs.err;
    EXPECT_EQ(logs.out, "tree/big.log\ntree/small.log\ntree/sub/deep/old.log\n");
    Result filtered = run({"--larger", "1K", "find", m_base + "tree"});
    EXPECT_EQ(filtered.out, "tree/big.log\n") << filtered.err;
    Result older = run({"--older", "2021-01-01", "--max-depth", "1", "find", m_base + "tree"});
    EXPECT_EQ(older.out, "") << older.err;
    Result folders = run({"--max-depth", "1", "--name", "s*", "find", m_base + "tree"});
    EXPECT_EQ(folders.out, "tree/small.log\ntree/sub/\n") << folders.err;
    Result wrong = run({"--larger", "lots", "find", m_base + "tree"});
    EXPECT_EQ(wrong.exitCode, 2);
}

TEST_F(QuorvinFtpCli, CopyAndQueueRunThroughTheTransferQueue) {
    m_root.write("tree/a.bin", randomBytes(200'000));
    m_root.write("tree/sub/b.txt", "bee\n");
    m_root.write("one.txt", "one\n");
    TempDir other;
    PyFtpdServer destination(other.path());
    const std::string otherBase = "ftp://user:secret@127.0.0.1:" + destination.portText() + "/";

    // A tree straight from one server to the other, into the folder the URL names.
    Result copied = run({"--carriers", "1", "copy", m_base + "tree", otherBase});
    EXPECT_EQ(copied.exitCode, 0) << copied.err;
    EXPECT_EQ(readFile(other.path() / "tree" / "a.bin"), randomBytes(200'000));
    EXPECT_EQ(readFile(other.path() / "tree" / "sub" / "b.txt"), "bee\n");
    EXPECT_NE(copied.out.find("Success (4):"), std::string::npos) << copied.out;

    // A job file: a folder down, a file up, a missing file; only the last fails.
    const std::string jobs = m_local.write(
        "jobs.txt", "# nightly\n"
                    "get " +
                        m_base + "tree \"" + m_local.file("down here") +
                        "\"\n"
                        "\n"
                        "put " +
                        m_local.write("up.txt", "up\n") + " " + otherBase +
                        "\n"
                        "get " +
                        m_base + "missing.bin \"" + m_local.file("down here") + "\"\n");
    Result queued = run({"queue", jobs});
    EXPECT_EQ(queued.exitCode, 1) << queued.err;
    EXPECT_EQ(readFile(m_local.path() / "down here" / "tree" / "sub" / "b.txt"), "bee\n");
    EXPECT_EQ(readFile(other.path() / "up.txt"), "up\n");
    EXPECT_NE(queued.out.find("Fail (1):\n  Carry 127.0.0.1/missing.bin -> "), std::string::npos)
        << queued.out;
    EXPECT_FALSE(std::filesystem::exists(m_local.path() / "down here" / "missing.bin"));

    // A malformed line is a usage error with its number, and nothing runs.
    const std::string bad = m_local.write("bad.txt", "put " + m_local.file("up.txt") + " " +
                                                         otherBase + "again/\nfetch x y\n");
    Result refused = run({"queue", bad});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("bad.txt:2: unknown job \"fetch\""), std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(other.path() / "again"));
}
