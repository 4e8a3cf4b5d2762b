// The quorvin-ftp tool as a user runs it, against pyftpdlib on loopback.

#include "support/RealFtpServers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#ifndef QX_CLI_BINARY
#error "QX_CLI_BINARY must name the quorvin-ftp binary"
#endif

using namespace qx::test;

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
        const Result result = run({mode, "ls", m_base + "docs"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("1\t0\treadme.txt\t5\t"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("1\t0\ttab\\tname\t1\t"), std::string::npos) << result.out;
        EXPECT_TRUE(result.out.ends_with("HasLinks\t0\n")) << result.out;
    }
}

TEST_F(QuorvinFtpCli, GetAndPutRoundTripWithResume) {
    const std::string content = randomBytes(1500000);
    m_root.write("big.bin", content);
    const std::string local = m_local.file("big.bin");
    Result result = run({"get", m_base + "big.bin", local});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(local), content);

    m_local.write("part.bin", content.substr(0, 600000));
    result = run({"--resume", "get", m_base + "big.bin", m_local.file("part.bin")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(m_local.file("part.bin")), content);

    result = run({"--active", "put", local,
                  "ftp://user:secret@127.0.0.1:" + m_server->portText() + "/uploaded.bin"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(m_root.path() / "uploaded.bin"), content);

    m_root.write("partial.bin", content.substr(0, 1000000));
    result = run({"-v", "--resume", "put", local, m_base + "partial.bin"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("> APPE partial.bin"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(m_root.path() / "partial.bin"), content);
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
    EXPECT_NE(result.err.find("usage: quorvin-ftp"), std::string::npos);
    result = run({"--bogus", "ls", m_base});
    EXPECT_EQ(result.exitCode, 2);
    result = run({"ls", "http://127.0.0.1/"});
    EXPECT_EQ(result.exitCode, 2);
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
        ASSERT_EQ(run({"ls", base + "pub"}), 0) << readFile(local.file("err"));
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
