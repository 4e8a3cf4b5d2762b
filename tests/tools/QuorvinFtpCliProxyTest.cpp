// SPDX-License-Identifier: GPL-3.0-or-later
// quorvin-ftp through proxies on loopback: --proxy and ALL_PROXY for ftp:// and sftp:// URLs,
// and the queue's carriers. A refusing proxy proves that a command really went through it.
#include "CliProcess.h"

#include "support/RealFtpServers.h"
#include "support/SshTestServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qx::test {
namespace {

class QuorvinFtpCliProxy : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PyFtpdServer::available() || !SocksProxy::available()) {
            GTEST_SKIP() << "pyftpdlib or microsocks is not installed";
        }
        server = std::make_unique<PyFtpdServer>(root.path());
    }
    void TearDown() override { ::unsetenv("ALL_PROXY"); }

    std::string url(const std::string& path) const {
        return "ftp://user:secret@localhost:" + server->portText() + "/" + path;
    }

    TempDir root;
    TempDir local;
    std::unique_ptr<PyFtpdServer> server;
};

TEST_F(QuorvinFtpCliProxy, ProxyOptionAndEnvironment) {
    const std::string bytes = randomBytes(400'009, 5);
    root.write("data.bin", bytes);
    SocksProxy socks("u", "p");
    const std::string socksUrl = "socks5h://u:p@127.0.0.1:" + std::to_string(socks.port());
    const CliResult got = RunCli({"--proxy", socksUrl, "get", url("data.bin"), local.file("a")});
    ASSERT_EQ(got.exitCode, 0) << got.err;
    EXPECT_EQ(readFile(local.file("a")), bytes);

    HttpConnectProxy refusing({"--refuse"});
    ::setenv("ALL_PROXY", ("http://127.0.0.1:" + std::to_string(refusing.port())).c_str(), 1);
    const CliResult refused = RunCli({"ls", url("")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.err.find("The proxy refused the tunnel: 403 Forbidden"), std::string::npos)
        << refused.err;
    // The option wins over the environment; '' connects directly.
    const CliResult direct = RunCli({"--proxy", "", "put", local.file("a"), url("up.bin")});
    ASSERT_EQ(direct.exitCode, 0) << direct.err;
    EXPECT_EQ(readFile(root.path() / "up.bin"), bytes);

    // The queue's carriers take it too.
    const std::string jobs =
        local.write("jobs", "get " + url("data.bin") + " " + local.file("queued") + "\n");
    const CliResult queuedRefused = RunCli({"queue", jobs});
    EXPECT_NE(queuedRefused.exitCode, 0);
    EXPECT_NE((queuedRefused.err + queuedRefused.out).find("403 Forbidden"), std::string::npos)
        << queuedRefused.err << queuedRefused.out;
    ::setenv("ALL_PROXY", socksUrl.c_str(), 1);
    const CliResult queued = RunCli({"queue", jobs});
    ASSERT_EQ(queued.exitCode, 0) << queued.err << queued.out;
    EXPECT_EQ(readFile(local.file("queued/data.bin")), bytes);

    ::setenv("ALL_PROXY", "gopher://x", 1);
    const CliResult bad = RunCli({"ls", url("")});
    EXPECT_EQ(bad.exitCode, 2) << bad.err;
    EXPECT_NE(bad.err.find("ALL_PROXY"), std::string::npos) << bad.err;
}

TEST_F(QuorvinFtpCliProxy, SftpThroughSocks) {
    if (const std::string reason = SshdServer::unavailableReason(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    SshdServer sshd;
    SocksProxy socks;
    const std::string bytes = randomBytes(250'001, 6);
    const std::string source = local.write("up.bin", bytes);
    const std::string target =
        "sftp://localhost:" + std::to_string(sshd.port()) + sshd.root().string() + "/up.bin";
    // The server is named: the host key of "localhost" is taken as new.
    const std::vector<std::string> common{"--ssh-config", sshd.target().ConfigFile,
                                          "--accept-new-host-key", "--proxy",
                                          "socks5://127.0.0.1:" + std::to_string(socks.port())};
    std::vector<std::string> put = common;
    put.insert(put.end(), {"put", source, target});
    const CliResult sent = RunCli(put);
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(readFile(sshd.root() / "up.bin"), bytes);

    // A proxy that is not there: ssh fails with the connector's reason.
    std::vector<std::string> dead{"--ssh-config", sshd.target().ConfigFile, "--proxy",
                                  "socks5://127.0.0.1:" + std::to_string(FreeLoopbackPort())};
    dead.insert(dead.end(), {"ls", target});
    const CliResult failed = RunCli(dead);
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_NE(failed.err.find("cannot be reached"), std::string::npos) << failed.err;
}

} // namespace
} // namespace qx::test
