// SPDX-License-Identifier: GPL-3.0-or-later
// quorvin-ftp --skip-existing and --newer against pyftpdlib: files at the target are left alone
// or replaced only by newer ones, both ways and in folder trees; nothing set replaces them.
#include "support/RealFtpServers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace qx {
namespace {

namespace fs = std::filesystem;
using namespace qx::test;

std::string quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

void setAge(const fs::path& path, std::chrono::hours age) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

class QuorvinFtpCliOverwrite : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PyFtpdServer::available()) {
            GTEST_SKIP() << "pyftpdlib is not installed";
        }
        m_server = std::make_unique<PyFtpdServer>(m_root.path());
        m_base = "ftp://user:secret@127.0.0.1:" + m_server->portText() + "/";
    }

    int run(const std::vector<std::string>& args) {
        std::string command = quote(QX_CLI_BINARY);
        for (const std::string& arg : args) {
            command += " " + quote(arg);
        }
        command += " >" + quote(m_output.file("out")) + " 2>" + quote(m_output.file("err"));
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string err() { return readFile(m_output.file("err")); }

    TempDir m_root;
    TempDir m_local;
    TempDir m_output;
    std::unique_ptr<PyFtpdServer> m_server;
    std::string m_base;
};

TEST_F(QuorvinFtpCliOverwrite, DownloadsLeaveOrReplaceWhatIsThere) {
    m_root.write("a.txt", "remote a");
    m_root.write("b.txt", "remote b");
    const std::string local = m_local.file("a.txt");
    m_local.write("a.txt", "local a");

    // Without a choice the file is replaced, as curl and wget do.
    ASSERT_EQ(run({"get", m_base + "a.txt", local}), 0) << err();
    EXPECT_EQ(readFile(local), "remote a");

    m_local.write("a.txt", "local a");
    ASSERT_EQ(run({"--skip-existing", "get", m_base + "a.txt", local}), 0) << err();
    EXPECT_EQ(readFile(local), "local a");
    ASSERT_EQ(run({"--skip-existing", "get", m_base + "b.txt", m_local.file("b.txt")}), 0) << err();
    EXPECT_EQ(readFile(m_local.file("b.txt")), "remote b") << "a missing file still comes";

    // --newer: a local file newer than the server's stays, an older one is replaced.
    setAge(m_root.path() / "a.txt", std::chrono::hours(48));
    ASSERT_EQ(run({"--newer", "get", m_base + "a.txt", local}), 0) << err();
    EXPECT_EQ(readFile(local), "local a");
    setAge(local, std::chrono::hours(96));
    ASSERT_EQ(run({"--newer", "get", m_base + "a.txt", local}), 0) << err();
    EXPECT_EQ(readFile(local), "remote a");
}

TEST_F(QuorvinFtpCliOverwrite, UploadsLeaveOrReplaceWhatIsThere) {
    m_local.write("up.txt", "local up");
    m_root.write("up.txt", "remote up");
    const fs::path remote = m_root.path() / "up.txt";

    ASSERT_EQ(run({"--skip-existing", "put", m_local.file("up.txt"), m_base + "up.txt"}), 0)
        << err();
    EXPECT_EQ(readFile(remote), "remote up");
    ASSERT_EQ(run({"--skip-existing", "put", m_local.file("up.txt"), m_base + "new.txt"}), 0)
        << err();
    EXPECT_EQ(readFile(m_root.path() / "new.txt"), "local up");

    setAge(m_local.path() / "up.txt", std::chrono::hours(48));
    ASSERT_EQ(run({"--newer", "put", m_local.file("up.txt"), m_base + "up.txt"}), 0) << err();
    EXPECT_EQ(readFile(remote), "remote up") << "the server's file is newer";
    setAge(remote, std::chrono::hours(96));
    ASSERT_EQ(run({"--newer", "put", m_local.file("up.txt"), m_base + "up.txt"}), 0) << err();
    EXPECT_EQ(readFile(remote), "local up");
}

TEST_F(QuorvinFtpCliOverwrite, TreesSkipOnlyTheFilesThatExist) {
    m_root.write("tree/one.txt", "remote one");
    m_root.write("tree/sub/two.txt", "remote two");
    m_root.write("tree/sub/three.txt", "remote three");
    m_local.write("mirror/sub/two.txt", "local two");
    ASSERT_EQ(run({"--skip-existing", "get", "-r", m_base + "tree", m_local.file("mirror")}), 0)
        << err();
    EXPECT_EQ(readFile(m_local.file("mirror/one.txt")), "remote one");
    EXPECT_EQ(readFile(m_local.file("mirror/sub/two.txt")), "local two");
    EXPECT_EQ(readFile(m_local.file("mirror/sub/three.txt")), "remote three");

    // Through the queue: a folder tree onto the same server, where one file is there already.
    ASSERT_EQ(
        run({"--skip-existing", "queue",
             m_local.write("jobs", "get " + m_base + "tree/sub " + m_local.file("q") + "\n")}),
        0)
        << err();
    EXPECT_EQ(readFile(m_local.file("q/sub/three.txt")), "remote three");
    m_local.write("q/sub/two.txt", "queued before");
    ASSERT_EQ(run({"--skip-existing", "queue", m_local.file("jobs")}), 0) << err();
    EXPECT_EQ(readFile(m_local.file("q/sub/two.txt")), "queued before");
    ASSERT_EQ(run({"--newer", "queue", m_local.file("jobs")}), 0) << err();
    EXPECT_EQ(readFile(m_local.file("q/sub/two.txt")), "queued before") << "not newer";
    setAge(m_local.path() / "q/sub/two.txt", std::chrono::hours(96));
    ASSERT_EQ(run({"--newer", "queue", m_local.file("jobs")}), 0) << err();
    EXPECT_EQ(readFile(m_local.file("q/sub/two.txt")), "remote two");
}

} // namespace
} // namespace qx
